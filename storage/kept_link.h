#pragma once

#include <optional>
#include <string>

namespace linkstow {

// The file name with a mark before its extension: "Read more.url" and "replaced 2" give
// "Read more (replaced 2).url"; a name without an extension takes the mark at its end.
std::string markedName(const std::string& fileName, const std::string& mark);

// Where the n-th link kept beside `path` goes (n from 1): "NAME (replaced).url", then
// "NAME (replaced 2).url" and so on, in the same folder.
std::string keptBesideName(const std::string& path, int n);

// Keeps the file at `path` in its folder under the first free keptBesideName, never taking the
// place of anything there, and answers that name. Where the file system allows, the file also
// keeps `path` as a second name (a save's new file takes that name next, so that the name is never
// empty); else it is moved. Nothing, with the system's words in `reason`, where no such name
// could be taken. Defined in kept_link_<platform>.cpp.
std::optional<std::string> keepBeside(const std::string& path, std::string& reason);

} // namespace linkstow
