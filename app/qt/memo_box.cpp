#include "memo_box.h"

#include "character_cut.h"

#include <QTextBlock>
#include <QTextDocument>

namespace linkstow {

namespace {

QString linesOf(std::string_view text)
{
    QString lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return lines;
}

} // namespace

MemoBox::MemoBox(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
    , m_given(text.toStdString())
{
    // Any change after setWholeText, by the user or otherwise, makes the shown text the box's text.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_keepsGiven = false; });
}

std::string MemoBox::wholeText() const
{
    if (m_keepsGiven)
        return m_given;
    // The block texts, unlike toPlainText(), keep non-breaking spaces as they are. A line break
    // typed with Shift+Enter stays inside its block as U+2028, yet shows as a new line.
    std::string text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += "\r\n";
        text += block.text().replace(QChar::LineSeparator, QLatin1String("\r\n")).toStdString();
    }
    return text;
}

void MemoBox::setWholeText(std::string text)
{
    const bool tooLong = text.size() > kShownLimit;
    setReadOnly(tooLong);
    setPlainText(tooLong ? linesOf(cutToCharacterBoundary(text, kShownLimit)) + QChar(0x2026) : linesOf(text));
    m_given = std::move(text);
    m_keepsGiven = true;
}

} // namespace linkstow
