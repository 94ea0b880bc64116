// A clipboard owner that offers its text in one form only and refuses every other target, as
// some programs do (xclip answers any target with its bytes, so it cannot show this case).
//   usage: single_target_owner TARGET TEXT
// Prints "ready" once it owns the clipboard; ends when another program takes it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <xcb/xcb.h>

namespace {

struct Freed
{
    void operator()(void* pointer) const { std::free(pointer); }
};

// Blocks until the server replies, creating the atom if needed; XCB_ATOM_NONE stands for a failed
// request.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, Freed> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: single_target_owner TARGET TEXT\n", stderr);
        return 2;
    }
    const std::string_view text = argv[2];
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // A failed xcb_connect() still gives an object, so failure shows here and not as a null
    // pointer.
    if (xcb_connection_has_error(connection) != 0)
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = internAtom(connection, "CLIPBOARD");
    const xcb_atom_t targets = internAtom(connection, "TARGETS");
    const xcb_atom_t offered = internAtom(connection, argv[1]);
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    // Sends the claim before "ready" is printed; xcb would otherwise keep it in its buffer.
    xcb_flush(connection);
    std::puts("ready");
    std::fflush(stdout);

    // Blocks until an event comes and gives null once the connection is broken, which ends the
    // loop as a lost clipboard does.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, Freed> owned(event);
        // Drops the bit that marks events sent by another client. Errors arrive here as kind 0 and
        // are passed over below.
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_SELECTION_CLEAR)
            break;
        if (kind != XCB_SELECTION_REQUEST)
            continue;
        const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        // Tested first, so if TARGET is itself "TARGETS" the reader gets the list and not TEXT.
        if (request.target == targets) {
            const xcb_atom_t list[] = { targets, offered };
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                                32, 2, list);
        } else if (request.target == offered) {
            // The property's type is the offered atom and its bytes are those of the command line,
            // with no conversion to suit the target.
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, offered, 8,
                                static_cast<uint32_t>(text.size()), text.data());
        } else {
            // Property None in the notice is how a selection owner refuses; nothing is written to
            // the reader's window.
            notify.property = XCB_ATOM_NONE;
        }
        // Comes after the property is written, because the reader fetches it as soon as it has the
        // notice.
        xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        // The next wait would otherwise begin with the answer still in xcb's buffer.
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return 0;
}
