#pragma once

#include <QPlainTextEdit>
#include <string>

namespace linkstow {

// A multi-line text box whose whole text is its lines joined by CR LF. It keeps the bytes it
// was given: bytes that are not UTF-8 show as U+FFFD, yet until the user edits the box its whole
// text is the given bytes, so that a save writes what Find URL found.
// Laying out a text of many megabytes would freeze the window, so a text longer than
// kShownLimit shows only its beginning and cannot be edited until the box gets a shorter text.
class MemoBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr size_t kShownLimit = 64 * 1024;

    MemoBox(const QString& text, QWidget* parent);

    std::string wholeText() const;
    void setWholeText(std::string text);
    bool holdsMoreThanShown() const { return m_keepsGiven && m_given.size() > kShownLimit; }

private:
    std::string m_given;
    bool m_keepsGiven = true;
};

} // namespace linkstow
