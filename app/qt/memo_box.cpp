#include "app/qt/memo_box.h"

#include "app/qt/qt_clipboard.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <memory>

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

// As in every Qt text box, Ctrl+Shift+Insert pastes the primary selection.
QClipboard::Mode pasteModeOf(const QKeyEvent& event)
{
    const bool selection = event.key() == Qt::Key_Insert
        && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && QGuiApplication::clipboard()->supportsSelection();
    return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

} // namespace

MemoBox::MemoBox(const std::string& text, QtClipboard& systemText, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_systemText(systemText)
{
    showText(text, false);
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

std::string MemoBox::shownText() const { return shownText(0, document()->characterCount() - 1); }

bool MemoBox::edited() const { return document()->isModified(); }

// Shift+Enter would put U+2028 into the block, which a given text may hold too: a typed line
// break is always a new block, as Enter makes it.
void MemoBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(pasteModeOf(*event));
        return;
    }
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

bool MemoBox::pastesSelection() const { return !isReadOnly() && QGuiApplication::clipboard()->supportsSelection(); }

void MemoBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && pastesSelection()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

// A middle-click pastes the primary selection where it clicks.
void MemoBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && pastesSelection()) {
        setTextCursor(cursorForPosition(event->position().toPoint()));
        pasteFrom(QClipboard::Selection);
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void MemoBox::contextMenuEvent(QContextMenuEvent* event)
{
    m_buildingMenu = true;
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    m_buildingMenu = false;
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
        paste->setEnabled(!isReadOnly());
    }
    menu->exec(event->globalPos());
}

// Qt places the cursor, takes out the text a move within this program drags away, and then
// inserts the data.
void MemoBox::dropEvent(QDropEvent* event)
{
    m_dropFromThisProgram = event->source() != nullptr;
    QPlainTextEdit::dropEvent(event);
    m_dropFromThisProgram.reset();
}

// Qt asks while a drag moves over the box, where the formats are known without asking the drag
// source; the menu's question is answered without asking the owner.
bool MemoBox::canInsertFromMimeData(const QMimeData* source) const
{
    return m_buildingMenu || (source != nullptr && !isReadOnly() && offersText(source->formats()));
}

// Any data Qt hands the box comes through here, a drop's or a paste's that the box did not start
// itself: Qt's own insertion fails on data without text.
void MemoBox::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || isReadOnly())
        return;
    if (!m_dropFromThisProgram) {
        pasteFrom(QClipboard::Clipboard);
        return;
    }
    if (std::optional<std::string> text = m_systemText.dropText(*source, *m_dropFromThisProgram))
        insertText(*text);
}

void MemoBox::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    if (std::optional<std::string> text = m_systemText.pasteText(mode))
        insertText(*text);
}

// Inserted over the selection as one edit, so that one undo takes it back. A line that follows one
// of the characters QTextDocument turns into a new line remembers it, as in showText.
void MemoBox::insertText(const std::string& text)
{
    if (text.empty()) // as Qt's own insertion: nothing to insert keeps the selection
        return;
    QTextCursor cursor = textCursor();
    const int end = document()->characterCount() - 1;
    std::string whole = shownText(0, cursor.selectionStart()) + text + shownText(cursor.selectionEnd(), end);
    if (m_takeInserted && m_takeInserted(std::move(whole)))
        return;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    QString run;
    for (const QChar c : linesOf(text)) {
        if (!startsNewLine(c)) {
            run += c;
            continue;
        }
        cursor.insertText(run);
        run.clear();
        cursor.insertBlock();
        cursor.block().setUserState(isKeptNewLine(c) ? c.unicode() : -1);
    }
    cursor.insertText(run);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// The box's text between two positions of its document. The block texts, unlike toPlainText(), keep
// non-breaking spaces and line separators as they are; a line after the first starts with the
// break it was given.
std::string MemoBox::shownText(int from, int to) const
{
    std::string text;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        if (start > from)
            text += lineBreakBefore(block);
        const int left = std::max(from, start) - start;
        const int right = std::min(to, start + block.length() - 1) - start;
        if (right > left)
            text += block.text().mid(left, right - left).toStdString();
    }
    return text;
}

} // namespace linkstow
