#pragma once

#include <array>
#include <string>
#include <string_view>

namespace linkstow {

// The form in which a browser copies a part of a page as HTML, and those in which it gives the
// page's address beside it, best first.
inline constexpr std::string_view kHtmlForm = "text/html";
inline constexpr std::array<std::string_view, 2> kPageAddressForms = { "chromium/x-source-url", "text/x-moz-url-priv" };

// A clipboard's text ends before its first NUL.
std::string upToFirstNul(std::string text);

// The text of a clipboard form that is not one of the plain text forms, such as the HTML of a
// copied page and its address. Owners write it as UTF-8, whose bytes are kept as they are, or as
// UTF-16: in the byte order of its mark, which is dropped, or, without a mark, in the order that
// a zero byte in the first unit shows (every such form starts with an ASCII character). The text
// ends before its first NUL, as a clipboard's text does.
std::string offeredText(std::string bytes);

// The first line of such a form: the page's address, where an owner writes the page's title on
// the line after it.
std::string offeredFirstLine(std::string bytes);

} // namespace linkstow
