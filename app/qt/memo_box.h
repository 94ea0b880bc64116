#pragma once

#include <QPlainTextEdit>
#include <optional>
#include <string>

namespace linkstow {

// A multi-line text box whose whole text is its lines joined by CR LF, in UTF-8.
// Laying out a text of many megabytes would freeze the window, so a text longer than
// kShownLimit is held whole but shows only its beginning, and cannot be edited until the box
// gets a shorter text; reading the box still gives the whole text.
class MemoBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr size_t kShownLimit = 64 * 1024;

    MemoBox(const QString& text, QWidget* parent);

    std::string wholeText() const;
    void setWholeText(const std::string& text);
    bool holdsMoreThanShown() const { return m_held.has_value(); }

private:
    std::optional<std::string> m_held;
};

} // namespace linkstow
