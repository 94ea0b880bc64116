// Times one save of a shortcut through the system's file output, in a folder on the disk of the
// build: with an unnamed new file (O_TMPFILE), with a new file named from the start (as where the
// file system refuses unnamed ones), and named without the folder's flush (how saves were made
// before the rename was flushed too); a batch's save, which never replaces; and the step that puts
// a replaced link into the freedesktop trash.
#include "storage/file_output_posix.h"
#include "storage/freedesktop_trash_posix.h"
#include "tests/support/fixed_clock.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kShortcut = ";Saved by LinkStow on 3/7/98 3:07:09 pm\r\n[InternetShortcut]\r\nURL=http://a.b/\r\n";

bool isFolder(int fd)
{
    struct stat status
    {};
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

const linkstow::PosixCalls& namedCalls(bool flushFolder)
{
    static linkstow::PosixCalls named = [] {
        linkstow::PosixCalls calls = linkstow::systemPosixCalls();
        calls.open = [](const char* path, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return ::open(path, flags, mode);
        };
        return calls;
    }();
    static linkstow::PosixCalls unflushed = [] {
        linkstow::PosixCalls calls = named;
        calls.fsync = [](int fd) { return isFolder(fd) ? 0 : ::fsync(fd); };
        return calls;
    }();
    return flushFolder ? named : unflushed;
}

void save(benchmark::State& state, const linkstow::PosixCalls& calls)
{
    const fs::path folder = fs::current_path() / ("linkstow-save-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string target = (folder / "x.url").string();
    for (auto _ : state) {
        linkstow::PosixFileOutput file(calls);
        if (!file.create(target) || !file.write(kShortcut) || !file.close())
            state.SkipWithError("the save failed");
    }
    fs::remove_all(folder);
}

// Each save under a new name, as a batch writes them.
void BM_SaveNeverReplacing(benchmark::State& state)
{
    const fs::path folder = fs::current_path() / ("linkstow-save-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    int n = 0;
    for (auto _ : state) {
        linkstow::PosixFileOutput file;
        file.setNeverReplacing();
        if (!file.create((folder / (std::to_string(++n) + ".url")).string()) || !file.write(kShortcut) || !file.close())
            state.SkipWithError("the save failed");
    }
    fs::remove_all(folder);
}

// A link of the folder into a trash of the same file system, which holds no other of its name.
void BM_TrashALink(benchmark::State& state)
{
    const fs::path folder = fs::current_path() / ("linkstow-trash-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "links");
    const std::string link = (folder / "links" / "x.url").string();
    linkstow::FixedClock clock(linkstow::LocalTime { 1998, 3, 7, 15, 7, 9, 0 });
    linkstow::FreedesktopTrash trash({ (folder / "data").string(), getuid() }, clock);
    std::string reason;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(folder / "data" / "Trash" / "files" / "x.url");
        fs::remove(folder / "data" / "Trash" / "info" / "x.url.trashinfo");
        fs::remove(link);
        std::ofstream(link) << kShortcut;
        state.ResumeTiming();
        if (!trash.take(link, reason))
            state.SkipWithError(reason.c_str());
    }
    fs::remove_all(folder);
}

void BM_SaveUnnamed(benchmark::State& state) { save(state, linkstow::systemPosixCalls()); }
void BM_SaveNamed(benchmark::State& state) { save(state, namedCalls(true)); }
void BM_SaveNamedWithoutFolderFlush(benchmark::State& state) { save(state, namedCalls(false)); }

BENCHMARK(BM_SaveUnnamed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveNamed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveNamedWithoutFolderFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveNeverReplacing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrashALink)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
