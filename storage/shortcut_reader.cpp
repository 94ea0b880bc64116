/*
 * Reads a shortcut file up to a size cap, takes its URL= value and judges whether that address may
 * be opened. readShortcutFile checks in turn that the file can be read, its size, its address, the
 * scheme and the mail fields, and the first check that fails gives the verdict. Both mail checks
 * share one walk over the fields and pass it their own test. shortcutStandingAt uses the same
 * capped read for a save, but only reports what it finds.
 */
#include "storage/shortcut_reader.h"

#include "text/ascii.h"
#include "text/ini_reader.h"
#include "text/regular_file.h"

#include <algorithm>
#include <array>
#include <istream>
#include <sstream>

namespace linkstow {

namespace {

using ascii::hexDigitValue;
using ascii::toLower;

bool isSchemeCharacter(char c) { return ascii::isLetter(c) || ascii::isDigit(c) || c == '+' || c == '-' || c == '.'; }

// Decodes in one pass, so "%2541" gives "%41" and is not decoded again. An escape that is cut
// short or holds a wrong digit stays as written, as in "%4" or "%zz". Letters are lowered after
// decoding, so "%42CC" gives "bcc".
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

bool carriesMessage(std::string_view name)
{
    const std::string decoded = percentDecodedLower(name);
    return std::find(kMessageFields.begin(), kMessageFields.end(), decoded) != kMessageFields.end();
}

// The name of the first field of a query that the test picks, given the field's name and its
// value (none without "="). Some mail programs split at ; too.
template<typename Test> std::optional<std::string> firstFieldWhere(std::string_view query, Test picks)
{
    for (;;) {
        const size_t end = query.find_first_of("&;");
        const std::string_view field = query.substr(0, end);
        const size_t equals = field.find('=');
        const std::string_view name = field.substr(0, equals);
        const std::optional<std::string_view> value
            = equals == std::string_view::npos ? std::nullopt : std::optional(field.substr(equals + 1));
        // Empty fields, as in "a&&b" or after a trailing &, are skipped. A field such as "=x" is
        // not empty, so it reaches the test with an empty name.
        if (!field.empty() && picks(name, value))
            return std::string(name);
        if (end == std::string_view::npos)
            return std::nullopt;
        query.remove_prefix(end + 1);
    }
}

// The same for a mail address, in its query and in the one a mail program finds when it decodes
// the recipients before it looks for the query.
template<typename Test> std::optional<std::string> firstMailFieldWhere(std::string_view url, Test picks)
{
    const size_t question = url.find('?');
    if (question != std::string_view::npos) {
        if (std::optional<std::string> field = firstFieldWhere(url.substr(question + 1), picks))
            return field;
    }
    // A mail program that decodes first turns "mailto:a%3Fattach=x" into "mailto:a?attach=x", so
    // the part before the first ? is searched again in decoded form. Where the address has no ?,
    // that part is the whole address.
    const std::string recipients = percentDecodedLower(url.substr(0, question));
    const size_t hidden = recipients.find('?');
    return hidden == std::string::npos ? std::nullopt
                                       : firstFieldWhere(std::string_view(recipients).substr(hidden + 1), picks);
}

bool holdsLineBreak(std::string_view text)
{
    return percentDecodedLower(text).find_first_of("\r\n") != std::string::npos;
}

// Reads at most one byte more than the limit, so that a larger file is seen without reading it all.
std::optional<std::string> readAtMost(std::istream& in, std::uintmax_t limit)
{
    std::string bytes(static_cast<size_t>(limit) + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the usual case; only the
    // bad bit means that reading broke. The resize then cuts off the unused zero bytes.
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
    // The comparison is exact, so the scheme must come in lower case, as schemeOf gives it.
    constexpr std::array<std::string_view, 4> kOpenable { "http", "https", "ftp", "mailto" };
    return std::find(kOpenable.begin(), kOpenable.end(), scheme) != kOpenable.end();
}

std::optional<std::string> foreignMailField(std::string_view url)
{
    if (schemeOf(url) != "mailto")
        return std::nullopt;
    return firstMailFieldWhere(url, [](std::string_view name, auto) { return !carriesMessage(name); });
}

std::optional<std::string> brokenMailHeader(std::string_view url)
{
    if (schemeOf(url) != "mailto")
        return std::nullopt;
    // The recipients before the query are the message's To: header.
    if (holdsLineBreak(url.substr(0, url.find('?'))))
        return std::string("to");
    // body is the one field that may break its line.
    return firstMailFieldWhere(url, [](std::string_view name, std::optional<std::string_view> value) {
        // A field without = has no value that could break a line. The name is decoded before it is
        // compared, so "%62ody" counts as body, while "subject=a%0Ab" is picked.
        return value && percentDecodedLower(name) != "body" && holdsLineBreak(*value);
    });
}

std::optional<std::string> urlOfBytes(const std::string& bytes)
{
    std::istringstream text(bytes);
    return shortcutUrl(text);
}

StandingShortcut shortcutStandingAt(const std::string& path)
{
    std::optional<std::string> bytes;
    const FileAtPath read
        = readRegularFileAt(path, [&](std::istream& in) { bytes = readAtMost(in, kMaxShortcutFileSize); });
    if (read == FileAtPath::Missing)
        return { false, std::nullopt };
    // Doubt about the content still answers that something exists, so replacesAnotherLink counts
    // it as another link. A size over the limit is exactly one byte over, as readAtMost stops
    // there.
    if (read != FileAtPath::Read || !bytes || bytes->size() > kMaxShortcutFileSize)
        return { true, std::nullopt };
    return { true, urlOfBytes(*bytes) };
}

ShortcutAddress readShortcutFile(const std::string& path)
{
    std::optional<std::string> bytes;
    if (!readRegularFile(path, [&](std::istream& in) { bytes = readAtMost(in, kMaxShortcutFileSize); }) || !bytes)
        return { ShortcutVerdict::Unreadable, {}, {}, {} };
    if (bytes->size() > kMaxShortcutFileSize)
        return { ShortcutVerdict::TooLarge, {}, {}, {} };

    const std::optional<std::string> url = urlOfBytes(*bytes);
    if (!url || url->empty())
        return { ShortcutVerdict::NoAddress, {}, {}, {} };
    std::string scheme = schemeOf(*url);
    // "example.com/a" has no colon and so an empty scheme, and "localhost:80" has the scheme
    // "localhost"; both end here.
    if (!isOpenableScheme(scheme))
        return { ShortcutVerdict::RefusedScheme, *url, std::move(scheme), {} };
    if (std::optional<std::string> field = foreignMailField(*url))
        return { ShortcutVerdict::RefusedMailField, *url, std::move(scheme), std::move(*field) };
    // By now each field name is known to carry a message, so only line breaks are left to look
    // for.
    if (std::optional<std::string> field = brokenMailHeader(*url))
        return { ShortcutVerdict::RefusedMailLineBreak, *url, std::move(scheme), std::move(*field) };
    return { ShortcutVerdict::Open, *url, std::move(scheme), {} };
}

} // namespace linkstow
