/*
 * Saves addresses as shortcut files under names that are still free. save settles on a name, then
 * tries it with rising numbers: placeOf tells what stands at a path, and write creates the file
 * without replacing anything. Both share m_savedNow, the record of what this batch has written,
 * which lets a dry run number its names as a real run would.
 */
#include "storage/batch_save.h"

#include "storage/file_output.h"
#include "storage/folder.h"
#include "storage/saves.h"
#include "storage/shortcut_file.h"
#include "storage/shortcut_reader.h"

#include <algorithm>
#include <optional>

namespace linkstow {

namespace {

// Beyond this many shortcuts of one name, a batch gives up on the name.
constexpr int kMostOfOneName = 9999;

bool isBlankName(const std::string& name)
{
    // Also true for an empty name.
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

// The name for the n-th shortcut of the same name: NAME, then "NAME (2)" and so on.
std::string numbered(const std::string& name, int n) { return n == 1 ? name : name + " (" + std::to_string(n) + ")"; }

} // namespace

std::string hostOf(std::string_view url)
{
    const size_t scheme = url.find("://");
    std::string_view host = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#\\"));
    // The last @ counts, so one inside the user part does not end up in the host.
    const size_t user = host.rfind('@');
    if (user != std::string_view::npos)
        host.remove_prefix(user + 1);
    const size_t port = host.rfind(':');
    // A colon with a ] after it belongs to a bracketed IPv6 address: "[::1]" stays whole, and
    // "[::1]:80" loses only the port.
    if (port != std::string_view::npos && host.find(']', port) == std::string_view::npos)
        host = host.substr(0, port);
    return std::string(host);
}

BatchSave::BatchSave(std::string folder, Tools tools, bool dryRun)
    : m_folder(std::move(folder))
    , m_tools(std::move(tools))
    , m_dryRun(dryRun)
{}

BatchSave::Result BatchSave::save(const std::string& url, const std::string& name)
{
    // The checks below apply to a host used as a name just as to a given name.
    const std::string shortcutName = isBlankName(name) ? hostOf(url) : name;
    if (shortcutName.empty())
        return { Outcome::Failed, quickSavePath(m_folder, shortcutName), "the address has no host to name it by" };
    if (!isNameWithinFolder(shortcutName))
        return { Outcome::Failed, quickSavePath(m_folder, shortcutName), "the name would lead out of the folder" };
    if (!isAllowedTypedName(shortcutName))
        return { Outcome::Failed, quickSavePath(m_folder, shortcutName), "the system refuses the name" };
    // Ends at the first name that is written, fails for good or already holds the address; a name
    // taken by something else moves on to the next number.
    for (int n = 1; n <= kMostOfOneName; ++n) {
        const std::string path = quickSavePath(m_folder, numbered(shortcutName, n));
        Place place = placeOf(path, url);
        std::optional<Result> written;
        if (place == Place::Free) {
            written = write(path, url);
            // Another program took the name first: what it put there decides, as if it had been there.
            if (!written)
                place = placeOf(path, url);
        }
        if (written)
            return *written;
        if (place == Place::SameAddress)
            return { Outcome::AlreadyThere, path, {} };
    }
    return { Outcome::Failed, quickSavePath(m_folder, shortcutName), "every numbered name of it is taken" };
}

// A shortcut of this batch counts as written, in a dry run too.
BatchSave::Place BatchSave::placeOf(const std::string& path, const std::string& url) const
{
    // Asked before the disk, since in a dry run the earlier shortcuts of the batch exist only in
    // this map.
    const auto savedNow = m_savedNow.find(path);
    if (savedNow != m_savedNow.end())
        return savedNow->second == url ? Place::SameAddress : Place::Taken;
    const StandingShortcut standing = shortcutStandingAt(path);
    if (!standing.exists)
        return Place::Free;
    // A file without a readable address counts as taken, so it is never mistaken for the same
    // link.
    return standing.url && isAddressOf(*standing.url, url) ? Place::SameAddress : Place::Taken;
}

std::optional<BatchSave::Result> BatchSave::write(const std::string& path, const std::string& url)
{
    if (!m_dryRun) {
        const std::unique_ptr<FileOutput> file = m_tools.makeFile();
        // Has to be set before the write: something may have appeared at the path since placeOf
        // looked, and it must not be replaced.
        file->setNeverReplacing();
        if (!writeShortcutFile(*file, path, kQuickSaveHeader, url, m_tools.clock, m_tools.locale)) {
            // Only this failure lets save look again and go on to another number; any other ends
            // the save with its reason.
            if (file->failure() == SaveFailure::NameTaken)
                return std::nullopt;
            return Result { Outcome::Failed, path, failureReasonOf(*file) };
        }
    }
    // Reached only after a successful write or in a dry run, so failed paths are not recorded.
    m_savedNow.emplace(path, url);
    return Result { Outcome::Written, path, {} };
}

} // namespace linkstow
