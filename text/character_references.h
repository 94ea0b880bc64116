#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// HTML's character references (&amp; &#38; &#x26; &eacute; ...), read as a browser reads them: a
// numeric one in decimal or hex, its ';' optional; a named one from the table of HTML 4's names
// (with &apos;), the longest name that the text starts with, where the Latin-1 names and amp, lt,
// gt, quot may stand without their ';'. In an attribute's value a name without ';' that is
// followed by '=' or a letter or digit stays as written (a query's "&copy=2" is no ©). Anything
// that is no reference stays as written. Decoded characters are written as UTF-8.
namespace linkstow::html {

enum class ReferencePlace
{
    Text,
    AttributeValue,
};

// The characters that a numeric reference stands for: the C1 range as Windows-1252 reads it, and
// U+FFFD for NUL, surrogates and numbers beyond U+10FFFF.
char32_t numericCharacter(unsigned long long number);

// The character of a name (without its ';'), or 0 where the table has none. `bare` tells whether
// the name may stand without its ';'.
struct NamedCharacter
{
    char32_t character;
    bool bare;
};
NamedCharacter namedCharacter(std::string_view name);

// The longest name in the table.
inline constexpr size_t kLongestName = 8;

// Reads references out of text fed to it a byte at a time, holding back at most the few bytes of
// a reference that may still be one; each byte of the decoded text goes to `out`. With
// `nbspAsBlank` a no-break space is written as a blank, as a name needs it.
class ReferenceDecoder
{
public:
    explicit ReferenceDecoder(ReferencePlace place, bool nbspAsBlank = false)
        : m_place(place)
        , m_nbspAsBlank(nbspAsBlank)
    {}

    // True while bytes are held back.
    bool pending() const { return m_state != State::Plain; }

    // How many references (or bytes that looked like the start of one) were ended so far, and
    // whether the first of them was decoded.
    size_t resolved() const { return m_resolved; }
    bool decodedFirst() const { return m_decodedFirst; }

    template<typename Out> void put(char c, Out&& out)
    {
        if (m_state == State::Plain && c != '&') {
            out(c);
            return;
        }
        take(c);
        drain(out);
    }

    // What is held back, as the end of the text leaves it.
    template<typename Out> void finish(Out&& out)
    {
        if (m_state == State::Plain)
            return;
        end();
        drain(out);
    }

private:
    enum class State
    {
        Plain,
        Ampersand,
        Hash,
        HexMark,
        Decimal,
        Hex,
        Name,
    };

    void take(char c);
    void end();
    // Ends the reference being read before `next` (nothing: the end of the text). True when it
    // took `next` as its ';'.
    bool resolve(const char* next);
    void resolveName(const char* next);
    void startOrPass(char c);
    void emit(char32_t character);
    void emitHeld(size_t from);

    template<typename Out> void drain(Out& out)
    {
        for (size_t i = 0; i < m_outSize; ++i)
            out(m_out[i]);
        m_outSize = 0;
    }

    ReferencePlace m_place;
    bool m_nbspAsBlank;
    State m_state = State::Plain;
    unsigned long long m_number = 0;
    char m_held[kLongestName + 3] = {}; // "&", "&#", "&#x" or "&" and a name
    size_t m_heldSize = 0;
    char m_out[sizeof(m_held) + 8] = {};
    size_t m_outSize = 0;
    size_t m_resolved = 0;
    bool m_decodedFirst = false;
};

// The text with its references decoded; with `nbspAsBlank` a no-break space as a blank.
std::string decodeReferences(std::string_view text, ReferencePlace place, bool nbspAsBlank = false);

// Whether the text starts with a reference that decodes.
bool startsReference(std::string_view text, ReferencePlace place);

// The text written so that decodeReferences gives it back: every '&' that would start a reference
// becomes "&amp;".
std::string escapeReferences(std::string_view text, ReferencePlace place);

} // namespace linkstow::html
