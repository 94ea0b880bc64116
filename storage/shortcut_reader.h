#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

// A shortcut file is three short lines; anything much larger is not one.
inline constexpr std::uintmax_t kMaxShortcutFileSize = std::uintmax_t { 1024 } * 1024;

// The URL= value of the [InternetShortcut] section, read by the same rules as the settings file,
// so files of other programs are read too (CR LF, a byte order mark, other sections and keys).
std::optional<std::string> shortcutUrl(std::istream& in);

// The scheme of an address: the letters, digits, '+', '-' and '.' before its first ':', starting
// with a letter, in lower case; empty when the address has none.
std::string schemeOf(std::string_view url);

// Only addresses that a browser or mail program opens as a page or a message are opened;
// others (file:, javascript:, data:, smb:, a custom handler's) could run or expose something.
bool isOpenableScheme(std::string_view scheme);

// The first field of a mailto: address that does not carry a message, its name as the address
// writes it; nothing when there is none, or for any other scheme. Only the fields of RFC 6068 that
// make up a message are handed on (to, cc, bcc, subject, body, in-reply-to): mail programs know
// others, some of which attach or insert local files, each under a name of its own. A name is
// compared after percent-decoding and without regard to case; fields are split at & and ;, and a
// field without = is all name.
std::optional<std::string> foreignMailField(std::string_view url);
// The fields of a mailto: address that are handed on.
inline constexpr std::array<std::string_view, 6> kMessageFields { "to", "cc", "bcc", "subject", "body", "in-reply-to" };

// The first header field of a mailto: address (the recipients before the query count as to)
// whose percent-decoded value holds a CR or an LF, its name as the address writes it; nothing
// when there is none, or for any other scheme. Only body may break its lines (RFC 6068, section 5):
// a line break in a header lets a mail program that builds the message naively add headers.
std::optional<std::string> brokenMailHeader(std::string_view url);

enum class ShortcutVerdict
{
    Open, // url is the address to open
    Unreadable, // the file cannot be read, or is not a regular file
    TooLarge, // larger than kMaxShortcutFileSize
    NoAddress, // no URL= in [InternetShortcut], or an empty one
    RefusedScheme, // scheme holds the refused scheme, empty when there is none
    RefusedMailField, // field holds a mailto: field other than those that carry a message
    RefusedMailLineBreak, // field holds the mailto: header field whose value breaks its line
};

struct ShortcutAddress
{
    ShortcutVerdict verdict;
    std::string url;
    std::string scheme;
    std::string field;
};

// Reads one shortcut file and decides whether its address may be opened.
ShortcutAddress readShortcutFile(const std::string& path);

// The URL= value of a shortcut's text, by the rules of shortcutUrl.
std::optional<std::string> urlOfBytes(const std::string& bytes);

// What stands at a path that a save is about to replace: whether anything does, and the address
// of the shortcut there. No address when it is not a regular file (a link is never followed),
// cannot be read, is larger than kMaxShortcutFileSize or holds no URL=. The file is opened once.
struct StandingShortcut
{
    bool exists;
    std::optional<std::string> url;
};
StandingShortcut shortcutStandingAt(const std::string& path);

} // namespace linkstow
