#include "shortcut_reader.h"

#include "ascii.h"
#include "ini_reader.h"
#include "regular_file.h"

#include <algorithm>
#include <array>
#include <istream>
#include <sstream>

namespace linkstow {

namespace {

using ascii::hexDigitValue;
using ascii::toLower;

bool isSchemeCharacter(char c) { return ascii::isLetter(c) || ascii::isDigit(c) || c == '+' || c == '-' || c == '.'; }

std::string percentDecodedLower(std::string_view text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0
            && hexDigitValue(text[i + 2]) >= 0) {
            decoded += toLower(static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2])));
            i += 2;
        } else {
            decoded += toLower(text[i]);
        }
    }
    return decoded;
}

// Reads at most one byte more than the limit, so that a larger file is seen without reading it all.
std::optional<std::string> readAtMost(std::istream& in, std::uintmax_t limit)
{
    std::string bytes(static_cast<size_t>(limit) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

} // namespace

// An address may be as long as the file that holds it; the settings file's value limit would cut it.
std::optional<std::string> shortcutUrl(std::istream& in)
{
    return findIniValue(in, "InternetShortcut", "URL", static_cast<size_t>(kMaxShortcutFileSize));
}

std::string schemeOf(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !ascii::isLetter(url.front()))
        return {};
    const std::string_view scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter))
        return {};
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), toLower);
    return lower;
}

bool isOpenableScheme(std::string_view scheme)
{
    constexpr std::array<std::string_view, 4> kOpenable { "http", "https", "ftp", "mailto" };
    return std::find(kOpenable.begin(), kOpenable.end(), scheme) != kOpenable.end();
}

bool asksToAttachFiles(std::string_view url)
{
    if (schemeOf(url) != "mailto")
        return false;
    // Mail programs differ in how they split and decode a query, so the address is decoded whole
    // first: a separator or an equals sign that appears only after decoding counts as well.
    const std::string decoded = percentDecodedLower(url);
    for (size_t at = decoded.find("attach"); at != std::string::npos; at = decoded.find("attach", at + 1)) {
        const size_t before = decoded.find_last_not_of(" \t", at - 1);
        if (before == std::string::npos || std::string_view("?&;").find(decoded[before]) == std::string_view::npos)
            continue;
        size_t after = at + 6;
        if (decoded.compare(after, 4, "ment") == 0)
            after += 4;
        after = decoded.find_first_not_of(" \t", after);
        if (after != std::string::npos && decoded[after] == '=')
            return true;
    }
    return false;
}

ShortcutAddress readShortcutFile(const std::string& path)
{
    std::optional<std::string> bytes;
    if (!readRegularFile(path, [&](std::istream& in) { bytes = readAtMost(in, kMaxShortcutFileSize); }) || !bytes)
        return { ShortcutVerdict::Unreadable, {}, {} };
    if (bytes->size() > kMaxShortcutFileSize)
        return { ShortcutVerdict::TooLarge, {}, {} };

    std::istringstream text(*bytes);
    const std::optional<std::string> url = shortcutUrl(text);
    if (!url || url->empty())
        return { ShortcutVerdict::NoAddress, {}, {} };
    std::string scheme = schemeOf(*url);
    if (!isOpenableScheme(scheme))
        return { ShortcutVerdict::RefusedScheme, *url, std::move(scheme) };
    if (asksToAttachFiles(*url))
        return { ShortcutVerdict::RefusedAttachment, *url, std::move(scheme) };
    return { ShortcutVerdict::Open, *url, std::move(scheme) };
}

} // namespace linkstow
