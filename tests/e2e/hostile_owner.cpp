// A selection owner that answers as a broken or hostile program might, to show that no owner can
// hold or crash the window that reads from it, nor make it lose its own place on the clipboard.
//   usage: hostile_owner MODE TEXT [clipboard | primary | drop WINDOW X Y]
//   plain          answers every request correctly at once
//   silent         takes every request and answers none
//   slow-answer    answers each request correctly, 4.5 s after it came
//   endless-incr   offers TEXT in pieces (INCR) and sends one byte after another without end
//   slow-incr      offers TEXT in pieces, one of 10 bytes every 4.5 s
//   huge-targets   offers 250,000 made-up targets before UTF8_STRING, then gives TEXT at once
//   refuse-targets refuses the request for its targets
//   empty-targets  offers an empty list of targets
//   die-at-targets ends at the first request for its targets, answering nothing
//   gone           takes the selection, gives it up and ends, so that no one owns it
//   wrong-type     gives TEXT as a list of atoms (ATOM, format 32) when asked for UTF8_STRING
//   wrong-format   gives TEXT as UTF8_STRING in format 16
//   retake         answers correctly, then takes the selection again once, with a newer time
//   fight          answers correctly, and takes the selection again whenever it is taken away
//   silent-html    offers text/html beside the text, gives the text at once and never the HTML
//   endless-incr-html  gives the text at once and text/html in pieces without end
// The selection is the clipboard unless named. For a drop, the owner is the drag source of an
// XDND drag into WINDOW at the root position X Y, dropped once the window accepts it.
// Prints "ready" once it owns the selection (for a drop: "dropped" and the time, once it dropped),
// then one line per request: "TARGETS" or "other", and the milliseconds of the monotonic clock;
// "finished" and the time when the drop target says it is done. Ends when another program takes
// the selection, or when a drop is finished.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
// Serves two waits: from a request to its answer, and from a deleted piece to the next one.
constexpr auto kSlow = std::chrono::milliseconds(4500);
constexpr uint32_t kMadeUpTargets = 250000;

long long nowMs()
{
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

struct Freed
{
    void operator()(void* pointer) const { std::free(pointer); }
};

// Waits for the server's reply and creates the atom if it does not exist yet (the 0 argument). A
// failed request gives no reply and so XCB_ATOM_NONE. xcb allocates replies with malloc, hence
// Freed instead of plain delete.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, Freed> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
}

// A request waiting for its answer. It is a copy, because run() frees the event as soon as
// handle() returns.
struct Pending
{
    Clock::time_point due;
    xcb_selection_request_event_t request;
};

// A transfer in pieces: the next piece goes when the reader has deleted the last one and, for
// the slow owner, when its time has come.
struct Transfer
{
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    bool deleted = false;
    Clock::time_point nextPiece;
};

// Where the drag goes when the owner is a drag source.
struct DropTarget
{
    xcb_window_t window = XCB_NONE;
    int16_t x = 0;
    int16_t y = 0;
};

class Owner
{
public:
    Owner(std::string_view mode, std::string_view text, std::string_view selection, DropTarget drop)
        : m_mode(mode)
        , m_text(text)
        , m_selectionName(selection)
        , m_drop(drop)
    {}

    int run()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection) != 0)
            return 1;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_selection = m_selectionName == "primary" ? xcb_atom_t { XCB_ATOM_PRIMARY }
            : m_selectionName == "drop"            ? internAtom(m_connection, "XdndSelection")
                                                   : internAtom(m_connection, "CLIPBOARD");
        m_targets = internAtom(m_connection, "TARGETS");
        m_utf8 = internAtom(m_connection, "UTF8_STRING");
        m_incr = internAtom(m_connection, "INCR");
        m_html = internAtom(m_connection, "text/html");
        claim();
        if (m_mode == "gone") {
            setOwner(XCB_NONE);
            xcb_disconnect(m_connection);
            std::puts("ready");
            return 0;
        }
        if (m_drop.window != XCB_NONE && !dragIn())
            return 1;
        std::puts("ready");
        std::fflush(stdout);
        while (xcb_connection_has_error(m_connection) == 0 && !m_lost && !m_finished) {
            waitForWork();
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const std::unique_ptr<xcb_generic_event_t, Freed> owned(event);
                handle(*event);
            }
            answerDue();
            sendPieceIfDue();
            xcb_flush(m_connection);
        }
        xcb_disconnect(m_connection);
        return 0;
    }

private:
    // Done once the server has taken it, so that "ready" never comes before the new owner.
    void setOwner(xcb_window_t owner)
    {
        xcb_set_selection_owner(m_connection, owner, m_selection, XCB_CURRENT_TIME);
        std::free(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    }
    void claim() { setOwner(m_window); }

    void sendXdnd(std::string_view message, const std::array<uint32_t, 5>& data)
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_drop.window;
        event.type = internAtom(m_connection, message);
        std::copy(data.begin(), data.end(), event.data.data32);
        xcb_send_event(m_connection, 0, m_drop.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

    // Enters the window with the three text forms, moves to the place and drops once the window
    // says it takes the drop; false when it never does.
    bool dragIn()
    {
        const auto position
            = static_cast<uint32_t>((static_cast<uint16_t>(m_drop.x) << 16) | static_cast<uint16_t>(m_drop.y));
        const xcb_atom_t status = internAtom(m_connection, "XdndStatus");
        sendXdnd("XdndEnter",
                 { m_window, 5U << 24, m_utf8, internAtom(m_connection, "text/plain;charset=utf-8"), XCB_ATOM_STRING });
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < giveUp) {
            sendXdnd("XdndPosition",
                     { m_window, 0, position, XCB_CURRENT_TIME, internAtom(m_connection, "XdndActionCopy") });
            const auto answerBy = Clock::now() + std::chrono::milliseconds(200);
            while (Clock::now() < answerBy) {
                pollfd socket { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
                poll(&socket, 1, 20);
                while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                    const std::unique_ptr<xcb_generic_event_t, Freed> owned(event);
                    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(*event);
                    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message.type == status
                        && (message.data.data32[1] & 1) != 0) {
                        sendXdnd("XdndDrop", { m_window, 0, XCB_CURRENT_TIME, 0, 0 });
                        std::printf("dropped %lld\n", nowMs());
                        return true;
                    }
                }
            }
        }
        return false;
    }

    void waitForWork()
    {
        // To poll(), -1 means no limit: with nothing scheduled, only the socket ends the wait.
        int timeout = -1;
        // Keeps the earliest deadline: 4500 ms and then 1200 ms leave 1200, and a time already
        // past gives 0. Fractions are cut off, so the wait may end just short of the deadline; the
        // loop then comes round again until it is reached.
        const auto until = [&](Clock::time_point when) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
            const int ms = left < 0 ? 0 : static_cast<int>(left);
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        };
        // The delay is the same for every request of a run, so the queue is in order of due time
        // and its front is the earliest.
        if (!m_pending.empty())
            until(m_pending.front().due);
        if (m_transfer.deleted)
            until(m_transfer.nextPiece);
        pollfd socket { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        poll(&socket, 1, timeout);
    }

    void handle(const xcb_generic_event_t& event)
    {
        switch (event.response_type & 0x7F) {
        case XCB_SELECTION_CLEAR:
            if (m_mode == "fight")
                claim();
            else
                m_lost = true;
            break;
        case XCB_CLIENT_MESSAGE:
            if (reinterpret_cast<const xcb_client_message_event_t&>(event).type
                == internAtom(m_connection, "XdndFinished")) {
                std::printf("finished %lld\n", nowMs());
                m_finished = true;
            }
            break;
        case XCB_SELECTION_REQUEST: {
            const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
            std::printf("%s %lld\n", request.target == m_targets ? "TARGETS" : "other", nowMs());
            std::fflush(stdout);
            if (m_mode == "die-at-targets" && request.target == m_targets) {
                m_lost = true;
                break;
            }
            if (m_mode == "silent" || (m_mode == "silent-html" && request.target == m_html))
                break;
            m_pending.push_back({ Clock::now() + (m_mode == "slow-answer" ? kSlow : Clock::duration {}), request });
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (notify.window == m_transfer.requestor && notify.atom == m_transfer.property
                && notify.state == XCB_PROPERTY_DELETE && !m_transfer.deleted) {
                m_transfer.deleted = true;
                m_transfer.nextPiece = m_mode == "slow-incr" ? Clock::now() + kSlow : Clock::now();
            }
            break;
        }
        default:
            break; // errors from windows that are gone, among others
        }
    }

    void answerDue()
    {
        while (!m_pending.empty() && m_pending.front().due <= Clock::now()) {
            answer(m_pending.front().request);
            m_pending.pop_front();
        }
    }

    void answer(const xcb_selection_request_event_t& request)
    {
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        if (request.target == m_targets && m_mode != "refuse-targets")
            giveTargets(request);
        else if (request.target == m_utf8 || (offersHtml() && request.target == m_html))
            giveText(request);
        else
            notify.property = XCB_ATOM_NONE;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        // A newer claim than any the reader's program made before this answer reached it.
        if (request.target == m_utf8 && (m_mode == "fight" || (m_mode == "retake" && !m_retaken))) {
            m_retaken = true;
            claim();
        }
    }

    void giveTargets(const xcb_selection_request_event_t& request)
    {
        std::vector<xcb_atom_t> list;
        if (m_mode == "empty-targets") {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                                32, 0, nullptr);
            return;
        }
        if (m_mode == "huge-targets") {
            for (uint32_t i = 0; i < kMadeUpTargets; ++i)
                list.push_back(0x10000000 + i);
        }
        list.push_back(m_targets);
        list.push_back(m_utf8);
        if (offersHtml())
            list.push_back(m_html);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(list.size()), list.data());
    }

    void giveText(const xcb_selection_request_event_t& request)
    {
        if (m_mode == "wrong-type") {
            const std::vector<xcb_atom_t> atoms(m_text.size() / 4 + 1, m_utf8);
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM,
                                32, static_cast<uint32_t>(atoms.size()), atoms.data());
            return;
        }
        if (m_mode == "wrong-format") {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_utf8, 16,
                                static_cast<uint32_t>(m_text.size() / 2), m_text.data());
            return;
        }
        const bool inPieces = m_mode == "endless-incr" || m_mode == "slow-incr"
            || (m_mode == "endless-incr-html" && request.target == m_html);
        if (!inPieces) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_utf8, 8,
                                static_cast<uint32_t>(m_text.size()), m_text.data());
            return;
        }
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        const uint32_t size = static_cast<uint32_t>(m_text.size());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_incr, 32, 1,
                            &size);
        m_transfer = { request.requestor, request.property, false, {} };
    }

    bool offersHtml() const { return m_mode.size() > 5 && m_mode.substr(m_mode.size() - 5) == "-html"; }

    void sendPieceIfDue()
    {
        if (!m_transfer.deleted || m_transfer.nextPiece > Clock::now())
            return;
        // Fixed filler, not TEXT. An INCR transfer ends with an empty piece, and neither of these
        // is empty.
        const std::string_view piece = m_mode == "slow-incr" ? std::string_view("0123456789") : std::string_view("x");
        // Each piece needs a deletion of its own; left set, the next piece would overwrite one the
        // reader has not taken.
        m_transfer.deleted = false;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_transfer.requestor, m_transfer.property, m_utf8, 8,
                            static_cast<uint32_t>(piece.size()), piece.data());
    }

    std::string_view m_mode;
    std::string m_text;
    std::string_view m_selectionName;
    DropTarget m_drop;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_selection = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    xcb_atom_t m_html = XCB_NONE;
    std::deque<Pending> m_pending;
    Transfer m_transfer;
    bool m_lost = false;
    bool m_finished = false;
    bool m_retaken = false;
};

} // namespace

int main(int argc, char* argv[])
{
    const std::string_view selection = argc > 3 ? argv[3] : "clipboard";
    const bool drop = selection == "drop" && argc == 7;
    if (argc < 3 || (selection == "drop" && !drop) || (!drop && argc > 4)) {
        std::fputs("usage: hostile_owner MODE TEXT [clipboard | primary | drop WINDOW X Y]\n", stderr);
        return 2;
    }
    DropTarget target;
    if (drop) {
        target.window = static_cast<xcb_window_t>(std::strtoul(argv[4], nullptr, 0));
        target.x = static_cast<int16_t>(std::atoi(argv[5]));
        target.y = static_cast<int16_t>(std::atoi(argv[6]));
    }
    return Owner(argv[1], argv[2], selection, target).run();
}
