#include "storage/folder.h"

namespace linkstow {

std::string normalizeFolder(std::string text)
{
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string quickSavePath(const std::string& folder, const std::string& name) { return folder + '/' + name + ".url"; }

bool isAllowedTypedName(const std::string&) { return true; }

} // namespace linkstow
