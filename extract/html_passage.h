#pragma once

#include <string>
#include <string_view>

namespace linkstow {

class Clipboard;

// The text a press walks when it reads a page's HTML form: what is no part of the passage dropped
// (the DOCTYPE, comments, head, scripts, styles, style and on… attribute values), each href and
// src value decoded, made absolute against the page's address (or its <base href>) and written so
// that the address found is the whole value; references to the page itself left out. Linear in
// the HTML.
std::string passageOfHtml(std::string_view html, std::string_view pageAddress);

// The text one press walks: the clipboard's text, or the passage of its HTML form where the text
// holds no "://" and the passage holds one. With preferHtml, the passage of the HTML form whenever
// one is offered.
std::string pressText(Clipboard& clipboard, bool preferHtml = false);

// The same with where its first "://" stands (its colon, 0-based; npos for none), so that a
// press need not look for it again.
struct PressText
{
    std::string text;
    size_t scheme;
};
PressText pressTextWithScheme(Clipboard& clipboard, bool preferHtml = false);

} // namespace linkstow
