#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace linkstow {

// Reads the X clipboard's text over a connection of its own, in the first of these forms that the
// owner offers: UTF8_STRING or text/plain;charset=utf-8, whose bytes are kept as offered, else
// STRING, which is Latin-1 and is converted to UTF-8. Qt passes every text it reads through
// UTF-16, which turns bytes that are not UTF-8 into U+FFFD, and it names every target an owner
// offers with one round trip each.
//
// One press of Find URL is one read: hasText asks for the owner's targets once, and readText
// reads the text in the form chosen from them. The owner has one deadline for all of it, however
// it answers, so that no owner can hold the window longer.
class X11ClipboardReader
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kPressTimeout = std::chrono::seconds(5);

    // Null when no X display can be reached.
    static std::unique_ptr<X11ClipboardReader> connect();
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    // Starts a read: true when the owner offers one of the text forms, and when it has not said
    // before the deadline, so that the press ends with the empty text. Reads no text.
    bool hasText();
    // The text of the read that hasText started (or of a new one): the empty text when the owner
    // hands out none, breaks off or does not finish before the deadline.
    std::string readText();

private:
    enum class Answer
    {
        Stored,
        Refused,
        Silent
    };
    enum class Read
    {
        None, // no read started
        NoText, // the owner offers no text form, or there is no owner
        Offered, // m_offered holds the text forms
        TimedOut, // the owner did not say in time
    };

    X11ClipboardReader(xcb_connection_t* connection, uint32_t root);
    void startRead();
    Read askForTargets();
    Answer convert(uint32_t target);
    std::vector<uint32_t> textTargetsIn(const std::string& targets) const;
    std::string readProperty();
    std::string readIncrementally(size_t sizeHint);

    xcb_connection_t* m_connection;
    uint32_t m_root;
    // A window of each read's own: what an owner still sends for an earlier read never mixes in.
    uint32_t m_window = 0;
    Clock::time_point m_deadline;
    Read m_read = Read::None;
    std::vector<uint32_t> m_offered; // best first

    uint32_t m_clipboard = 0;
    uint32_t m_property = 0;
    uint32_t m_incr = 0;
    uint32_t m_targets = 0;
    uint32_t m_utf8String = 0;
    uint32_t m_utf8Plain = 0;
};

} // namespace linkstow
