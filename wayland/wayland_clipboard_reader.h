#pragma once

#include "extract/clipboard.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linkstow {

struct WaylandConnection;

// Reads the Wayland clipboard (the seat's selection) of another program, so that no program can
// hold the window or fill the memory: the toolkit reads an offer's data with no limit of time or
// size. The text is taken in the first of these forms that the selection names:
// text/plain;charset=utf-8, UTF8_STRING or text/plain, whose bytes are kept as offered.
//
// A compositor tells a program of the selection only while one of its surfaces has the keyboard,
// and may let only the last offer it made of a selection be read (Weston does): an offer made to
// a second data device of the toolkit's own connection, which the toolkit's own was told of after
// it, hands out nothing. So a read is a client of its own, as wl-paste is: it connects, shows a
// surface of one transparent pixel, which takes the keyboard for the moment of the read, and is
// told of the selection; it ends when the read is destroyed, and the keyboard goes back.
//
// A read holds the keyboard from its connection to the last byte of the forms it receives, and no
// longer: the keyboard's return makes the compositor offer the selection to the window again, and
// may leave the read's own offer unreadable. A press that reads the text and then the HTML form is
// two reads under the press's one deadline, however the compositor and the source answer. A form longer than kTextLimit
// is given up while it is read and reads as none; nothing of it is kept.
class WaylandClipboardReader
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kTextLimit = size_t { 1 } << 30;

    // Null when no compositor can be reached, or when it offers no data device (no data device
    // manager, no seat, no surfaces to take the keyboard with). The read ends at the deadline given,
    // which the reads of one press share.
    static std::unique_ptr<WaylandClipboardReader> open(Clock::time_point deadline = Clock::now() + kPressReadDeadline);
    ~WaylandClipboardReader();
    WaylandClipboardReader(const WaylandClipboardReader&) = delete;
    WaylandClipboardReader& operator=(const WaylandClipboardReader&) = delete;

    // The selection's text: the empty text when it offers none, its source breaks off, writes more
    // than kTextLimit or does not finish before the deadline.
    std::string readText();
    // The selection's HTML form, within the same deadline: text/html, UTF-8 or UTF-16 as the source
    // wrote it, with the page's address from chromium/x-source-url or text/x-moz-url-priv where
    // offered. Nothing when the selection offers no HTML or does not give it in time.
    std::optional<HtmlForm> readHtml();

private:
    explicit WaylandClipboardReader(std::unique_ptr<WaylandConnection> connection);
    std::optional<std::string> textForm() const;
    bool offers(std::string_view form) const;
    std::optional<std::string> receive(std::string_view form);

    std::unique_ptr<WaylandConnection> m_connection;
};

} // namespace linkstow
