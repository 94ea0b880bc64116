#include "storage/kept_link.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace linkstow {

namespace {

// Beyond this many kept links of one name, the link is not kept beside it.
constexpr int kMostKeptOfOneName = 100;

// A second name, or where the file system has no hard links, a rename; neither takes a name
// that something holds.
bool takeName(const std::string& from, const std::string& to)
{
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace

std::optional<std::string> keepBeside(const std::string& path, std::string& reason)
{
    for (int n = 1; n <= kMostKeptOfOneName; ++n) {
        std::string kept = keptBesideName(path, n);
        if (takeName(path, kept))
            return kept;
        if (errno != EEXIST) {
            reason = std::generic_category().message(errno);
            return std::nullopt;
        }
    }
    reason = "every name beside it is taken";
    return std::nullopt;
}

} // namespace linkstow
