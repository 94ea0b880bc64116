/*
 * Cuts and joins paths with '\' as the separator. Text is UTF-8 and becomes UTF-16 only for the
 * system calls. pathOfTypedName tests for a whole path before a single leading '\', because
 * \\server begins with one too and would otherwise get the folder's drive put before it.
 */
#include "storage/folder.h"
#include "storage/windows_names.h"
#include "text/ascii.h"
#include "text/unicode_text.h"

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
    // Without a buffer the call returns the size needed, the NUL included.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    // On success the length leaves out the NUL, so it is below size; a larger one means the path
    // no longer fits, as when the working folder changed between the calls.
    if (length == 0 || length >= size)
        return path;
    full.resize(length);
    return unicode::toUtf8(std::wstring_view(full));
}

namespace {

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// C:\ or \\server: a path of its own, not a name in a folder.
bool isWholePath(std::string_view typed)
{
    return typed.starts_with("\\\\") || (typed.size() >= 3 && isDriveLetter(typed[0]) && typed.substr(1, 2) == ":\\");
}

} // namespace

std::string pathOfTypedName(const std::string& folder, const std::string& typed, const std::string&)
{
    if (isWholePath(typed))
        return typed;
    // In C:\links, \a.url gives C:\a.url.
    if (typed.starts_with('\\'))
        return folder.substr(0, folder.size() >= 2 && folder[1] == ':' ? 2 : 0) + typed;
    if (folder.empty() || folder.ends_with('\\'))
        return folder + typed;
    return folder + '\\' + typed;
}

// A '\' leads into a subfolder.
bool isAllowedTypedName(const std::string& name) { return !holdsForbiddenCharacter(name, "\\"); }

bool isNameWithinFolder(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

bool somethingStandsAt(const std::string& path)
{
    return GetFileAttributesW(unicode::toUtf16<wchar_t>(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace linkstow
