// A clipboard owner that answers as a broken or hostile program might, to show that no owner can
// hold the window that reads from it.
//   usage: hostile_owner MODE TEXT
//   silent        takes every request and answers none
//   slow-answer   answers each request correctly, 4.5 s after it came
//   endless-incr  offers TEXT in pieces (INCR) and sends one byte after another without end
//   slow-incr     offers TEXT in pieces, one of 10 bytes every 4.5 s
//   huge-targets  offers 250,000 made-up targets before UTF8_STRING, then gives TEXT at once
// Prints "ready" once it owns the clipboard, then one line per request: "TARGETS" or "other",
// and the milliseconds of the monotonic clock. Ends when another program takes the clipboard.
#include <algorithm>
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

// Works on one thread: run() sleeps until the socket or a deadline wakes it, handle() records what
// came, and answerDue() and sendPieceIfDue() write to the reader. A late answer is a queue entry
// and not a sleep, so requests that come meanwhile are still read and printed on time.
class Owner
{
public:
    Owner(std::string_view mode, std::string_view text)
        : m_mode(mode)
        , m_text(text)
    {}

    int run()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        // xcb_connect() gives an object even when it fails, so the error has to be asked for.
        if (xcb_connection_has_error(m_connection) != 0)
            return 1;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // Owns the selection and receives its events without being mapped. An InputOnly window
        // must have depth 0 and border 0, or the server refuses it.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = internAtom(m_connection, "CLIPBOARD");
        m_targets = internAtom(m_connection, "TARGETS");
        m_utf8 = internAtom(m_connection, "UTF8_STRING");
        m_incr = internAtom(m_connection, "INCR");
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        // The claim must leave xcb's buffer before "ready" tells others that they may ask.
        xcb_flush(m_connection);
        std::puts("ready");
        // Into a pipe, stdout is buffered in blocks; without this the line would stay here while
        // the loop waits.
        std::fflush(stdout);
        while (xcb_connection_has_error(m_connection) == 0 && !m_lost) {
            waitForWork();
            // Empties the whole queue: one read of the socket can bring several events, and poll()
            // does not see those xcb has already read.
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const std::unique_ptr<xcb_generic_event_t, Freed> owned(event);
                handle(*event);
            }
            answerDue();
            sendPieceIfDue();
            // Without this the answers would stay in xcb's buffer while waitForWork() sleeps.
            xcb_flush(m_connection);
        }
        xcb_disconnect(m_connection);
        return 0;
    }

private:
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
        // The top bit marks events sent by another client with SendEvent; masked off, both kinds
        // are handled alike.
        switch (event.response_type & 0x7F) {
        case XCB_SELECTION_CLEAR:
            m_lost = true;
            break;
        case XCB_SELECTION_REQUEST: {
            const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
            std::printf(
                "%s %lld\n", request.target == m_targets ? "TARGETS" : "other",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count()));
            std::fflush(stdout);
            if (m_mode == "silent")
                break;
            // Outside slow-answer the delay is zero, so answerDue() answers in the same round of
            // the loop.
            m_pending.push_back({ Clock::now() + (m_mode == "slow-answer" ? kSlow : Clock::duration {}), request });
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            // Writing a piece raises this event too, with the state "new value", so the state has
            // to be checked. A deletion while one is already noted is ignored, or it would push
            // nextPiece back.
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

    // Writes the property first and the notice last: the server handles one client's requests in
    // order, so the reader finds the data when the notice arrives. A notice with property None
    // tells it that the target is refused.
    void answer(const xcb_selection_request_event_t& request)
    {
        xcb_selection_notify_event_t notify {};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property;
        if (request.target == m_targets)
            giveTargets(request);
        else if (request.target == m_utf8)
            giveText(request);
        else
            notify.property = XCB_ATOM_NONE;
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
    }

    void giveTargets(const xcb_selection_request_event_t& request)
    {
        std::vector<xcb_atom_t> list;
        if (m_mode == "huge-targets") {
            // With the two real targets this makes 250,002 atoms of 4 bytes, 1,000,008 bytes in
            // one property.
            for (uint32_t i = 0; i < kMadeUpTargets; ++i)
                list.push_back(0x10000000 + i);
        }
        list.push_back(m_targets);
        list.push_back(m_utf8);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(list.size()), list.data());
    }

    void giveText(const xcb_selection_request_event_t& request)
    {
        if (m_mode != "endless-incr" && m_mode != "slow-incr") {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_utf8, 8,
                                static_cast<uint32_t>(m_text.size()), m_text.data());
            return;
        }
        // Deletions on the reader's window are reported once this mask is set, so it must come
        // before the INCR property is written. Masks are kept per client; the reader's own stays
        // as it was.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        const uint32_t size = static_cast<uint32_t>(m_text.size());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property, m_incr, 32, 1,
                            &size);
        // Starts as not deleted: the reader's removal of the INCR property itself calls for the
        // first piece. One transfer is kept at a time, and a new one takes its place.
        m_transfer = { request.requestor, request.property, false, {} };
    }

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

    // A view into argv, which outlives the Owner made in main().
    std::string_view m_mode;
    std::string m_text;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_clipboard = XCB_NONE;
    xcb_atom_t m_targets = XCB_NONE;
    xcb_atom_t m_utf8 = XCB_NONE;
    xcb_atom_t m_incr = XCB_NONE;
    std::deque<Pending> m_pending;
    Transfer m_transfer;
    bool m_lost = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: hostile_owner MODE TEXT\n", stderr);
        return 2;
    }
    return Owner(argv[1], argv[2]).run();
}
