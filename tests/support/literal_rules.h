/*
 * Works out, step by step on plain strings, what one press takes from a clipboard text: the
 * address, the name made from the text beside it, and the text left on the clipboard. press()
 * blanks control characters, finds an anchor inside the address and widens it to the delimiters on
 * both sides, then hands the same text and bounds to name(). Positions count from 1 and include
 * both ends, with 0 for no anchor, hence the offsets at each index.
 */
#pragma once

// The rules of Find URL read literally, one deletion at a time and quadratic where they are, to
// hold the single-pass code against in property tests and fuzzing. Only for short texts.

#include "extract/name_derivation.h"
#include "text/ascii.h"
#include "text/character_cut.h"
#include "text/character_references.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace linkstow::literal {

inline std::string name(const std::string& text, int32_t start, int32_t end, const NameMarks& marks, int32_t limit)
{
    const auto length = static_cast<int32_t>(text.size());
    std::string name;
    // The name comes from the text before or after the address, less the one delimiter beside it.
    // With automatic set the longer side wins and a tie goes to the text before: in "see (a.b)
    // now" start is 6 and end is 8, both sides count 5, and the name is cut from "see ".
    if (marks.before || (marks.automatic && length - end <= start - 1))
        name = start > 2 ? text.substr(0, static_cast<size_t>(start - 2)) : "";
    else
        name = end + 2 <= length ? text.substr(static_cast<size_t>(end + 1)) : "";
    if (marks.skipHtml) {
        const size_t alt = name.find("alt=\"");
        if (alt != std::string::npos) {
            name.erase(0, alt + 5);
            const size_t quote = name.find('"');
            if (quote != std::string::npos)
                name.erase(quote);
        }
        // A tag that the cut split leaves its '>' ahead of the next '<'; unless that goes first,
        // the loop below stops at once and keeps the tags after it.
        const size_t gt = name.find('>');
        const size_t lt = name.find('<');
        if (gt != std::string::npos && lt != std::string::npos && gt < lt)
            name.erase(gt, 1);
        for (;;) {
            const size_t open = name.find('<');
            const size_t close = name.find('>');
            if (open == std::string::npos || close == std::string::npos || close < open)
                break;
            name.erase(open, close - open + 1);
        }
        // A decoded control character is a blank, as the working text's are.
        name = html::decodeReferences(name, html::ReferencePlace::Text, true);
        for (char& c : name) {
            if (static_cast<unsigned char>(c) < ' ')
                c = ' ';
        }
    }
    for (size_t i = 0; i < name.size();) {
        if (std::string_view("\"-./:<>?\\|").find(name[i]) != std::string_view::npos)
            name.erase(i, 1);
        else
            ++i;
    }
    // Runs after the deletions, which can bring blanks together: "a - b" becomes "a  b" and then
    // "a b".
    for (size_t pair; (pair = name.find("  ")) != std::string::npos;)
        name.erase(pair, 1);
    if (!name.empty() && static_cast<unsigned char>(name[0]) <= ' ')
        name.erase(0, 1);
    if (limit > 0)
        name = std::string(cutToCharacterBoundary(name, static_cast<size_t>(limit)));
    return name;
}

struct Press
{
    std::string url;
    std::string name;
    bool found = false;
    bool clipboardWritten = false;
    std::string clipboardAfter;
};

inline bool isDelimiter(char c)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // delimiters.
    const auto b = static_cast<unsigned char>(c);
    return b <= ' ' || c == '"' || c == '(' || c == ')' || c == '<' || c == '>';
}

// One press on a clipboard that holds the given text (up to its first NUL).
inline Press press(std::string text, const NameMarks& marks, int32_t limit)
{
    text = text.substr(0, text.find('\0'));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < ' ')
            c = ' ';
    }
    const auto length = static_cast<int32_t>(text.size());
    Press result;
    int32_t anchor = static_cast<int32_t>(text.find("://")) + 1;
    if (text.find("://") == std::string::npos) {
        anchor = 0;
        // Without "://" the anchor is the first '.' followed by a character above a blank; p stops
        // at length - 1 so that text[p] exists.
        for (int32_t p = 1; p <= length - 1 && anchor == 0; ++p) {
            if (text[static_cast<size_t>(p - 1)] == '.'
                && static_cast<unsigned char>(text[static_cast<size_t>(p)]) > ' ')
                anchor = p;
        }
    }
    if (anchor == 0) {
        result.name = text;
        return result;
    }
    int32_t start = anchor;
    while (start > 1 && !isDelimiter(text[static_cast<size_t>(start - 2)]))
        --start;
    int32_t end = anchor;
    while (end < length && !isDelimiter(text[static_cast<size_t>(end)]))
        ++end;
    result.found = true;
    result.url = text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1));
    if (marks.skipHtml && result.url.find('&') != std::string::npos) {
        // In a tag: the last bracket before the address opens one, and an '=' comes before the anchor.
        const std::string before = text.substr(0, static_cast<size_t>(start - 1));
        const size_t bracket = before.find_last_of("<>");
        const bool inTag = bracket != std::string::npos && before[bracket] == '<' && bracket + 1 < text.size()
            && ascii::isLetter(text[bracket + 1])
            && text.substr(bracket, static_cast<size_t>(anchor) - 1 - bracket).find('=') != std::string::npos;
        // Only the address is decoded; start and end still count in the undecoded text that name()
        // and clipboardAfter are cut from.
        if (inTag)
            result.url = html::decodeReferences(result.url, html::ReferencePlace::AttributeValue);
    }
    result.clipboardWritten = true;
    result.clipboardAfter = end + 2 <= length ? text.substr(static_cast<size_t>(end + 1)) : "";
    result.name = name(text, start, end, marks, limit);
    return result;
}

} // namespace linkstow::literal
