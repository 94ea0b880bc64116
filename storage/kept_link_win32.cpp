/*
 * Renames a link to the first free marked name in its folder, going on to the next number only
 * while Windows answers that the name is taken; another error ends the search at once.
 */
#include "storage/kept_link.h"
#include "text/unicode_text.h"

#include <windows.h>

namespace linkstow {

namespace {

constexpr int kMostKeptOfOneName = 100;

bool nameIsTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

} // namespace

// Windows moves the file: the save's new file takes the name right after.
std::optional<std::string> keepBeside(const std::string& path, std::string& reason)
{
    const std::wstring from = unicode::toUtf16<wchar_t>(path);
    for (int n = 1; n <= kMostKeptOfOneName; ++n) {
        std::string kept = keptBesideName(path, n);
        // Without MOVEFILE_REPLACE_EXISTING the move fails on a taken name and leaves the file
        // there untouched.
        if (MoveFileExW(from.c_str(), unicode::toUtf16<wchar_t>(kept).c_str(), MOVEFILE_WRITE_THROUGH))
            return kept;
        const DWORD error = GetLastError();
        if (!nameIsTaken(error)) {
            reason = "Windows refused to move it (error " + std::to_string(error) + ")";
            return std::nullopt;
        }
    }
    reason = "every name beside it is taken";
    return std::nullopt;
}

} // namespace linkstow
