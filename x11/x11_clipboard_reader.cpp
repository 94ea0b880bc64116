#include "x11/x11_clipboard_reader.h"

#include "text/clipboard_forms.h"
#include "text/huge_pages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <poll.h>
#include <string_view>
#include <utility>
#include <xcb/xcb.h>

namespace linkstow {

namespace {

using Clock = X11ClipboardReader::Clock;

// A property is read a piece at a time, so that no reply of the whole text's size is ever held
// beside the text.
constexpr uint32_t kPieceWords = 256 * 1024;
// An owner that sends its text piece by piece need not say how long it is (xclip does not), and
// a string grown by doubling copies and faults in the text twice over. So address space is
// reserved for a text this long; only the pages the text fills are ever backed by memory.
constexpr size_t kIncrementalReserve = size_t { 256 } << 20;
constexpr size_t kTextLimit = X11ClipboardReader::kTextLimit;

template<typename T> struct Freed
{
    void operator()(T* pointer) const { std::free(pointer); }
};
template<typename T> using Owned = std::unique_ptr<T, Freed<T>>;

// All the names in one round trip.
template<size_t N>
std::array<uint32_t, N> internAtoms(xcb_connection_t* connection, const std::array<std::string_view, N>& names)
{
    std::array<xcb_intern_atom_cookie_t, N> cookies {};
    for (size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(names[i].size()), names[i].data());
    std::array<uint32_t, N> atoms {};
    for (size_t i = 0; i < N; ++i) {
        const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : uint32_t { XCB_ATOM_NONE };
    }
    return atoms;
}

// The next event, or null when the deadline has passed or the connection broke. The deadline is
// looked at before every event, so that an owner flooding the window with events is held to it too.
Owned<xcb_generic_event_t> nextEvent(xcb_connection_t* connection, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return nullptr;
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            return Owned<xcb_generic_event_t>(event);
        if (xcb_connection_has_error(connection) != 0)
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

// ICCCM's STRING is Latin-1, whose every byte is the code point of the same number.
std::string latin1ToUtf8(const std::string& latin1)
{
    const auto high = static_cast<size_t>(
        std::count_if(latin1.begin(), latin1.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    std::string utf8;
    reserveFor(utf8, latin1.size() + high);
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
            continue;
        }
        utf8 += static_cast<char>(0xC0 | (byte >> 6));
        utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return utf8;
}

// The forms, best first, that a list of targets names. Atoms are compared by number: naming each
// of a long list would cost a round trip apiece.
std::vector<uint32_t> offeredAmong(const std::string& targets, const std::vector<uint32_t>& forms)
{
    std::vector<bool> offered(forms.size());
    for (size_t at = 0; at + sizeof(uint32_t) <= targets.size(); at += sizeof(uint32_t)) {
        uint32_t atom = 0;
        std::memcpy(&atom, targets.data() + at, sizeof atom);
        for (size_t i = 0; i < forms.size(); ++i)
            offered[i] = offered[i] || atom == forms[i];
    }
    std::vector<uint32_t> inOrder;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (offered[i])
            inOrder.push_back(forms[i]);
    }
    return inOrder;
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
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    return std::unique_ptr<X11ClipboardReader>(new X11ClipboardReader(connection, roots.data->root));
}

X11ClipboardReader::X11ClipboardReader(xcb_connection_t* connection, uint32_t root)
    : m_connection(connection)
    , m_root(root)
{
    const auto atoms = internAtoms<10>(connection,
                                       { "CLIPBOARD", "LINKSTOW_CLIPBOARD", "INCR", "TARGETS", "UTF8_STRING",
                                         "text/plain;charset=utf-8", "XdndSelection", kHtmlForm, kPageAddressForms[0],
                                         kPageAddressForms[1] });
    m_clipboard = atoms[0];
    m_property = atoms[1];
    m_incr = atoms[2];
    m_targets = atoms[3];
    m_textForms = { atoms[4], atoms[5], XCB_ATOM_STRING };
    m_dropSelection = atoms[6];
    m_html = atoms[7];
    m_pageAddressForms = { atoms[8], atoms[9] };
    m_htmlForms = { m_html, atoms[8], atoms[9] };
}

X11ClipboardReader::~X11ClipboardReader() { xcb_disconnect(m_connection); }

uint32_t X11ClipboardReader::atomOf(Selection selection) const
{
    switch (selection) {
    case Selection::Clipboard:
        return m_clipboard;
    case Selection::Primary:
        return XCB_ATOM_PRIMARY;
    case Selection::Drop:
        return m_dropSelection;
    }
    return m_clipboard;
}

bool X11ClipboardReader::hasText(Selection selection)
{
    startRead(selection);
    m_read = askForTargets();
    m_targetsKnown = true;
    return m_read != Read::NoText;
}

std::string X11ClipboardReader::readText()
{
    if (m_read == Read::None)
        hasText(Selection::Clipboard);
    const Read read = std::exchange(m_read, Read::None);
    m_ownerFellSilent = read == Read::TimedOut;
    if (read != Read::Offered)
        return {};
    return firstTextAmong(m_offered);
}

std::optional<HtmlForm> X11ClipboardReader::readHtml()
{
    if (!m_targetsKnown)
        hasText(Selection::Clipboard);
    if (!isOfferedHtmlForm(m_html))
        return std::nullopt;
    std::optional<std::string> html = bytesOf(m_html);
    if (!html)
        return std::nullopt;
    HtmlForm form { offeredText(std::move(*html)), {} };
    for (const uint32_t target : m_pageAddressForms) {
        if (!isOfferedHtmlForm(target))
            continue;
        if (std::optional<std::string> address = bytesOf(target)) {
            form.pageAddress = offeredFirstLine(std::move(*address));
            break;
        }
    }
    return form;
}

std::string X11ClipboardReader::readDropText()
{
    startRead(Selection::Drop);
    m_read = Read::None;
    return firstTextAmong(m_textForms);
}

// The text of the first form, best first, that the owner stores; an owner that falls silent ends
// the read.
std::string X11ClipboardReader::firstTextAmong(const std::vector<uint32_t>& targets)
{
    for (const uint32_t target : targets) {
        switch (convert(target)) {
        case Answer::Stored:
            return textOf(readProperty(Kind::Text));
        case Answer::Refused:
            break;
        case Answer::Silent:
            m_ownerFellSilent = true;
            return {};
        }
    }
    return {};
}

// The bytes of a form in 8-bit format; nothing when the owner refuses it or falls silent.
std::optional<std::string> X11ClipboardReader::bytesOf(uint32_t target)
{
    if (convert(target) != Answer::Stored)
        return std::nullopt;
    return readProperty(Kind::Bytes).value;
}

bool X11ClipboardReader::isOfferedHtmlForm(uint32_t target) const
{
    return std::find(m_offeredHtml.begin(), m_offeredHtml.end(), target) != m_offeredHtml.end();
}

uint32_t X11ClipboardReader::owner(Selection selection)
{
    const Owned<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atomOf(selection)), nullptr));
    return reply ? reply->owner : uint32_t { XCB_NONE };
}

std::string X11ClipboardReader::textOf(Property property) const
{
    return property.latin1 ? latin1ToUtf8(property.value) : std::move(property.value);
}

// Each read asks from a window of its own; the window of the read before goes.
void X11ClipboardReader::startRead(Selection selection)
{
    m_selection = atomOf(selection);
    m_ownerFellSilent = false;
    m_targetsKnown = false;
    m_offeredHtml.clear();
    if (m_window != 0)
        xcb_destroy_window(m_connection, m_window);
    m_window = xcb_generate_id(m_connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    m_deadline = Clock::now() + kPressReadDeadline;
}

X11ClipboardReader::Read X11ClipboardReader::askForTargets()
{
    m_offered.clear();
    switch (convert(m_targets)) {
    case Answer::Stored: {
        const std::string targets = readProperty(Kind::Any).value;
        m_offered = offeredAmong(targets, m_textForms);
        m_offeredHtml = offeredAmong(targets, m_htmlForms);
        if (!m_offered.empty())
            return Read::Offered;
        return Clock::now() < m_deadline ? Read::NoText : Read::TimedOut;
    }
    case Answer::Refused:
        return Read::NoText;
    case Answer::Silent:
        break;
    }
    return Read::TimedOut;
}

// Asks the clipboard's owner to store its data in the target's form on the read's window.
X11ClipboardReader::Answer X11ClipboardReader::convert(uint32_t target)
{
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_convert_selection(m_connection, m_window, m_selection, target, m_property, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    while (const Owned<xcb_generic_event_t> event = nextEvent(m_connection, m_deadline)) {
        if (kindOf(*event) != XCB_SELECTION_NOTIFY)
            continue;
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notify.requestor == m_window && notify.selection == m_selection && notify.target == target)
            return notify.property == XCB_ATOM_NONE ? Answer::Refused : Answer::Stored;
    }
    return xcb_connection_has_error(m_connection) != 0 ? Answer::Refused : Answer::Silent;
}

bool X11ClipboardReader::isWanted(const xcb_get_property_reply_t& reply, Kind kind) const
{
    switch (kind) {
    case Kind::Text:
        return reply.format == 8 && std::find(m_textForms.begin(), m_textForms.end(), reply.type) != m_textForms.end();
    case Kind::Bytes:
        return reply.format == 8;
    case Kind::Any:
        break;
    }
    return true;
}

X11ClipboardReader::Property X11ClipboardReader::readProperty(Kind kind)
{
    const Owned<xcb_get_property_reply_t> size = getProperty(m_connection, m_window, m_property, 0, 0);
    if (!size || size->type == XCB_ATOM_NONE)
        return {};
    if (size->type == m_incr) {
        const Owned<xcb_get_property_reply_t> hint = getProperty(m_connection, m_window, m_property, 0, 1);
        uint32_t bytes = 0;
        if (hint && xcb_get_property_value_length(hint.get()) >= 4)
            std::memcpy(&bytes, xcb_get_property_value(hint.get()), sizeof bytes);
        return readIncrementally(bytes, kind);
    }
    if (size->bytes_after > kTextLimit || !isWanted(*size, kind))
        return {};
    Property text { {}, size->type == XCB_ATOM_STRING };
    reserveFor(text.value, size->bytes_after);
    for (uint32_t offsetWords = 0;; offsetWords += kPieceWords) {
        const Owned<xcb_get_property_reply_t> piece
            = getProperty(m_connection, m_window, m_property, offsetWords, kPieceWords);
        if (!piece || Clock::now() >= m_deadline || piece->type != size->type || piece->format != size->format)
            return {};
        append(text.value, *piece);
        if (piece->bytes_after == 0)
            return text;
    }
}

// The owner sends a large text piece by piece, each after we deleted the one before; the
// deletion of the INCR property itself starts it. An empty piece ends the text. However fast or
// slow the pieces come, the read's deadline holds for all of them.
X11ClipboardReader::Property X11ClipboardReader::readIncrementally(size_t sizeHint, Kind kind)
{
    Property text;
    reserveFor(text.value, std::clamp(sizeHint, kIncrementalReserve, 4 * kIncrementalReserve));
    xcb_flush(m_connection);
    uint32_t type = XCB_ATOM_NONE;
    while (const Owned<xcb_generic_event_t> event = nextEvent(m_connection, m_deadline)) {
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
        const auto length = static_cast<size_t>(xcb_get_property_value_length(piece.get()));
        if (length == 0) {
            text.latin1 = type == XCB_ATOM_STRING;
            return text;
        }
        // Every piece is of the text's one type.
        if (!isWanted(*piece, kind) || (type != XCB_ATOM_NONE && piece->type != type))
            return {};
        type = piece->type;
        if (text.value.size() + length > kTextLimit)
            return {};
        append(text.value, *piece);
    }
    return {};
}

bool madeByClient(xcb_connection_t* client, uint32_t window)
{
    const xcb_setup_t* setup = xcb_get_setup(client);
    return window != XCB_NONE && (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

uint32_t askServerTime(xcb_connection_t* client, uint32_t window)
{
    const uint32_t property = internAtoms<1>(client, { "LINKSTOW_TIME" })[0];
    xcb_change_property(client, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_flush(client);
    return property;
}

bool isServerTimeEvent(const void* event, uint32_t window, uint32_t property)
{
    const auto& generic = *static_cast<const xcb_generic_event_t*>(event);
    if (kindOf(generic) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto& notify = *static_cast<const xcb_property_notify_event_t*>(event);
    return notify.window == window && notify.atom == property;
}

} // namespace linkstow
