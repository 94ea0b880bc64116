#include "settings/settings_reader.h"
#include "settings/text_encoding.h"
#include "text/character_cut.h"
#include "text/ini_reader.h"
#include "text/regular_file.h"
#include "text/unicode_text.h"

#include <iterator>
#include <optional>
#include <sstream>
#include <windows.h>

namespace linkstow {

namespace {

// A file that is no Unicode text is in the ANSI code page, as the system's A functions read it.
std::string ansiToUtf8(std::string_view bytes)
{
    const int size = static_cast<int>(bytes.size());
    std::wstring units(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, units.data(), static_cast<int>(units.size()));
    return unicode::toUtf8(std::wstring_view(units));
}

} // namespace

// The INI rules are those of the system's private-profile reader (ini_reader.h answers as it
// does); the file may be in any encoding Notepad saves.
std::string SettingsReader::ReadText(const std::string& section, const std::string& key, const std::string& def) const
{
    constexpr size_t kLongestCharacter = 4;
    std::optional<std::string> value;
    readRegularFile(m_path, [&](std::istream& in) {
        std::istringstream text(textAsUtf8(std::string(std::istreambuf_iterator<char>(in), {}), ansiToUtf8));
        value = findIniValue(text, section, key, kMaxIniValueLength + kLongestCharacter);
    });
    return value ? std::string(cutToCharacterBoundary(*value, kMaxIniValueLength)) : def;
}

} // namespace linkstow
