#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace linkstow {

// A press reads the clipboard for at most this long, however its owner answers (or does not):
// a read that runs out reads as the empty text.
inline constexpr std::chrono::milliseconds kPressReadDeadline { 5000 };

// The HTML form that a clipboard offers beside its text, as a browser copies a part of a page: the
// links' addresses stand only here. The page's address is empty when the owner does not give it.
struct HtmlForm
{
    std::string html; // UTF-8
    std::string pageAddress;
};

// The three clipboard operations that Find URL needs. Implementations open the system clipboard
// only for the moment of one call.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // True when the clipboard offers text; reads nothing.
    virtual bool hasText() = 0;
    // The clipboard's text up to, without, its first NUL; empty when no data is handed out.
    virtual std::string readText() = 0;
    // Replaces everything the clipboard holds by the text. An empty text stays on offer as text.
    virtual void writeText(const std::string& text) = 0;
    // The HTML form of the read that hasText started, under the same deadline; nothing when the
    // clipboard offers none (or cannot tell).
    virtual std::optional<HtmlForm> readHtml() { return std::nullopt; }
};

} // namespace linkstow
