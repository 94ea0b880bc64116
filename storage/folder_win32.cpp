#include "storage/folder.h"

#include <algorithm>
#include <string_view>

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

bool isAllowedTypedName(const std::string& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || std::string_view("<>:\"/|?*").find(c) != std::string_view::npos;
    });
}

} // namespace linkstow
