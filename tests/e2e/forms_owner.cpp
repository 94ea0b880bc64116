// A clipboard owner that offers the forms it is given and refuses every other target, as a
// browser offers its text and the HTML of a copied part of a page, or as some programs offer one
// form only (xclip answers any target with its bytes, so it cannot show either).
//   usage: forms_owner TARGET VALUE [TARGET VALUE]...
// A VALUE of "@FILE" is the bytes of that file. A value larger than one request of the server
// takes goes in pieces (INCR), as owners send a copied page of many megabytes.
// Prints "ready" once it owns the clipboard; ends when another program takes it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace {

struct Freed
{
    void operator()(void* pointer) const { std::free(pointer); }
};

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, Freed> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

struct Form
{
    xcb_atom_t target;
    std::string value;
};

std::string valueOf(std::string_view argument)
{
    if (argument.substr(0, 1) != "@")
        return std::string(argument);
    std::ifstream file(std::string(argument.substr(1)), std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// A value sent in pieces: the next goes when the reader has deleted the last; an empty one ends it.
struct Transfer
{
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    const Form* form = nullptr;
    size_t sent = 0;
};

constexpr size_t kPiece = 1 << 20;

class Owner
{
public:
    Owner(xcb_connection_t* connection, std::vector<Form> forms)
        : m_connection(connection)
        , m_forms(std::move(forms))
        , m_targets(internAtom(connection, "TARGETS"))
        , m_incr(internAtom(connection, "INCR"))
        // Requests are counted in 4-byte units, and the request's own header takes some.
        , m_largestValue(static_cast<size_t>(xcb_get_maximum_request_length(connection)) * 4 - 1024)
    {}

    void run()
    {
        while (xcb_generic_event_t* event = xcb_wait_for_event(m_connection)) {
            const std::unique_ptr<xcb_generic_event_t, Freed> owned(event);
            const uint8_t kind = event->response_type & 0x7F;
            if (kind == XCB_SELECTION_CLEAR)
                return;
            if (kind == XCB_SELECTION_REQUEST)
                answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
            else if (kind == XCB_PROPERTY_NOTIFY)
                sendNextPiece(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
            xcb_flush(m_connection);
        }
    }

private:
    void answer(const xcb_selection_request_event_t& request)
    {
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        const auto form
            = std::find_if(m_forms.begin(), m_forms.end(), [&](const Form& f) { return f.target == request.target; });
        if (request.target == m_targets) {
            std::vector<xcb_atom_t> list { m_targets };
            for (const Form& f : m_forms)
                list.push_back(f.target);
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                                32, static_cast<uint32_t>(list.size()), list.data());
        } else if (form == m_forms.end()) {
            notify.property = XCB_ATOM_NONE;
        } else if (form->value.size() <= m_largestValue) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, form->target,
                                8, static_cast<uint32_t>(form->value.size()), form->value.data());
        } else {
            startTransfer(request, *form);
        }
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
    }

    void startTransfer(const xcb_selection_request_event_t& request, const Form& form)
    {
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        const auto size = static_cast<uint32_t>(form.value.size());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_incr, 32, 1,
                            &size);
        m_transfer = { request.requestor, request.property, &form, 0 };
    }

    void sendNextPiece(const xcb_property_notify_event_t& notify)
    {
        if (m_transfer.form == nullptr || notify.window != m_transfer.requestor || notify.atom != m_transfer.property
            || notify.state != XCB_PROPERTY_DELETE)
            return;
        const std::string& value = m_transfer.form->value;
        const size_t length = std::min(kPiece, value.size() - m_transfer.sent);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_transfer.requestor, m_transfer.property,
                            m_transfer.form->target, 8, static_cast<uint32_t>(length), value.data() + m_transfer.sent);
        m_transfer.sent += length;
        if (length == 0)
            m_transfer = {};
    }

    xcb_connection_t* m_connection;
    std::vector<Form> m_forms;
    xcb_atom_t m_targets;
    xcb_atom_t m_incr;
    size_t m_largestValue;
    Transfer m_transfer;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3 || argc % 2 == 0) {
        std::fputs("usage: forms_owner TARGET VALUE [TARGET VALUE]...\n", stderr);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return 1;
    std::vector<Form> forms;
    for (int i = 1; i + 1 < argc; i += 2)
        forms.push_back({ internAtom(connection, argv[i]), valueOf(argv[i + 1]) });
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection, window, internAtom(connection, "CLIPBOARD"), XCB_CURRENT_TIME);
    xcb_flush(connection);
    std::puts("ready");
    std::fflush(stdout);
    Owner(connection, std::move(forms)).run();
    xcb_disconnect(connection);
    return 0;
}
