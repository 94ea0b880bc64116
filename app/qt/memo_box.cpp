#include "app/qt/memo_box.h"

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

// QTextDocument makes a new line of each of these, and keeps no trace of which it was.
bool isKeptNewLine(QChar c) { return c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1); }

bool startsNewLine(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r') || isKeptNewLine(c); }

// What stands before a line of the box: the character it was given there, or a typed line break.
std::string lineBreakBefore(const QTextBlock& line)
{
    const int given = line.userState();
    return given > 0 ? QString(QChar(given)).toStdString() : std::string("\r\n");
}

} // namespace

MemoBox::MemoBox(const std::string& text, QWidget* parent)
    : QPlainTextEdit(parent)
{
    showText(text, false);
}

std::string MemoBox::shownText() const
{
    // The block texts, unlike toPlainText(), keep non-breaking spaces and line separators as they are.
    std::string text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += lineBreakBefore(block);
        text += block.text().toStdString();
    }
    return text;
}

bool MemoBox::edited() const { return document()->isModified(); }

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

void MemoBox::showText(const std::string& text, bool readOnly)
{
    const QString lines = linesOf(text);
    setPlainText(lines);
    markKeptNewLines(lines);
    setReadOnly(readOnly);
    document()->setModified(false);
}

// A line that follows one of the characters QTextDocument turns into a new line remembers it,
// so that an edit elsewhere gives it back; a line the person starts has no such mark.
void MemoBox::markKeptNewLines(const QString& lines)
{
    QTextBlock line = document()->begin();
    for (const QChar c : lines) {
        if (!startsNewLine(c))
            continue;
        line = line.next();
        if (isKeptNewLine(c))
            line.setUserState(c.unicode());
    }
}

} // namespace linkstow
