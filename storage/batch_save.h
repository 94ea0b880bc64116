#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

class Clock;
class FileOutput;
struct LocaleValues;

// The name a batch saves an address under when its own name is empty or only blanks: the address's
// host, without a user part or a port; empty when it has none.
std::string hostOf(std::string_view url);

// Saves many addresses into one folder as Quick Save writes one (the same bytes, the same safe
// save, the same refusals), except that a batch never takes the place of a link: a NAME.url that
// holds the same address is left as it is, and one that holds another address, or anything else
// that stands there, passes the address on to "NAME (2).url", "NAME (3).url" and so on; a file
// at a name is read for its address only up to the window's limit of a shortcut's size. A new
// file takes its name only where nothing stands there at that moment, so batches and other
// programs writing into the folder at the same time never replace each other's links. A name
// that would lead out of the folder is refused.
class BatchSave
{
public:
    enum class Outcome
    {
        Written, // or, in a dry run, would be
        AlreadyThere,
        Failed,
    };

    struct Result
    {
        Outcome outcome;
        std::string path; // the shortcut's, or the one that failed
        std::string reason; // why it failed
    };

    struct Tools
    {
        Clock& clock;
        const LocaleValues& locale;
        std::function<std::unique_ptr<FileOutput>()> makeFile;
    };

    // A dry run writes nothing and tells what a real one would do.
    BatchSave(std::string folder, Tools tools, bool dryRun);

    Result save(const std::string& url, const std::string& name);

private:
    enum class Place
    {
        Free,
        SameAddress,
        Taken,
    };

    Place placeOf(const std::string& path, const std::string& url) const;
    // Nothing where something took the name first.
    std::optional<Result> write(const std::string& path, const std::string& url);

    std::string m_folder;
    Tools m_tools;
    bool m_dryRun;
    std::map<std::string, std::string> m_savedNow; // path and address of each shortcut of this batch
};

} // namespace linkstow
