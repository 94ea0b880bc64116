#pragma once

#include "window/box_text.h"

#include <QPlainTextEdit>
#include <string>

namespace linkstow {

// A multi-line text box whose whole text is its lines joined by CR LF (or by the character that
// began a line of a text it was given, such as U+2029). It follows BoxText's rule:
// until the person edits it, its whole text is the bytes it was given (bytes that are not UTF-8
// show as U+FFFD), and a text too long to lay out shows only its beginning, read-only. It draws
// its own edge, one pixel wide on every side, whatever the style and the screen's scale.
class MemoBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    MemoBox(std::string text, QWidget* parent);

    std::string wholeText() const;
    void setWholeText(std::string text);
    bool holdsMoreThanShown() const { return m_text.holdsMoreThanShown(); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintEdge();
    void markKeptNewLines(const QString& lines);

    BoxText m_text;
};

} // namespace linkstow
