#pragma once

#include "window/box_text.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <optional>
#include <string>

namespace linkstow {

class QtClipboard;

// A multi-line text box whose whole text is its lines joined by CR LF (or by the character that
// began a line of a text it was given, such as U+2029). It follows BoxText's rule:
// until the person edits it, its whole text is the bytes it was given (bytes that are not UTF-8
// show as U+FFFD), and a text too long to lay out shows only its beginning, read-only. It draws
// its own edge, one pixel wide on every side, whatever the style and the screen's scale.
//
// Pastes (the paste keys, a middle-click, the context menu) and drops take their text from the
// system through the QtClipboard given, never through Qt's own reading, and insert it as the box
// shows a given text: a paste that makes the box's text longer than BoxText allows gives the box
// the whole result.
class MemoBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    MemoBox(std::string text, QtClipboard& systemText, QWidget* parent);

    std::string wholeText() const;
    void setWholeText(std::string text);
    bool holdsMoreThanShown() const { return m_text.holdsMoreThanShown(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void paintEdge();
    void markKeptNewLines(const QString& lines);
    bool pastesSelection() const;
    void pasteFrom(QClipboard::Mode mode);
    void insertText(const std::string& text);
    std::string shownText(int from, int to) const;

    QtClipboard& m_systemText;
    BoxText m_text;
    // Set while Qt builds the context menu, whose paste item asks whether there is text to paste.
    bool m_buildingMenu = false;
    // Set while a drop inserts its data: whether it comes from this program.
    std::optional<bool> m_dropFromThisProgram;
};

} // namespace linkstow
