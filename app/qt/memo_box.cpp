#include "memo_box.h"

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

MemoBox::MemoBox(std::string text, QWidget* parent)
    : QPlainTextEdit(linesOf(text), parent)
    , m_text(std::move(text))
{
    // Any change after setWholeText, by the person or otherwise, makes the shown text the box's text.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_text.forget(); });
}

std::string MemoBox::wholeText() const
{
    if (m_text.keeps())
        return m_text.kept();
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
    setPlainText(linesOf(BoxText::shownPart(text)));
    m_text.keep(std::move(text));
    setReadOnly(m_text.holdsMoreThanShown());
}

} // namespace linkstow
