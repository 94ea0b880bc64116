#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace linkstow {

// What a text box holds for the handlers, kept by the window's behaviour. Until the person edits
// the box, its whole text is the bytes it was given, even where they are not UTF-8 or where it
// shows less. A box lays out a long line in time that grows with the square of its length
// (Wine's multi-line EDIT takes 0.25 s for 8 KiB and 17 s for 64 KiB), so a text longer than
// kShownLimit shows only its beginning and "…", and the box is read-only until it is given a
// shorter text.
class BoxText
{
public:
    static constexpr size_t kShownLimit = size_t { 8 } * 1024;

    // What a box shows of a text it is given: the whole, or its beginning (cut where the name cut
    // would cut it, never inside a character) and "…".
    static std::string shownPart(std::string_view text);

    explicit BoxText(std::string designText);

    // The box now shows shownPart(text).
    void keep(std::string text);
    // The person changed the box: from now on its whole text is what it shows.
    void forget() { m_kept = false; }

    bool keeps() const { return m_kept; }
    const std::string& kept() const { return m_text; }
    // True while the box shows only the beginning of its text; it is read-only then.
    bool holdsMoreThanShown() const { return m_kept && m_text.size() > kShownLimit; }

private:
    std::string m_text;
    bool m_kept = true;
};

} // namespace linkstow
