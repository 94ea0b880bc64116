#pragma once

#include "extract/clipboard.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;
struct xcb_get_property_reply_t;

namespace linkstow {

// Reads the text of an X selection (the clipboard, the primary selection of a middle-click, the
// data of a drop) over a connection of its own, in the first of these forms that the owner
// offers: UTF8_STRING or text/plain;charset=utf-8, whose bytes are kept as offered, else STRING,
// which is Latin-1 and is converted to UTF-8. Only a property of one of those types, in 8-bit
// format, is text; anything else reads as no data. Qt passes every text it reads through UTF-16,
// which turns bytes that are not UTF-8 into U+FFFD, and it names every target an owner offers
// with one round trip each.
//
// One press of Find URL, or one paste, is one read: hasText asks for the owner's targets once, and
// readText reads the text in the form chosen from them, readHtml the HTML form beside it where
// the press needs it. The owner has one deadline for all of it, however it answers, so that no
// owner can hold the window longer.
class X11ClipboardReader
{
public:
    using Clock = std::chrono::steady_clock;
    // An owner that makes one property ever larger must not fill the memory: a text (or HTML)
    // longer than this is given up and read as none.
    static constexpr size_t kTextLimit = size_t { 1 } << 30;

    enum class Selection
    {
        Clipboard,
        Primary, // what a middle-click pastes
        Drop, // the data of the drop in progress (XdndSelection)
    };

    // Null when no X display can be reached.
    static std::unique_ptr<X11ClipboardReader> connect();
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    // Starts a read: true when the owner offers one of the text forms, and when it has not said
    // before the deadline, so that the press ends with the empty text. Reads no text.
    bool hasText(Selection selection = Selection::Clipboard);
    // The text of the read that hasText started (or of a new one of the clipboard): the empty text
    // when the owner hands out none, breaks off or does not finish before the deadline.
    std::string readText();
    // The HTML form of the read that hasText started (or of a new one of the clipboard), under the
    // same deadline: text/html, UTF-8 or UTF-16 as the owner wrote it, with the page's address
    // from chromium/x-source-url or text/x-moz-url-priv where offered. Nothing when the owner
    // offers no HTML, refuses it, or does not give it before the deadline.
    std::optional<HtmlForm> readHtml();
    // The text of the drop in progress. A drag source names its forms when the drag enters, so no
    // targets are asked for: the forms are tried in order, all under one deadline.
    std::string readDropText();

    // Whether the owner of the last read fell silent before it had answered, so that the read
    // ended at the deadline.
    bool ownerFellSilent() const { return m_ownerFellSilent; }

    // The window that owns the selection now, as the server says; 0 when none does.
    uint32_t owner(Selection selection);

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

    struct Property
    {
        std::string value;
        bool latin1 = false;
    };
    // What a property must be to be read.
    enum class Kind
    {
        Text, // of one of the text forms, in 8-bit format
        Bytes, // any type, in 8-bit format
        Any,
    };

    X11ClipboardReader(xcb_connection_t* connection, uint32_t root);
    uint32_t atomOf(Selection selection) const;
    void startRead(Selection selection);
    std::string textOf(Property property) const;
    Read askForTargets();
    Answer convert(uint32_t target);
    std::string firstTextAmong(const std::vector<uint32_t>& targets);
    std::optional<std::string> bytesOf(uint32_t target);
    bool isOfferedHtmlForm(uint32_t target) const;
    bool isWanted(const xcb_get_property_reply_t& reply, Kind kind) const;
    Property readProperty(Kind kind);
    Property readIncrementally(size_t sizeHint, Kind kind);

    xcb_connection_t* m_connection;
    uint32_t m_root;
    // A window of each read's own: what an owner still sends for an earlier read never mixes in.
    uint32_t m_window = 0;
    Clock::time_point m_deadline;
    Read m_read = Read::None;
    bool m_ownerFellSilent = false;
    std::vector<uint32_t> m_offered; // best first
    // Of the read in progress: whether its owner's targets were asked for, and those of its HTML.
    bool m_targetsKnown = false;
    std::vector<uint32_t> m_offeredHtml;

    uint32_t m_selection = 0; // of the read in progress
    uint32_t m_clipboard = 0;
    uint32_t m_dropSelection = 0;
    uint32_t m_property = 0;
    uint32_t m_incr = 0;
    uint32_t m_targets = 0;
    // The forms that are text, best first: UTF8_STRING, text/plain;charset=utf-8 and STRING.
    std::vector<uint32_t> m_textForms;
    // text/html, and the forms of the page's address, best first: chromium/x-source-url and
    // text/x-moz-url-priv.
    uint32_t m_html = 0;
    std::vector<uint32_t> m_pageAddressForms;
    std::vector<uint32_t> m_htmlForms; // all three
};

// True when the window was made by the client of that connection: the server gives each client a
// range of resource ids of its own.
bool madeByClient(xcb_connection_t* client, uint32_t window);

// Asks the server for its time as ICCCM says: a zero-length append to a property of the window,
// whose PropertyNotify carries the server's time to every client that listens on the window.
// Gives the property's atom, by which the event is known.
uint32_t askServerTime(xcb_connection_t* client, uint32_t window);
// True when the event is the PropertyNotify that askServerTime caused.
bool isServerTimeEvent(const void* event, uint32_t window, uint32_t property);

} // namespace linkstow
