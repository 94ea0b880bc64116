#pragma once

#include <QClipboard>
#include <QPlainTextEdit>
#include <functional>
#include <optional>
#include <string>

namespace linkstow {

class QtClipboard;

// A multi-line text box whose text is its lines joined by CR LF (or by the character that began a
// line of a text it was given, such as U+2029). Bytes that are not UTF-8 show as U+FFFD. It draws
// its own edge, one pixel wide on every side, whatever the style and the screen's scale.
//
// Pastes (the paste keys, a middle-click, the context menu) and drops take their text from the
// system through the QtClipboard given, never through Qt's own reading. The box inserts the text
// itself unless the window takes the whole result (a text too long to lay out).
class MemoBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    MemoBox(const std::string& text, QtClipboard& systemText, QWidget* parent);

    // The box shows the text, read-only or not, as not edited.
    void showText(const std::string& text, bool readOnly);
    std::string shownText() const;
    // Whether its text changed since showText, by the person or otherwise.
    bool edited() const;
    // Asked with the box's whole text after a paste or drop; true when the window took it.
    void takeInsertsWith(std::function<bool(std::string)> take) { m_takeInserted = std::move(take); }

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
    std::function<bool(std::string)> m_takeInserted;
    // Set while Qt builds the context menu, whose paste item asks whether there is text to paste.
    bool m_buildingMenu = false;
    // Set while a drop inserts its data: whether it comes from this program.
    std::optional<bool> m_dropFromThisProgram;
};

} // namespace linkstow
