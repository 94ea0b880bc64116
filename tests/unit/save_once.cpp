// One save of a shortcut, for tests that watch or kill it from outside: save_once [--named] PATH.
// Around the save it calls getppid(), which nothing else here calls, to mark where the save's own
// system calls begin and end. --named refuses unnamed files, as some file systems do.
#include "storage/file_output_posix.h"
#include "storage/shortcut_file.h"
#include "tests/support/fixed_clock.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

int openRefusingUnnamed(const char* path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}

const linkstow::PosixCalls& namedCalls()
{
    static linkstow::PosixCalls calls = [] {
        linkstow::PosixCalls named = linkstow::systemPosixCalls();
        named.open = openRefusingUnnamed;
        return named;
    }();
    return calls;
}

} // namespace

int main(int argc, char** argv)
{
    const bool named = argc == 3 && std::string_view(argv[1]) == "--named";
    if (argc != 2 && !named)
        return 2;
    linkstow::PosixFileOutput file(named ? namedCalls() : linkstow::systemPosixCalls());
    linkstow::FixedClock clock(linkstow::LocalTime { 1998, 3, 7, 15, 7, 9, 0 });
    getppid();
    const bool saved = linkstow::writeShortcutFile(file, argv[argc - 1], linkstow::kQuickSaveHeader,
                                                   "https://new.example/", clock, linkstow::LocaleValues {});
    getppid();
    return saved ? 0 : 1;
}
