// A Wayland clipboard source that answers as a broken or hostile program might, to show that no
// source can hold the window that reads from it or fill its memory, and an ordinary one whose
// forms a read must give exactly.
//   usage: hostile_wayland_source MODE TEXT [HTML PAGE]
//   plain       offers TEXT as text/plain;charset=utf-8, UTF8_STRING and text/plain
//   endless     offers the text forms and writes without end to each read
//   silent      offers the text forms, keeps each read's pipe open and writes nothing
//   html        offers TEXT, and HTML as text/html and PAGE as chromium/x-source-url, in UTF-8
//   html-utf16  the same, HTML in UTF-16 with its byte order mark, PAGE and a title on the line
//               after it as text/x-moz-url-priv in UTF-16 without one
// A compositor takes a selection only from a program that has the keyboard: the source shows a
// window of one pixel, takes the selection with the serial of the keyboard's entering and closes
// the window, so that the keyboard goes back. It prints "ready" once it holds the selection, then
// for each read "send FORM" and the milliseconds of the monotonic clock, and for the endless and
// silent modes "closed" and the time when the reader gave up. Ends when another program takes the
// selection.
#include "wayland/xdg-shell-client-protocol.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

namespace {

long long nowMs()
{
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::mutex printing;

void report(const std::string& line)
{
    const std::lock_guard<std::mutex> lock(printing);
    std::printf("%s %lld\n", line.c_str(), nowMs());
    std::fflush(stdout);
}

std::string utf16(std::string_view ascii, bool mark)
{
    std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

struct Source
{
    std::string mode;
    std::string text;
    std::string html;
    std::string page;
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_data_device* device = nullptr;
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_data_source* selection = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool ready = false;
    bool cancelled = false;
    std::vector<int> silentPipes;
    std::vector<wl_data_offer*> offers; // of its own selection and the next, which it never reads
};

void writeAll(int fd, const std::string& bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t wrote = write(fd, bytes.data() + at, bytes.size() - at);
        if (wrote <= 0)
            break;
        at += static_cast<size_t>(wrote);
    }
    close(fd);
}

void writeForever(int fd)
{
    const std::string piece(64 * 1024, 'a');
    while (write(fd, piece.data(), piece.size()) > 0) {}
    close(fd);
    report("closed");
}

// The reader has given up when its end of the pipe is gone.
void awaitReaderGone(int fd)
{
    pollfd end { fd, 0, 0 };
    while (poll(&end, 1, -1) >= 0 && (end.revents & (POLLERR | POLLHUP)) == 0) {}
    report("closed");
}

std::string bytesOf(const Source& s, std::string_view form)
{
    const bool wide = s.mode == "html-utf16";
    if (form == "text/html")
        return wide ? utf16(s.html, true) : s.html;
    if (form == "chromium/x-source-url")
        return s.page;
    if (form == "text/x-moz-url-priv")
        return utf16(s.page + "\nThe page's title", false);
    return s.text;
}

// Weston keeps a copy of each new selection and asks for it at once, before "ready": it is given
// nothing, so that the compositor itself never reads without end.
void send(Source& s, const char* form, int fd)
{
    if (!s.ready) {
        close(fd);
        return;
    }
    report(std::string("send ") + form);
    if (s.mode == "endless") {
        std::thread(writeForever, fd).detach();
    } else if (s.mode == "silent") {
        s.silentPipes.push_back(fd);
        std::thread(awaitReaderGone, fd).detach();
    } else {
        std::thread(writeAll, fd, bytesOf(s, form)).detach();
    }
}

const wl_data_source_listener kSourceListener = {
    [](void*, wl_data_source*, const char*) {},
    [](void* data, wl_data_source*, const char* form, int32_t fd) { send(*static_cast<Source*>(data), form, fd); },
    [](void* data, wl_data_source*) { static_cast<Source*>(data)->cancelled = true; },
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*, uint32_t) {},
};

void closeWindow(Source& s)
{
    xdg_toplevel_destroy(s.toplevel);
    xdg_surface_destroy(s.shellSurface);
    wl_surface_destroy(s.surface);
    s.toplevel = nullptr;
}

void takeSelection(Source& s, uint32_t serial)
{
    if (s.selection != nullptr)
        return;
    s.selection = wl_data_device_manager_create_data_source(s.manager);
    wl_data_source_add_listener(s.selection, &kSourceListener, &s);
    std::vector<std::string> forms = { "text/plain;charset=utf-8", "UTF8_STRING", "text/plain" };
    if (s.mode == "html")
        forms.insert(forms.end(), { "text/html", "chromium/x-source-url" });
    if (s.mode == "html-utf16")
        forms.insert(forms.end(), { "text/html", "text/x-moz-url-priv" });
    for (const std::string& form : forms)
        wl_data_source_offer(s.selection, form.c_str());
    wl_data_device_set_selection(s.device, s.selection, serial);
    closeWindow(s);
    wl_display_roundtrip(s.display);
    s.ready = true;
    report("ready");
}

const wl_data_device_listener kDeviceListener = {
    [](void* data, wl_data_device*, wl_data_offer* offer) { static_cast<Source*>(data)->offers.push_back(offer); },
    [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) {},
    [](void*, wl_data_device*) {},
    [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_data_device*) {},
    [](void*, wl_data_device*, wl_data_offer*) {},
};

const wl_keyboard_listener kKeyboardListener = {
    [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },
    [](void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
        takeSelection(*static_cast<Source*>(data), serial);
    },
    [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, int32_t, int32_t) {},
};

const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
        auto& s = *static_cast<Source*>(data);
        const std::string_view named(interface);
        if (named == wl_compositor_interface.name)
            s.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
        else if (named == wl_shm_interface.name)
            s.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        else if (named == xdg_wm_base_interface.name)
            s.shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        else if (named == wl_seat_interface.name && s.seat == nullptr)
            s.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (named == wl_data_device_manager_interface.name)
            s.manager = static_cast<wl_data_device_manager*>(
                wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
    },
    [](void*, wl_registry*, uint32_t) {},
};

const xdg_wm_base_listener kShellListener = {
    [](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); },
};

const xdg_surface_listener kShellSurfaceListener = {
    [](void* data, xdg_surface* surface, uint32_t serial) {
        xdg_surface_ack_configure(surface, serial);
        static_cast<Source*>(data)->configured = true;
    },
};

const xdg_toplevel_listener kToplevelListener = {
    [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {},
    [](void*, xdg_toplevel*) {},
    [](void*, xdg_toplevel*, int32_t, int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

void showWindow(Source& s)
{
    s.surface = wl_compositor_create_surface(s.compositor);
    s.shellSurface = xdg_wm_base_get_xdg_surface(s.shell, s.surface);
    xdg_surface_add_listener(s.shellSurface, &kShellSurfaceListener, &s);
    s.toplevel = xdg_surface_get_toplevel(s.shellSurface);
    xdg_toplevel_add_listener(s.toplevel, &kToplevelListener, &s);
    wl_surface_commit(s.surface);
    while (!s.configured && wl_display_dispatch(s.display) >= 0) {}
    const int memory = memfd_create("pixel", MFD_CLOEXEC);
    if (ftruncate(memory, 4) != 0)
        return;
    wl_shm_pool* pool = wl_shm_create_pool(s.shm, memory, 4);
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(memory);
    wl_surface_attach(s.surface, buffer, 0, 0);
    wl_surface_commit(s.surface);
    s.buffer = buffer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: hostile_wayland_source MODE TEXT [HTML PAGE]\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    Source s;
    s.mode = argv[1];
    s.text = argv[2];
    s.html = argc > 3 ? argv[3] : "";
    s.page = argc > 4 ? argv[4] : "";
    s.display = wl_display_connect(nullptr);
    if (s.display == nullptr) {
        std::fprintf(stderr, "no compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(s.display);
    wl_registry_add_listener(registry, &kRegistryListener, &s);
    wl_display_roundtrip(s.display);
    if (s.compositor == nullptr || s.shm == nullptr || s.shell == nullptr || s.seat == nullptr
        || s.manager == nullptr) {
        std::fprintf(stderr, "the compositor lacks what a clipboard source needs\n");
        return 1;
    }
    xdg_wm_base_add_listener(s.shell, &kShellListener, &s);
    s.keyboard = wl_seat_get_keyboard(s.seat);
    wl_keyboard_add_listener(s.keyboard, &kKeyboardListener, &s);
    s.device = wl_data_device_manager_get_data_device(s.manager, s.seat);
    wl_data_device_add_listener(s.device, &kDeviceListener, &s);
    showWindow(s);
    while (!s.cancelled && wl_display_dispatch(s.display) >= 0) {}
    if (s.selection != nullptr)
        wl_data_source_destroy(s.selection);
    if (s.buffer != nullptr)
        wl_buffer_destroy(s.buffer);
    for (wl_data_offer* offer : s.offers)
        wl_data_offer_destroy(offer);
    wl_data_device_destroy(s.device);
    wl_keyboard_destroy(s.keyboard);
    wl_seat_destroy(s.seat);
    wl_data_device_manager_destroy(s.manager);
    xdg_wm_base_destroy(s.shell);
    wl_shm_destroy(s.shm);
    wl_compositor_destroy(s.compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(s.display);
    return 0;
}
