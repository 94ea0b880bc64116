#include "app/qt/memo_box.h"

#include <QKeyEvent>
#include <QPainter>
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

constexpr int kEdgeWidth = 1;

} // namespace

MemoBox::MemoBox(std::string text, QWidget* parent)
    : QPlainTextEdit(linesOf(text), parent)
    , m_text(std::move(text))
{
    // Any change after setWholeText, by the person or otherwise, makes the shown text the box's text.
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_text.forget(); });
    // A style's edge runs half a pixel inside the box; at a fractional device pixel ratio (150 %,
    // or a font DPI of 144) the text area, rounded to whole device pixels, then covers its right
    // or bottom line. The box's own edge fills its outermost pixel, which the text area never reaches.
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(kEdgeWidth, kEdgeWidth, kEdgeWidth, kEdgeWidth);
}

bool MemoBox::event(QEvent* event)
{
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint)
        paintEdge();
    return handled;
}

void MemoBox::paintEdge()
{
    QPainter painter(this);
    const QColor edge = palette().color(QPalette::Mid);
    const qreal w = width();
    const qreal h = height();
    painter.fillRect(QRectF(0, 0, w, kEdgeWidth), edge);
    painter.fillRect(QRectF(0, h - kEdgeWidth, w, kEdgeWidth), edge);
    painter.fillRect(QRectF(0, 0, kEdgeWidth, h), edge);
    painter.fillRect(QRectF(w - kEdgeWidth, 0, kEdgeWidth, h), edge);
}

std::string MemoBox::wholeText() const
{
    if (m_text.keeps())
        return m_text.kept();
    // The block texts, unlike toPlainText(), keep non-breaking spaces and line separators as they are.
    std::string text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += lineBreakBefore(block);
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
    const QString lines = linesOf(BoxText::shownPart(text));
    setPlainText(lines);
    markKeptNewLines(lines);
    m_text.keep(std::move(text));
    setReadOnly(m_text.holdsMoreThanShown());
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
