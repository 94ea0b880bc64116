/*
 * Reads the clipboard through a Wayland connection that lives as long as the reader. Opening it
 * binds the compositor's globals and shows a surface; the listeners below record what the
 * compositor sends in WaylandConnection, and dispatchUntil runs them until the flag it waits for
 * is set. The reads then pick a form from the recorded selection, and receive has the source write
 * it into a pipe that drain empties. No events are dispatched after opening, so the selection and
 * its forms stay the same for every read. All polls count down to the one deadline.
 */
#include "wayland/wayland_clipboard_reader.h"

#include "text/ascii.h"
#include "text/clipboard_forms.h"
#include "wayland/xdg-shell-client-protocol.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace linkstow {

namespace {

using Clock = WaylandClipboardReader::Clock;

// Best first; each keeps its bytes as offered.
constexpr std::array<std::string_view, 3> kTextForms = { "text/plain;charset=utf-8", "UTF8_STRING", "text/plain" };
constexpr size_t kPiece = size_t { 64 } << 10;
constexpr size_t kTextLimit = WaylandClipboardReader::kTextLimit;
constexpr size_t kShrunkUpTo = size_t { 64 } << 20;

// Rounds up, so that a last fraction of a millisecond does not become a poll that returns at once.
// A deadline already past gives 0, because a negative timeout would make poll wait without end.
// The cap keeps the value within int; as both callers take a timeout for the end, no single wait
// without an event outlasts a minute.
int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Owns one descriptor and closes it on every way out of a scope; a negative number stands for
// none. It cannot be copied, since two owners would close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            close(m_fd);
        // Forgetting the number keeps the destructor from closing it again, when it may already
        // belong to another file.
        m_fd = -1;
    }

private:
    int m_fd;
};

// All that the source writes until it closes its end, or nothing: a source may write slowly, without
// end or not at all, and the read gives up at the deadline or past the limit, whichever comes first.
std::optional<std::string> drain(int fd, Clock::time_point deadline)
{
    std::string bytes;
    // Address space for the longest text, so that the text never moves as it grows: only the pages
    // it fills are backed by memory, and a source that writes without end costs at most the limit.
    try {
        // The extra piece is needed because the buffer grows by a full piece before each read,
        // even when the text already stands at the limit.
        bytes.reserve(kTextLimit + kPiece);
    } catch (const std::bad_alloc&) {
        // grown as it comes instead
    }
    for (;;) {
        pollfd end { fd, POLLIN, 0 };
        const int ready = poll(&end, 1, millisecondsUntil(deadline));
        // A signal only repeats the wait; the timeout is worked out anew from the deadline and so
        // does not stretch.
        if (ready < 0 && errno == EINTR)
            continue;
        // The clock is looked at as well because a source that keeps writing would never let poll
        // time out.
        if (ready <= 0 || Clock::now() >= deadline)
            return std::nullopt;
        const size_t at = bytes.size();
        // Makes room for a whole piece, then cuts back to what came: with 100 bytes held and 10
        // read, the size goes to 65636 and then to 110. A failed read counts as 0 bytes here.
        bytes.resize(at + kPiece);
        const ssize_t got = read(fd, bytes.data() + at, kPiece);
        bytes.resize(at + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno != EINTR && errno != EAGAIN)
            return std::nullopt;
        // A read of 0 means that every write end is closed, which is the one way to a complete
        // text.
        if (got == 0) {
            // A short text gives its address space back; a long one is not copied again for it.
            if (bytes.size() <= kShrunkUpTo)
                bytes.shrink_to_fit();
            return bytes;
        }
        // Checked after the piece is added, so a text of exactly the limit passes and a longer one
        // overshoots by at most one piece before it is given up.
        if (bytes.size() > kTextLimit)
            return std::nullopt;
    }
}

// An offer the compositor has announced, with the form names received for it so far. The proxy has
// no owner but the list: dropOffers destroys it.
struct Offer
{
    wl_data_offer* proxy = nullptr;
    std::vector<std::string> forms;
};

} // namespace

// A client of the compositor for one read: the globals it binds, the surface that takes the
// keyboard, and the selection's offer it is told of.
struct WaylandConnection
{
    WaylandConnection() = default;
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    bool connect();
    // `done` is a reference because a listener sets it while the events are dispatched; a copy
    // would never change.
    bool dispatchUntil(const bool& done);
    bool roundTrip();
    bool showSurface();
    void addOffer(wl_data_offer* proxy);
    void takeSelection(wl_data_offer* proxy);
    void dropOffers(wl_data_offer* keep);
    const std::vector<std::string>& selectionForms() const;

    // Must be set before connect, whose round trip already waits against it.
    Clock::time_point deadline;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_data_device* device = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool told = false; // of the selection, or that it is empty
    std::vector<Offer> offers;
    // One of the proxies in `offers`, or null while nothing is selected; it is destroyed through
    // that list.
    wl_data_offer* selection = nullptr;
};

namespace {

// T must be the proxy type that belongs to `interface`, as the cast checks nothing.
template<typename T>
T* bindGlobal(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t version)
{
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, version));
}

// The first global of each interface is bound and later ones, such as a second seat, are passed
// over. The data device manager is bound at no more than the version announced, because asking for
// a higher one is a protocol error that ends the connection.
const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        auto& c = *static_cast<WaylandConnection*>(data);
        const std::string_view named(interface);
        if (named == wl_compositor_interface.name && c.compositor == nullptr)
            c.compositor = bindGlobal<wl_compositor>(registry, name, wl_compositor_interface, 1);
        else if (named == wl_shm_interface.name && c.shm == nullptr)
            c.shm = bindGlobal<wl_shm>(registry, name, wl_shm_interface, 1);
        else if (named == xdg_wm_base_interface.name && c.shell == nullptr)
            c.shell = bindGlobal<xdg_wm_base>(registry, name, xdg_wm_base_interface, 1);
        else if (named == wl_seat_interface.name && c.seat == nullptr)
            c.seat = bindGlobal<wl_seat>(registry, name, wl_seat_interface, 1);
        else if (named == wl_data_device_manager_interface.name && c.manager == nullptr)
            c.manager = bindGlobal<wl_data_device_manager>(registry, name, wl_data_device_manager_interface,
                                                           std::min(version, 3U));
    },
    [](void*, wl_registry*, uint32_t) {},
};

// Form names come one per event, after the offer itself was announced, so its entry is already in
// the list. The empty handlers have to be there: libwayland aborts on an event whose handler is
// null.
const wl_data_offer_listener kOfferListener = {
    [](void* data, wl_data_offer* proxy, const char* form) {
        auto& c = *static_cast<WaylandConnection*>(data);
        const auto offer
            = std::find_if(c.offers.begin(), c.offers.end(), [&](const Offer& o) { return o.proxy == proxy; });
        if (offer != c.offers.end())
            offer->forms.emplace_back(form);
    },
    [](void*, wl_data_offer*, uint32_t) {},
    [](void*, wl_data_offer*, uint32_t) {},
};

// A drag over the one pixel is no business of the read's.
const wl_data_device_listener kDeviceListener = {
    [](void* data, wl_data_device*, wl_data_offer* offer) { static_cast<WaylandConnection*>(data)->addOffer(offer); },
    [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
    [](void*, wl_data_device*) {},
    [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_data_device*) {},
    [](void* data, wl_data_device*, wl_data_offer* offer) {
        // The offer is null when the selection is empty.
        static_cast<WaylandConnection*>(data)->takeSelection(offer);
    },
};

// A client that leaves pings unanswered may be treated as hung by the compositor.
const xdg_wm_base_listener kShellListener = {
    [](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

const xdg_surface_listener kShellSurfaceListener = {
    [](void* data, xdg_surface* surface, uint32_t serial) {
        // The configure has to be acknowledged before the commit that first shows a buffer.
        xdg_surface_ack_configure(surface, serial);
        static_cast<WaylandConnection*>(data)->configured = true;
    },
};

const xdg_toplevel_listener kToplevelListener = {
    [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    [](void*, xdg_toplevel*) {},
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

// The data pointer is roundTrip's local flag, not the connection as in the other listeners.
const wl_callback_listener kDoneListener = {
    [](void* done, wl_callback*, uint32_t) { *static_cast<bool*>(done) = true; },
};

// One transparent pixel, in memory of its own.
wl_buffer* transparentPixel(wl_shm* shm)
{
    constexpr int32_t kBytes = 4;
    const FileDescriptor memory(memfd_create("linkstow-pixel", MFD_CLOEXEC));
    // ftruncate fills the new bytes with zeros, and four zero bytes are one ARGB pixel with alpha
    // 0, so nothing has to be drawn.
    if (memory.get() < 0 || ftruncate(memory.get(), kBytes) != 0)
        return nullptr;
    wl_shm_pool* pool = wl_shm_create_pool(shm, memory.get(), kBytes);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, kBytes, WL_SHM_FORMAT_ARGB8888);
    // The buffer outlives its pool: the compositor keeps the memory until the last buffer made
    // from it is gone. The descriptor may close on return as well, since libwayland duplicates it
    // when the request is made.
    wl_shm_pool_destroy(pool);
    return buffer;
}

} // namespace

WaylandConnection::~WaylandConnection()
{
    // Without a display nothing else was created. Past this point each member may still be null,
    // as connect and showSurface can stop halfway.
    if (display == nullptr)
        return;
    dropOffers(nullptr);
    if (buffer != nullptr)
        wl_buffer_destroy(buffer);
    // The protocol wants the role objects gone first: toplevel, then xdg_surface, then the
    // wl_surface, and the shell only after its surfaces.
    if (toplevel != nullptr)
        xdg_toplevel_destroy(toplevel);
    if (shellSurface != nullptr)
        xdg_surface_destroy(shellSurface);
    if (surface != nullptr)
        wl_surface_destroy(surface);
    // The release request exists only from a certain version on; below it, just the client's side
    // of the device can be destroyed.
    if (device != nullptr
        && wl_proxy_get_version(reinterpret_cast<wl_proxy*>(device)) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
        wl_data_device_release(device);
    else if (device != nullptr)
        wl_data_device_destroy(device);
    if (manager != nullptr)
        wl_data_device_manager_destroy(manager);
    if (seat != nullptr)
        wl_seat_destroy(seat);
    if (shell != nullptr)
        xdg_wm_base_destroy(shell);
    if (shm != nullptr)
        wl_shm_destroy(shm);
    if (compositor != nullptr)
        wl_compositor_destroy(compositor);
    if (registry != nullptr)
        wl_registry_destroy(registry);
    // The requests above are only queued until they are flushed, and every proxy has to be gone
    // before the display is disconnected.
    wl_display_flush(display);
    wl_display_disconnect(display);
}

bool WaylandConnection::connect()
{
    display = wl_display_connect(nullptr);
    if (display == nullptr)
        return false;
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // One round trip is enough, because the compositor announces its globals before it answers the
    // sync that follows the registry request.
    if (!roundTrip() || compositor == nullptr || shm == nullptr || shell == nullptr || seat == nullptr
        || manager == nullptr)
        return false;
    xdg_wm_base_add_listener(shell, &kShellListener, this);
    device = wl_data_device_manager_get_data_device(manager, seat);
    wl_data_device_add_listener(device, &kDeviceListener, this);
    return true;
}

// Every wait of the read ends at its one deadline.
bool WaylandConnection::dispatchUntil(const bool& done)
{
    while (!done) {
        // Preparing fails while events are still queued. They are dispatched first and `done` is
        // tested again, or the poll below could wait for an event that has already arrived.
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
            continue;
        }
        // Requests must go out before the wait, or the compositor would have nothing to answer.
        // From here on, each way out has to read or cancel, to match the successful prepare.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        pollfd connection { wl_display_get_fd(display), POLLIN, 0 };
        const int ready = poll(&connection, 1, millisecondsUntil(deadline));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready == 0 || errno != EINTR)
                return false;
            continue;
        }
        // Reading only queues the events; the dispatch after it runs the listeners, which may set
        // `done`.
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

bool WaylandConnection::roundTrip()
{
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &kDoneListener, &done);
    const bool answered = dispatchUntil(done);
    // Destroyed on failure too, so that no later event can write to `done` once it has gone out of
    // scope.
    wl_callback_destroy(callback);
    return answered;
}

// The compositor gives the keyboard to a surface when it is first shown, and tells the program
// that has it of the selection.
bool WaylandConnection::showSurface()
{
    surface = wl_compositor_create_surface(compositor);
    shellSurface = xdg_wm_base_get_xdg_surface(shell, surface);
    xdg_surface_add_listener(shellSurface, &kShellSurfaceListener, this);
    toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel, "LinkStow");
    // The first commit carries no buffer. It asks for the configure event, and attaching a buffer
    // before that event is a protocol error.
    wl_surface_commit(surface);
    if (!dispatchUntil(configured))
        return false;
    buffer = transparentPixel(shm);
    if (buffer == nullptr)
        return false;
    wl_surface_attach(surface, buffer, 0, 0);
    wl_surface_commit(surface);
    return dispatchUntil(told);
}

void WaylandConnection::addOffer(wl_data_offer* proxy)
{
    offers.push_back({ proxy, {} });
    // The listener gets the connection and finds the entry by its proxy, because a pointer to the
    // entry would dangle when the vector grows.
    wl_data_offer_add_listener(proxy, &kOfferListener, this);
}

void WaylandConnection::takeSelection(wl_data_offer* proxy)
{
    // With offers A and B listed, a selection of B destroys A and keeps B. A null selection
    // destroys both and still sets `told`, so an empty clipboard ends the wait at once and not at
    // the deadline.
    dropOffers(proxy);
    selection = proxy;
    told = true;
}

void WaylandConnection::dropOffers(wl_data_offer* keep)
{
    for (const Offer& offer : offers) {
        if (offer.proxy != keep)
            wl_data_offer_destroy(offer.proxy);
    }
    std::erase_if(offers, [&](const Offer& o) { return o.proxy != keep; });
}

std::unique_ptr<WaylandClipboardReader> WaylandClipboardReader::open(Clock::time_point deadline)
{
    auto connection = std::make_unique<WaylandConnection>();
    connection->deadline = deadline;
    if (!connection->connect())
        return nullptr;
    // The result is not needed: where no selection was told, selectionForms is empty and the reads
    // find nothing to receive.
    connection->showSurface();
    // The constructor is private, out of make_unique's reach.
    return std::unique_ptr<WaylandClipboardReader>(new WaylandClipboardReader(std::move(connection)));
}

WaylandClipboardReader::WaylandClipboardReader(std::unique_ptr<WaylandConnection> connection)
    : m_connection(std::move(connection))
{}

// Defined here because the unique_ptr member can only delete a WaylandConnection where that type
// is complete.
WaylandClipboardReader::~WaylandClipboardReader() = default;

std::string WaylandClipboardReader::readText()
{
    const std::optional<std::string> form = textForm();
    if (!form)
        return {};
    return receive(*form).value_or(std::string());
}

std::optional<HtmlForm> WaylandClipboardReader::readHtml()
{
    if (!offers(kHtmlForm))
        return std::nullopt;
    std::optional<std::string> bytes = receive(kHtmlForm);
    if (!bytes)
        return std::nullopt;
    HtmlForm form { offeredText(std::move(*bytes)), {} };
    const auto address = std::find_if(kPageAddressForms.begin(), kPageAddressForms.end(),
                                      [&](std::string_view addressForm) { return offers(addressForm); });
    // The address is an extra: if it is not offered or its transfer fails, the HTML is still
    // returned, with the address left empty.
    if (address != kPageAddressForms.end()) {
        if (std::optional<std::string> page = receive(*address))
            form.pageAddress = offeredFirstLine(std::move(*page));
    }
    return form;
}

const std::vector<std::string>& WaylandConnection::selectionForms() const
{
    // Static, so that the reference returned stays valid when there is no offer to point into.
    static const std::vector<std::string> none;
    const auto offer = std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return o.proxy == selection; });
    return selection == nullptr || offer == offers.end() ? none : offer->forms;
}

// A form's name is compared without regard to case, as a MIME type's is.
std::optional<std::string> WaylandClipboardReader::textForm() const
{
    const std::vector<std::string>& forms = m_connection->selectionForms();
    // The wanted forms make the outer loop, so their order decides and not the source's. The name
    // is returned in the source's own spelling, which is what has to be asked for: offered
    // "text/plain" and "utf8_string", this gives "utf8_string".
    for (const std::string_view wanted : kTextForms) {
        const auto form = std::find_if(forms.begin(), forms.end(),
                                       [&](const std::string& f) { return ascii::equalsIgnoringCase(f, wanted); });
        if (form != forms.end())
            return *form;
    }
    return std::nullopt;
}

bool WaylandClipboardReader::offers(std::string_view form) const
{
    const std::vector<std::string>& forms = m_connection->selectionForms();
    // Compared exactly, so the caller can pass its own spelling on to receive.
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// The source writes into a pipe of this read's own; once the read gives up and closes its end,
// whatever the source still writes goes nowhere.
std::optional<std::string> WaylandClipboardReader::receive(std::string_view form)
{
    WaylandConnection& c = *m_connection;
    std::array<int, 2> ends {};
    if (c.selection == nullptr || Clock::now() >= c.deadline || pipe2(ends.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    // Both ends get an owner at once, so the early return below closes them.
    const FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);
    // The copy supplies the terminating zero that a string_view does not promise.
    wl_data_offer_receive(c.selection, std::string(form).c_str(), writeEnd.get());
    // drain waits on the pipe alone and never flushes the display, so an unsent request would
    // leave the source unasked until the deadline.
    if (wl_display_flush(c.display) < 0)
        return std::nullopt;
    // As long as this process holds a write end of its own, the read end never reports the end of
    // the data, and drain would run into the deadline after a complete text.
    writeEnd.reset();
    return drain(readEnd.get(), c.deadline);
}

} // namespace linkstow
