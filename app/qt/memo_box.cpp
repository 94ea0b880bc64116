#include "memo_box.h"

#include <QKeyEvent>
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
    // The block texts, unlike toPlainText(), keep non-breaking spaces and line separators as they are.
    std::string text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += "\r\n";
        text += block.text().toStdString();
    }
    return text;
}

// Shift+Enter would put U+2028 into the block, which a given text may hold too: a typed line
// break is always a new block, as Enter makes it.
void MemoBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::InsertLineSeparator) && !isReadOnly()) {
        textCursor().insertBlock();
        ensureCursorVisible();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoBox::setWholeText(std::string text)
{
    setPlainText(linesOf(BoxText::shownPart(text)));
    m_text.keep(std::move(text));
    setReadOnly(m_text.holdsMoreThanShown());
}

} // namespace linkstow
