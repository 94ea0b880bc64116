/*
 * Finds one INI value with a state machine that sees the text byte by byte. findIniValue feeds
 * pieces of the stream to IniScanner, which keeps its state between them, so a line may span two
 * pieces. The scanner gathers each name in a bounded buffer, compares it when its ']' or '='
 * arrives, and passes the rest of the wanted key's line to ValueCollector. Its finish must run
 * before the result is read, as a last line may lack a line break.
 */
#include "text/ini_reader.h"

#include "text/ascii.h"

#include <algorithm>
#include <array>
#include <istream>

namespace linkstow {

namespace {

// Longer section or key names than this cannot be the ones asked for.
constexpr size_t kMaxNameLength = 256;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimTrailingBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The value of the wanted key, collected as its line streams past: its first bytes, and enough
// about the rest of the line to see a closing quote and the trailing blanks.
class ValueCollector
{
public:
    explicit ValueCollector(size_t maxLength)
        : m_maxLength(maxLength)
    {}

    void add(char c)
    {
        if (m_length == 0 && isBlank(c))
            return;
        // The two extra bytes leave room for a pair of quotes, so a quoted value of exactly the
        // maximum length is kept whole.
        if (m_head.size() < m_maxLength + 2)
            m_head.push_back(c);
        ++m_length;
        if (!isBlank(c)) {
            // This counts past the kept bytes too: for "a b" followed by two blanks m_length ends
            // at 5 and m_trimmedLength at 3.
            m_trimmedLength = m_length;
            m_lastNonBlank = c;
        }
    }

    std::string finish() const
    {
        std::string_view value(m_head);
        value = value.substr(0, std::min(value.size(), m_trimmedLength));
        // At least two bytes are needed, or a lone quote would count as both the opening and the
        // closing one.
        const bool quoted = m_trimmedLength >= 2 && (value.front() == '"' || value.front() == '\'')
            && m_lastNonBlank == value.front();
        if (quoted) {
            value.remove_prefix(1);
            // With a limit of 3, "abcde" in quotes is 7 bytes long, of which 5 are kept: the
            // opening quote and abcd. Only the opening quote is removed, and the last cut leaves
            // abc.
            if (m_trimmedLength <= m_head.size()) // else the closing quote lies beyond the kept bytes
                value.remove_suffix(1);
        }
        value = value.substr(0, value.find('\0'));
        return std::string(value.substr(0, m_maxLength));
    }

private:
    size_t m_maxLength;
    std::string m_head;
    size_t m_length = 0;
    size_t m_trimmedLength = 0;
    char m_lastNonBlank = 0;
};

class IniScanner
{
public:
    IniScanner(std::string_view section, std::string_view key, size_t maxValueLength)
        : m_section(section)
        , m_key(key)
        , m_value(maxValueLength)
    {}

    bool done() const { return m_state == State::Done; }
    const std::optional<std::string>& result() const { return m_result; }

    void feed(std::string_view bytes)
    {
        for (size_t i = 0; i < bytes.size() && !done(); ++i) {
            // A skipped line is searched for its end in one go; take then gets the '\n' itself and
            // returns to LineStart. Without a '\n' the state stays, and the next piece goes on
            // skipping.
            if (m_state == State::SkipLine) {
                const size_t eol = bytes.find('\n', i);
                if (eol == std::string_view::npos)
                    return;
                i = eol;
            }
            take(bytes[i]);
        }
    }

    void finish()
    {
        // The added line break completes a value on an unterminated last line; in the other states
        // it produces no result.
        if (!done())
            take('\n');
    }

private:
    enum class State
    {
        LineStart,
        Section,
        Key,
        Value,
        SkipLine,
        Done
    };

    void take(char c)
    {
        switch (m_state) {
        case State::LineStart:
            if (c == '[') {
                startName(State::Section);
            } else if (c == ';') {
                m_state = State::SkipLine;
            } else if (c != '\n' && !isBlank(c)) {
                startName(State::Key);
                addToName(c);
            }
            break;
        case State::Section:
            // A header without ']' is dropped at the line's end and leaves m_inSection as it was.
            if (c == ']')
                enterSection();
            else if (c == '\n')
                m_state = State::LineStart;
            else
                addToName(c);
            break;
        case State::Key:
            if (c == '=')
                endKey();
            else if (c == '\n')
                m_state = State::LineStart;
            else
                addToName(c);
            break;
        case State::Value:
            if (c == '\n') {
                // A key with nothing after its '=' gives an empty string, which differs from no
                // result.
                m_result = m_value.finish();
                m_state = State::Done;
            } else {
                m_value.add(c);
            }
            break;
        case State::SkipLine:
            if (c == '\n')
                m_state = State::LineStart;
            break;
        case State::Done:
            break;
        }
    }

    void startName(State state)
    {
        m_state = state;
        m_name.clear();
        m_nameTooLong = false;
    }

    void addToName(char c)
    {
        if (m_name.empty() && isBlank(c))
            return;
        // Bytes beyond the limit are only noted by the flag; without it, an overlong name could
        // match by its kept beginning.
        if (m_name.size() < kMaxNameLength)
            m_name.push_back(c);
        else
            m_nameTooLong = true;
    }

    bool nameIs(std::string_view wanted) const
    {
        return !m_nameTooLong && ascii::equalsIgnoringCase(trimTrailingBlanks(m_name), wanted);
    }

    void enterSection()
    {
        // Any further complete header ends the search, even one that repeats the wanted name.
        if (m_inSection) {
            m_state = State::Done; // the first section of the name has ended without the key
            return;
        }
        m_inSection = nameIs(m_section);
        m_state = State::SkipLine;
    }

    // Text after '=' is collected only for a match; the first match leads to Done, so later lines
    // with the same key are never seen.
    void endKey() { m_state = m_inSection && nameIs(m_key) ? State::Value : State::SkipLine; }

    // The names are views, so the caller's strings must outlive the scanner.
    std::string_view m_section;
    std::string_view m_key;
    State m_state = State::LineStart;
    bool m_inSection = false;
    std::string m_name;
    bool m_nameTooLong = false;
    ValueCollector m_value;
    std::optional<std::string> m_result;
};

} // namespace

std::optional<std::string> findIniValue(std::istream& in, std::string_view section, std::string_view key,
                                        size_t maxValueLength)
{
    IniScanner scanner(section, key, maxValueLength);
    std::array<char, size_t { 64 } * 1024> chunk {};
    bool first = true;
    // The last, short read makes the stream false, but its bytes are still fed before the
    // condition is tested again.
    while (!scanner.done() && in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        std::string_view bytes(chunk.data(), static_cast<size_t>(in.gcount()));
        // Only the start of the text can hold the mark; read fills the piece unless the stream
        // ends, so the mark is not split.
        if (first && bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        first = false;
        scanner.feed(bytes);
    }
    // Reaching the end sets eof and fail but not bad. After a real read error finish is not
    // called, as it could pass off a half-read value as complete.
    if (in.bad())
        return std::nullopt;
    scanner.finish();
    return scanner.result();
}

} // namespace linkstow
