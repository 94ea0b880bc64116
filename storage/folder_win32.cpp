#include "storage/folder.h"
#include "text/unicode_text.h"

#include <algorithm>
#include <string_view>
#include <windows.h>

namespace linkstow {

std::string normalizeFolder(std::string text)
{
    const bool dropsBackslash = text.size() > 1 && text.back() == '\\' && text[text.size() - 2] != ':';
    if (dropsBackslash)
        text.pop_back();
    return text;
}

std::string expandHomeFolder(const std::string& value, const std::string&) { return value; }

std::string homeFolderOfThisUser() { return {}; }

std::string quickSavePath(const std::string& folder, const std::string& name) { return folder + '\\' + name + ".url"; }

std::string fullPath(const std::string& path)
{
    const std::wstring wide = unicode::toUtf16<wchar_t>(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return unicode::toUtf8(std::wstring_view(full));
}

bool isAllowedTypedName(const std::string& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/|?*").find(c) != std::string_view::npos;
    });
}

bool isNameWithinFolder(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

bool somethingStandsAt(const std::string& path)
{
    return GetFileAttributesW(unicode::toUtf16<wchar_t>(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace linkstow
