#include "x11_clipboard_reader.h"

#include "huge_pages.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <poll.h>
#include <string_view>
#include <xcb/xcb.h>

namespace linkstow {

namespace {

using Clock = std::chrono::steady_clock;

// As long as Qt waits for a clipboard owner: an owner that stops answering must not freeze the window.
constexpr auto kAnswerTimeout = std::chrono::seconds(5);
// A property is read a piece at a time, so that no reply of the whole text's size is ever held
// beside the text.
constexpr uint32_t kPieceWords = 256 * 1024;
// An owner that sends its text piece by piece need not say how long it is (xclip does not), and
// a string grown by doubling copies and faults in the text twice over. So address space is
// reserved for a text this long; only the pages the text fills are ever backed by memory.
constexpr size_t kIncrementalReserve = size_t { 256 } << 20;
// An owner that never stops sending pieces (a clipboard bridge stuck in a loop), or that makes one
// property ever larger, must not hold the window or fill the memory: a text longer than this is
// given up and read as no text.
constexpr size_t kTextLimit = size_t { 1 } << 30;

template<typename T> struct Freed
{
    void operator()(T* pointer) const { std::free(pointer); }
};
template<typename T> using Owned = std::unique_ptr<T, Freed<T>>;

uint32_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : uint32_t { XCB_ATOM_NONE };
}

// The next event, or null when none comes before the deadline or the connection broke.
Owned<xcb_generic_event_t> nextEvent(xcb_connection_t* connection, Clock::time_point deadline)
{
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            return Owned<xcb_generic_event_t>(event);
        if (xcb_connection_has_error(connection) != 0)
            return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd socket { xcb_get_file_descriptor(connection), POLLIN, 0 };
        poll(&socket, 1, static_cast<int>(left));
    }
}

// Room for the text, in huge pages where the kernel can.
void reserveFor(std::string& text, size_t bytes)
{
    try {
        text.reserve(bytes);
    } catch (const std::bad_alloc&) {
        return; // grown as it comes instead
    }
    adviseHugePages(text.data(), text.capacity());
}

uint8_t kindOf(const xcb_generic_event_t& event) { return event.response_type & 0x7F; }

Owned<xcb_get_property_reply_t> getProperty(xcb_connection_t* connection, uint32_t window, uint32_t property,
                                            uint32_t offsetWords, uint32_t lengthWords)
{
    // Deleting takes effect only with the last piece, once nothing of the value is left.
    const auto cookie
        = xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, offsetWords, lengthWords);
    return Owned<xcb_get_property_reply_t>(xcb_get_property_reply(connection, cookie, nullptr));
}

void append(std::string& text, const xcb_get_property_reply_t& reply)
{
    const auto* value = static_cast<const char*>(xcb_get_property_value(&reply));
    text.append(value, static_cast<size_t>(xcb_get_property_value_length(&reply)));
}

} // namespace

std::unique_ptr<X11ClipboardReader> X11ClipboardReader::connect()
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11ClipboardReader>(new X11ClipboardReader(connection, screen));
}

X11ClipboardReader::X11ClipboardReader(xcb_connection_t* connection, int screen)
    : m_connection(connection)
{
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    m_window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, roots.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    m_clipboard = internAtom(connection, "CLIPBOARD");
    m_property = internAtom(connection, "LINKSTOW_CLIPBOARD");
    m_incr = internAtom(connection, "INCR");
    m_utf8String = internAtom(connection, "UTF8_STRING");
    m_utf8Plain = internAtom(connection, "text/plain;charset=utf-8");
}

X11ClipboardReader::~X11ClipboardReader() { xcb_disconnect(m_connection); }

std::optional<std::string> X11ClipboardReader::readUtf8Text()
{
    for (const uint32_t target : { m_utf8String, m_utf8Plain }) {
        switch (convert(target)) {
        case Answer::Stored:
            return readProperty();
        case Answer::Silent:
            return std::string();
        case Answer::Refused:
            break;
        }
    }
    return std::nullopt;
}

// Asks the clipboard's owner to store its text in the target's form on our window.
X11ClipboardReader::Answer X11ClipboardReader::convert(uint32_t target)
{
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    const Clock::time_point deadline = Clock::now() + kAnswerTimeout;
    while (const Owned<xcb_generic_event_t> event = nextEvent(m_connection, deadline)) {
        if (kindOf(*event) != XCB_SELECTION_NOTIFY)
            continue;
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notify.requestor == m_window && notify.selection == m_clipboard && notify.target == target)
            return notify.property == XCB_ATOM_NONE ? Answer::Refused : Answer::Stored;
    }
    return xcb_connection_has_error(m_connection) != 0 ? Answer::Refused : Answer::Silent;
}

std::string X11ClipboardReader::readProperty()
{
    const Owned<xcb_get_property_reply_t> size = getProperty(m_connection, m_window, m_property, 0, 0);
    if (!size || size->type == XCB_ATOM_NONE)
        return {};
    if (size->type == m_incr) {
        const Owned<xcb_get_property_reply_t> hint = getProperty(m_connection, m_window, m_property, 0, 1);
        uint32_t bytes = 0;
        if (hint && xcb_get_property_value_length(hint.get()) >= 4)
            std::memcpy(&bytes, xcb_get_property_value(hint.get()), sizeof bytes);
        return readIncrementally(bytes);
    }
    if (size->bytes_after > kTextLimit)
        return {};
    std::string text;
    reserveFor(text, size->bytes_after);
    for (uint32_t offsetWords = 0;; offsetWords += kPieceWords) {
        const Owned<xcb_get_property_reply_t> piece
            = getProperty(m_connection, m_window, m_property, offsetWords, kPieceWords);
        if (!piece)
            return {};
        append(text, *piece);
        if (piece->bytes_after == 0)
            return text;
    }
}

// The owner sends a large text piece by piece, each after we deleted the one before; the
// deletion of the INCR property itself starts it. An empty piece ends the text.
std::string X11ClipboardReader::readIncrementally(size_t sizeHint)
{
    std::string text;
    reserveFor(text, std::clamp(sizeHint, kIncrementalReserve, 4 * kIncrementalReserve));
    xcb_flush(m_connection);
    Clock::time_point deadline = Clock::now() + kAnswerTimeout;
    while (const Owned<xcb_generic_event_t> event = nextEvent(m_connection, deadline)) {
        if (kindOf(*event) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify.window != m_window || notify.atom != m_property || notify.state != XCB_PROPERTY_NEW_VALUE)
            continue;
        const Owned<xcb_get_property_reply_t> piece
            = getProperty(m_connection, m_window, m_property, 0, UINT32_MAX / 4);
        if (!piece)
            return {};
        if (piece->type == XCB_ATOM_NONE) // an earlier piece, already taken
            continue;
        if (xcb_get_property_value_length(piece.get()) == 0)
            return text;
        if (text.size() + static_cast<size_t>(xcb_get_property_value_length(piece.get())) > kTextLimit)
            return {};
        append(text, *piece);
        deadline = Clock::now() + kAnswerTimeout;
    }
    return {};
}

} // namespace linkstow
