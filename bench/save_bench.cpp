// Times one save of a shortcut through the system's file output, in a folder on the disk of the
// build: with an unnamed new file (O_TMPFILE), with a new file named from the start (as where the
// file system refuses unnamed ones), and named without the folder's flush (how saves were made
// before the rename was flushed too).
#include "storage/file_output_posix.h"

#include <benchmark/benchmark.h>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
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

void BM_SaveUnnamed(benchmark::State& state) { save(state, linkstow::systemPosixCalls()); }
void BM_SaveNamed(benchmark::State& state) { save(state, namedCalls(true)); }
void BM_SaveNamedWithoutFolderFlush(benchmark::State& state) { save(state, namedCalls(false)); }

BENCHMARK(BM_SaveUnnamed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveNamed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveNamedWithoutFolderFlush)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
