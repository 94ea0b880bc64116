#include "win32/trash_win32.h"

#include "text/unicode_text.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace linkstow {

bool moveToRecycleBin(const std::string& path, std::string& reason)
{
    // On a drive without a Recycle Bin (a network share, some removable drives) the shell deletes
    // the file for good and reports success: the link would be lost.
    const std::wstring widePath = unicode::toUtf16<wchar_t>(path);
    SHQUERYRBINFO bin {};
    bin.cbSize = sizeof bin;
    if (FAILED(SHQueryRecycleBinW(widePath.c_str(), &bin))) {
        reason = "the drive has no Recycle Bin";
        return false;
    }
    // The shell takes a list of names, each ended by a NUL and the list by one more.
    std::wstring names = widePath;
    names.append(2, L'\0');
    SHFILEOPSTRUCTW operation {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = names.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const int result = SHFileOperationW(&operation);
    if (result == 0 && !operation.fAnyOperationsAborted)
        return true;
    reason = operation.fAnyOperationsAborted ? "the Recycle Bin gave up"
                                             : "the Recycle Bin refused it (code " + std::to_string(result) + ")";
    return false;
}

} // namespace linkstow
