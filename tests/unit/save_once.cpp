// One save of a shortcut, for tests that watch or kill it from outside:
// save_once [--named] [--trash DATA_HOME] PATH. Around the save it calls getppid(), which nothing
// else here calls, to mark where the save's own system calls begin and end. --named refuses
// unnamed files, as some file systems do. --trash saves as the window's Quick Save does, a link
// of another address at PATH going to the freedesktop trash in DATA_HOME.
#include "storage/file_output_posix.h"
#include "storage/freedesktop_trash_posix.h"
#include "storage/shortcut_file.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/stand_in_view.h"
#include "window/window_behaviour.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace linkstow;

constexpr LocalTime kSaveTime { 1998, 3, 7, 15, 7, 9, 0 };
constexpr std::string_view kUrl = "https://new.example/";

int openRefusingUnnamed(const char* path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}

const PosixCalls& namedCalls()
{
    static PosixCalls calls = [] {
        PosixCalls named = systemPosixCalls();
        named.open = openRefusingUnnamed;
        return named;
    }();
    return calls;
}

bool saveAlone(const PosixCalls& calls, const std::string& path)
{
    PosixFileOutput file(calls);
    FixedClock clock(kSaveTime);
    getppid();
    const bool saved = writeShortcutFile(file, path, kQuickSaveHeader, kUrl, clock, LocaleValues {});
    getppid();
    return saved;
}

// Quick Save of the window, into the folder of `path`, under its name.
bool quickSaveOfTheWindow(const PosixCalls& calls, const std::string& dataHome, const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".url").size());
    const std::string settings = dataHome + "/linkstow.ini";
    std::ofstream(settings) << "[OPTIONS]\nDefaultFolder=" << path.substr(0, slash) << "\n";
    StandInView view;
    WindowSeams seams;
    seams.clipboard = std::make_unique<FakeClipboard>();
    seams.clock = std::make_unique<FixedClock>(kSaveTime);
    seams.localeValues = [] { return LocaleValues {}; };
    seams.makeFile = [&calls] { return std::make_unique<PosixFileOutput>(calls); };
    seams.settingsFile = [settings] { return settings; };
    seams.moveToTrash = [dataHome](const std::string& trashed, std::string& reason) {
        FixedClock clock(kSaveTime);
        return FreedesktopTrash({ dataHome, ::getuid() }, clock).take(trashed, reason);
    };
    seams.homeFolder = [] { return std::string(); };
    WindowBehaviour window(view, std::move(seams));
    window.FormActivate();
    view.urlBox = std::string(kUrl);
    view.nameBox = name;
    getppid();
    window.ButtonSaveClick();
    getppid();
    return view.boxes.empty();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const bool named = !args.empty() && args.front() == "--named";
    if (named)
        args.erase(args.begin());
    std::string dataHome;
    if (args.size() == 3 && args.front() == "--trash") {
        dataHome = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 1)
        return 2;
    const PosixCalls& calls = named ? namedCalls() : systemPosixCalls();
    const std::string path(args.front());
    const bool saved = dataHome.empty() ? saveAlone(calls, path) : quickSaveOfTheWindow(calls, dataHome, path);
    return saved ? 0 : 1;
}
