/*
 * Checks how a file is kept under a marked second name beside itself. keptBesideName only builds
 * the candidate for a given number from a path; keepBeside works on the disk and gives back the
 * name it took, or nothing and a reason.
 */
#include "storage/kept_link.h"
#include "tests/support/test_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace linkstow {
namespace {

namespace fs = std::filesystem;

TEST(KeptBesideName, MarksTheNameBeforeItsExtension)
{
    EXPECT_EQ(keptBesideName("/l/Read more.url", 1), "/l/Read more (replaced).url");
    EXPECT_EQ(keptBesideName("/l/Read more.url", 2), "/l/Read more (replaced 2).url");
    EXPECT_EQ(keptBesideName("a.b.url", 3), "a.b (replaced 3).url");
    // A leading dot starts no extension and the dot in the folder's name does not count, so the
    // mark goes to the end.
    EXPECT_EQ(keptBesideName("/l.d/.url", 1), "/l.d/.url (replaced)");
    EXPECT_EQ(keptBesideName("/l.d/notes", 1), "/l.d/notes (replaced)");
}

// The first free name is taken, never one that something holds; the link keeps its own name too.
TEST(KeepBeside, TakesTheFirstFreeNameAndNeverAnother)
{
    const fs::path folder = testFolder("kept-beside");
    // Leftovers of a run that broke off would push the expected number from 2 to 3.
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "x.url") << "old";
    std::ofstream(folder / "x (replaced).url") << "earlier";
    std::string reason;
    const std::optional<std::string> kept = keepBeside((folder / "x.url").string(), reason);
    ASSERT_TRUE(kept) << reason;
    EXPECT_EQ(*kept, (folder / "x (replaced 2).url").string());
    std::ifstream earlier(folder / "x (replaced).url");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
    std::ifstream old(*kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
    EXPECT_TRUE(fs::exists(folder / "x.url"));

    EXPECT_FALSE(keepBeside((folder / "missing.url").string(), reason));
    // The system's own text for a missing file.
    EXPECT_EQ(reason, "No such file or directory");
    fs::remove_all(folder);
}

} // namespace
} // namespace linkstow
