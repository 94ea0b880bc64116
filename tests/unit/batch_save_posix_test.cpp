/*
 * Saves links through BatchSave into a real folder below a temporary root and compares the
 * outcome, the path and the folder's content with what is expected. The collision tests go from
 * files put there beforehand, through one batch, to a map of the folder's entries, which also
 * shows stray files. A full disk, a race for a name and a file system without unnamed files are
 * brought about by changed copies of the system's call table, handed to PosixFileOutput. Further
 * tests run batches in parallel threads and check hostOf on its own.
 */
#include "storage/batch_save.h"
#include "storage/file_output_posix.h"
#include "storage/folder.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/test_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace linkstow {
namespace {

namespace fs = std::filesystem;
using Outcome = BatchSave::Outcome;

// shortcut() spells this same moment out as text, so the two have to change together.
constexpr LocalTime kTime { 1998, 3, 7, 15, 7, 9, 0 };

std::string shortcut(const std::string& url)
{
    return ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=" + url + "\r\n";
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of a folder with what it holds: a file's bytes, "<folder>" or "-> TARGET" for a link.
std::map<std::string, std::string> entriesOf(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Links are asked about first: is_directory() follows a link, and one to a folder would
        // pass for the folder itself.
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            entries[name] = "<folder>";
        else
            entries[name] = contents(entry.path());
    }
    return entries;
}

class BatchSaveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = testFolder("batch");
        fs::remove_all(m_root);
        // The batch saves one level below the root, so that a name such as ../escape lands where a
        // test can still see it.
        fs::create_directories(m_root / "links");
    }
    void TearDown() override
    {
        std::error_code ignored;
        // One test takes write permission from the folder; without it an ordinary user could not
        // remove the entries inside.
        fs::permissions(m_root / "links", fs::perms::owner_all, ignored);
        fs::remove_all(m_root, ignored);
    }

    BatchSave batch(bool dryRun = false, const PosixCalls& calls = systemPosixCalls())
    {
        // The lambda keeps a reference to the call table and uses it whenever a file is made, so
        // the table must outlive the batch; the tests that change calls keep theirs in statics.
        return BatchSave(folder(), { m_clock, m_locale, [&calls] { return std::make_unique<PosixFileOutput>(calls); } },
                         dryRun);
    }
    std::string folder() const { return (m_root / "links").string(); }
    std::string at(const std::string& name) const { return folder() + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_root / "links" / name, std::ios::binary) << bytes;
    }

    fs::path m_root;
    FixedClock m_clock { kTime };
    LocaleValues m_locale;
};

struct Save
{
    std::string url;
    std::string name;
    Outcome outcome;
    std::string file; // the shortcut's name in the folder
};

struct CollisionCase
{
    const char* name;
    std::map<std::string, std::string> before; // files in the folder before the batch
    std::vector<Save> saves;
    std::map<std::string, std::string> after; // the folder after it
};

// GoogleTest prints a failing parameter through this, which gives the case's name instead of its
// bytes.
void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.name; }

class BatchSaveCollisions : public BatchSaveTest, public testing::WithParamInterface<CollisionCase>
{};

TEST_P(BatchSaveCollisions, NeverTakesThePlaceOfALink)
{
    const CollisionCase& c = GetParam();
    for (const auto& [name, bytes] : c.before)
        put(name, bytes);
    // One batch takes all the saves of a case, so a later save meets the files that earlier ones
    // made.
    BatchSave save = batch();
    for (const Save& s : c.saves) {
        const BatchSave::Result result = save.save(s.url, s.name);
        EXPECT_EQ(result.outcome, s.outcome) << s.url << " " << result.reason;
        EXPECT_EQ(result.path, at(s.file));
    }
    EXPECT_EQ(entriesOf(m_root / "links"), c.after);
}

// A name in use is passed over unless its file holds the same address. With a, a (2) and a (3)
// present and x/1 in the third, saving x/1 stops there as AlreadyThere, while x/2 goes past all
// three to a (4). The comparison is on the address as written, where a line feed stands as %0A. A
// name of blanks counts as none and gives way to the host.
INSTANTIATE_TEST_SUITE_P(
    Folder, BatchSaveCollisions,
    testing::Values(CollisionCase { "SameAddressIsLeftAsItIs",
                                    { { "a.url", "[InternetShortcut]\nURL=http://x/1\n" } },
                                    { { "http://x/1", "a", Outcome::AlreadyThere, "a.url" } },
                                    { { "a.url", "[InternetShortcut]\nURL=http://x/1\n" } } },
                    CollisionCase {
                        "OtherAddressGetsTheNextNumber",
                        { { "a.url", shortcut("http://other/") } },
                        { { "http://x/1", "a", Outcome::Written, "a (2).url" } },
                        { { "a.url", shortcut("http://other/") }, { "a (2).url", shortcut("http://x/1") } } },
                    CollisionCase { "NumberedNamesAreLookedAtToo",
                                    { { "a.url", shortcut("http://other/") },
                                      { "a (2).url", shortcut("http://third/") },
                                      { "a (3).url", shortcut("http://x/1") } },
                                    { { "http://x/1", "a", Outcome::AlreadyThere, "a (3).url" },
                                      { "http://x/2", "a", Outcome::Written, "a (4).url" } },
                                    { { "a.url", shortcut("http://other/") },
                                      { "a (2).url", shortcut("http://third/") },
                                      { "a (3).url", shortcut("http://x/1") },
                                      { "a (4).url", shortcut("http://x/2") } } },
                    CollisionCase { "SameNameTwiceInOneRun",
                                    {},
                                    { { "http://x/1", "a", Outcome::Written, "a.url" },
                                      { "http://x/2", "a", Outcome::Written, "a (2).url" },
                                      { "http://x/1", "a", Outcome::AlreadyThere, "a.url" } },
                                    { { "a.url", shortcut("http://x/1") }, { "a (2).url", shortcut("http://x/2") } } },
                    CollisionCase { "WhatIsNoShortcutIsKept",
                                    { { "a.url", "not a shortcut" }, { "b.url", "" } },
                                    { { "http://x/1", "a", Outcome::Written, "a (2).url" },
                                      { "http://x/2", "b", Outcome::Written, "b (2).url" } },
                                    { { "a.url", "not a shortcut" },
                                      { "b.url", "" },
                                      { "a (2).url", shortcut("http://x/1") },
                                      { "b (2).url", shortcut("http://x/2") } } },
                    CollisionCase { "TheWrittenAddressMatchesAsWritten",
                                    { { "a.url", shortcut("http://x/a%0Ab") } },
                                    { { "http://x/a\nb", "a", Outcome::AlreadyThere, "a.url" } },
                                    { { "a.url", shortcut("http://x/a%0Ab") } } },
                    CollisionCase { "ABlankNameTakesTheHost",
                                    {},
                                    { { "http://user@example.org:8080/x", "", Outcome::Written, "example.org.url" },
                                      { "https://example.org/y", "   ", Outcome::Written, "example.org (2).url" },
                                      { "www.example.com/z", "", Outcome::Written, "www.example.com.url" } },
                                    { { "example.org.url", shortcut("http://user@example.org:8080/x") },
                                      { "example.org (2).url", shortcut("https://example.org/y") },
                                      { "www.example.com.url", shortcut("www.example.com/z") } } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BatchSaveTest, AFolderOrALinkAtTheNameIsPassedOver)
{
    fs::create_directory(m_root / "links" / "a.url");
    // The link's target does not exist, so a writer that followed the link would create
    // nowhere.url outside the folder.
    fs::create_symlink(m_root / "nowhere.url", m_root / "links" / "b.url");
    BatchSave save = batch();
    EXPECT_EQ(save.save("http://x/1", "a").path, at("a (2).url"));
    EXPECT_EQ(save.save("http://x/2", "b").path, at("b (2).url"));
    EXPECT_FALSE(fs::exists(m_root / "nowhere.url"));
    EXPECT_EQ(entriesOf(m_root / "links"),
              (std::map<std::string, std::string> { { "a.url", "<folder>" },
                                                    { "b.url", "-> " + (m_root / "nowhere.url").string() },
                                                    { "a (2).url", shortcut("http://x/1") },
                                                    { "b (2).url", shortcut("http://x/2") } }));
}

struct RefusedName
{
    const char* name;
    std::string url;
    std::string reason;
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.name; }

class BatchSaveRefusals : public BatchSaveTest, public testing::WithParamInterface<RefusedName>
{};

TEST_P(BatchSaveRefusals, WritesNothingAnywhereAndSaysWhy)
{
    const BatchSave::Result result = batch().save(GetParam().url, GetParam().name);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, GetParam().reason);
    EXPECT_EQ(entriesOf(m_root), (std::map<std::string, std::string> { { "links", "<folder>" } }));
}

// The index names each case, since a GoogleTest name may not be empty or hold slashes or line
// breaks, as some of these names do.
INSTANTIATE_TEST_SUITE_P(
    Names, BatchSaveRefusals,
    testing::Values(RefusedName { "../escape", "http://x/", "the name would lead out of the folder" },
                    RefusedName { "/tmp/absolute", "http://x/", "the name would lead out of the folder" },
                    RefusedName { "a/b", "http://x/", "the name would lead out of the folder" },
                    RefusedName { "", "://", "the address has no host to name it by" },
                    RefusedName { "a\r\nb", "http://x/", "Invalid argument" }),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(BatchSaveTest, EachFailureOfTheSystemIsNamed)
{
    {
        BatchSave missing(folder() + "/missing",
                          { m_clock, m_locale, [] { return std::make_unique<PosixFileOutput>(); } }, false);
        const BatchSave::Result result = missing.save("http://x/1", "a");
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, "No such file or directory");
    }
    // Mode 0555 lets the folder be listed and entered but no entry be made.
    fs::permissions(m_root / "links", fs::perms(0555));
    {
        // Root passes over permission bits, so the save has to run as another user; the guard ends
        // with this block, before the owner's permissions are set again.
        OrdinaryUser user;
        const BatchSave::Result result = batch().save("http://x/1", "a");
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, "Permission denied");
    }
    fs::permissions(m_root / "links", fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(m_root / "links"));
}

TEST_F(BatchSaveTest, AFullDiskKeepsWhatWasThereAndLeavesNothingHalfWritten)
{
    // A copy, so that the other tests keep the real write; static, because the batch refers to it.
    static PosixCalls full = systemPosixCalls();
    full.write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    put("a.url", shortcut("http://other/"));
    BatchSave save = batch(false, full);
    const BatchSave::Result result = save.save("http://x/1", "a");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // The path is that of the name being tried, even though nothing was placed there: a.url holds
    // another address, so the batch had moved on to a (2).
    EXPECT_EQ(result.path, at("a (2).url"));
    EXPECT_EQ(result.reason, "No space left on device");
    EXPECT_EQ(entriesOf(m_root / "links"),
              (std::map<std::string, std::string> { { "a.url", shortcut("http://other/") } }));
}

TEST_F(BatchSaveTest, ADryRunWritesNothingAndTellsTheSameNames)
{
    put("a.url", shortcut("http://other/"));
    BatchSave save = batch(true);
    EXPECT_EQ(save.save("http://x/1", "a").path, at("a (2).url"));
    // Nothing was written under a (2), yet the second save gets a (3): the batch itself has to
    // remember the names it gave out. The outcome still reads Written.
    const BatchSave::Result second = save.save("http://x/2", "a");
    EXPECT_EQ(second.outcome, Outcome::Written);
    EXPECT_EQ(second.path, at("a (3).url"));
    EXPECT_EQ(save.save("http://other/", "a").outcome, Outcome::AlreadyThere);
    EXPECT_EQ(entriesOf(m_root / "links"),
              (std::map<std::string, std::string> { { "a.url", shortcut("http://other/") } }));
}

// Another program takes the name while the batch writes: its link is never replaced. One of the
// same address counts as already there, one of another passes the address on.
std::function<void()> g_whileFlushing;

// The replaced fsync captures nothing, so a test hands it the action through the global, set just
// before the save that is to be raced.
const PosixCalls& racedCalls()
{
    static PosixCalls calls = [] {
        PosixCalls raced = systemPosixCalls();
        raced.fsync = [](int fd) {
            if (g_whileFlushing)
                std::exchange(g_whileFlushing, nullptr)();
            return ::fsync(fd);
        };
        return raced;
    }();
    return calls;
}

TEST_F(BatchSaveTest, ANameTakenWhileTheBatchWritesIsNeverReplaced)
{
    BatchSave save = batch(false, racedCalls());
    // a.url is free when the save starts and taken by the time the batch places its file; the
    // other address sends the link on to a (2).
    g_whileFlushing = [this] { put("a.url", shortcut("http://other/")); };
    const BatchSave::Result passedOn = save.save("http://x/1", "a");
    EXPECT_EQ(passedOn.outcome, Outcome::Written);
    EXPECT_EQ(passedOn.path, at("a (2).url"));
    // Here the file that gets in holds the very address being saved, so the batch gives up its own
    // copy and reports b.url as already there.
    g_whileFlushing = [this] { put("b.url", shortcut("http://x/2")); };
    const BatchSave::Result there = save.save("http://x/2", "b");
    EXPECT_EQ(there.outcome, Outcome::AlreadyThere);
    EXPECT_EQ(there.path, at("b.url"));
    EXPECT_EQ(entriesOf(m_root / "links"),
              (std::map<std::string, std::string> { { "a.url", shortcut("http://other/") },
                                                    { "a (2).url", shortcut("http://x/1") },
                                                    { "b.url", shortcut("http://x/2") } }));
}

// The system's calls on a file system without unnamed files.
const PosixCalls& namedCalls()
{
    static PosixCalls calls = [] {
        PosixCalls named = systemPosixCalls();
        named.open = [](const char* path, int flags, mode_t mode) {
            // On Linux O_TMPFILE contains the bits of O_DIRECTORY, so the whole mask is compared;
            // a plain test for a nonzero result would also refuse the opening of a folder.
            // EOPNOTSUPP is the error open gives where unnamed files are not supported.
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return ::open(path, flags, mode);
        };
        return named;
    }();
    return calls;
}

struct Batches
{
    int count;
    bool named; // new files with a name of their own from the start
};

void PrintTo(const Batches& b, std::ostream* os) { *os << b.count << (b.named ? " named" : " unnamed"); }

// Batches side by side into one folder, each with the same names and addresses of its own.
class BatchesAtOnce : public BatchSaveTest, public testing::WithParamInterface<Batches>
{};

// Each thread has a BatchSave of its own, so the batches compete only in the folder. Ten names
// serve 150 addresses: with 8 batches that makes 1200 links, 120 for each name, and every one has
// to find a free number.
TEST_P(BatchesAtOnce, KeepEveryLink)
{
    constexpr int kLinksEach = 150;
    const int batches = GetParam().count;
    const PosixCalls& calls = GetParam().named ? namedCalls() : systemPosixCalls();
    std::vector<std::thread> running;
    // One slot per thread, sized before the first starts: no two threads write the same element,
    // so no lock is needed, and the check comes after the joins.
    std::vector<int> failed(static_cast<size_t>(batches), 0);
    for (int b = 0; b < batches; ++b) {
        // b is copied because the loop goes on to change it; what is captured by reference lives
        // past the joins.
        running.emplace_back([&, b] {
            BatchSave save = batch(false, calls);
            for (int i = 0; i < kLinksEach; ++i) {
                const std::string url = "http://batch" + std::to_string(b) + "/" + std::to_string(i);
                if (save.save(url, "news " + std::to_string(i % 10)).outcome != Outcome::Written)
                    ++failed[static_cast<size_t>(b)];
            }
        });
    }
    for (std::thread& batchRunning : running)
        batchRunning.join();
    EXPECT_EQ(failed, std::vector<int>(static_cast<size_t>(batches), 0));
    std::set<std::string> saved;
    // The fixed clock gives all files the same time, so their bytes differ only by address. As
    // many different contents as saves means that no link was lost; as many entries means that no
    // leftover files remain either.
    for (const auto& [name, bytes] : entriesOf(m_root / "links"))
        saved.insert(bytes);
    EXPECT_EQ(saved.size(), static_cast<size_t>(batches * kLinksEach));
    EXPECT_EQ(entriesOf(m_root / "links").size(), static_cast<size_t>(batches * kLinksEach));
}

INSTANTIATE_TEST_SUITE_P(Batches, BatchesAtOnce,
                         testing::Values(Batches { 2, false }, Batches { 8, false }, Batches { 8, true }));

// A file at the name is read only as far as a shortcut may reach, however large it is.
TEST_F(BatchSaveTest, AHugeFileAtTheNameIsNoShortcut)
{
    put("a.url", "[InternetShortcut]\r\nURL=http://x/1\r\n");
    // The file still begins as a shortcut to the very address being saved, so a look at its
    // beginning alone would give AlreadyThere. The shift is done in 64 bits because 10 GiB does
    // not fit into 32.
    fs::resize_file(m_root / "links" / "a.url", 10ULL << 30U);
    const BatchSave::Result result = batch().save("http://x/1", "a");
    EXPECT_EQ(result.outcome, Outcome::Written);
    EXPECT_EQ(result.path, at("a (2).url"));
}

struct HostCase
{
    const char* url;
    const char* host;
};

class HostOf : public testing::TestWithParam<HostCase>
{};

TEST_P(HostOf, IsTheAuthorityWithoutUserAndPort) { EXPECT_EQ(hostOf(GetParam().url), GetParam().host); }

// The user part ends at '@', so the colon in me:pw is not taken for a port, and brackets keep the
// colons of an IPv6 host. Without "://" the text is read as if it began with the authority, so the
// part up to '@' goes there too. "://" alone gives an empty host, the case in which BatchSave
// refuses a link without a name.
INSTANTIATE_TEST_SUITE_P(Addresses, HostOf,
                         testing::Values(HostCase { "http://example.org/a", "example.org" },
                                         HostCase { "https://me:pw@example.org:443?q", "example.org" },
                                         HostCase { "ftp://[::1]:21/x", "[::1]" },
                                         HostCase { "http://example.org#top", "example.org" },
                                         HostCase { "www.example.com/path", "www.example.com" },
                                         HostCase { "e.g.", "e.g." },
                                         HostCase { "mailto:me@example.org", "example.org" }, HostCase { "://", "" }));

} // namespace
} // namespace linkstow
