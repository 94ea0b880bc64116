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
{}

std::string MemoBox::wholeText() const
{
    if (m_held)
        return *m_held;
    // The block texts, unlike toPlainText(), keep non-breaking spaces as they are.
    std::string text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += "\r\n";
        text += block.text().toStdString();
    }
    return text;
}

void MemoBox::setWholeText(const std::string& text)
{
    if (text.size() > kShownLimit) {
        m_held = text;
        setReadOnly(true);
        setPlainText(linesOf(cutToCharacterBoundary(text, kShownLimit)) + QChar(0x2026));
    } else {
        m_held.reset();
        setReadOnly(false);
        setPlainText(linesOf(text));
    }
}

} // namespace linkstow
