#include "folder.h"

namespace linkstow {

std::string normalizeFolder(std::string text)
{
    const bool dropsBackslash = text.size() > 1 && text.back() == '\\' && text[text.size() - 2] != ':';
    if (dropsBackslash)
        text.pop_back();
    return text;
}

std::string quickSavePath(const std::string& folder, const std::string& name) { return folder + '\\' + name + ".url"; }

} // namespace linkstow
