// A name in a Linux folder holds at most 255 bytes (NAME_MAX of the usual file systems).
#include "storage/saves.h"
#include "text/character_cut.h"

namespace linkstow {

namespace {

constexpr std::string_view kExtension = ".url";
constexpr size_t kLongestName = 255;

} // namespace

// The folder does not count: a path may be much longer than its last name.
std::string saveInPresetName(const std::string& nameBox, const std::string& /*initialFolder*/)
{
    return std::string(cutToCharacterBoundary(nameBox, kLongestName - kExtension.size())) + std::string(kExtension);
}

} // namespace linkstow
