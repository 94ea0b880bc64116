/*
 * Opens the real error boxes and the real save dialog and checks what appears on the screen. Each
 * of these calls blocks until its window closes, so a thread timer started beforehand does the
 * work: its callback runs in the window's own message loop, looks at the window or types into it,
 * and posts the commands that close it. What it saw stays in thread-local variables, which the
 * test resets before the call and reads after it. The last tests check the dialog's settings and
 * its computed place without opening a window.
 */
#include "app/win32/error_boxes.h"
#include "app/win32/save_dialog.h"
#include "storage/saves.h"

#include <dlgs.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace linkstow {
namespace {

// Text beyond 255 characters is cut; a window without text gives an empty string.
std::string textOf(HWND window)
{
    char text[256] {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// What the test saw of the thread's dialog window, which it then closes.
struct SeenDialog
{
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
    bool hasIcon = false;
    RECT bounds {};
    bool found = false;
};
// A timer callback gets no pointer to the test, but it runs on the thread that started the timer,
// so both share this variable. Without a reset before each dialog, found would still be true and
// the buttons would pile up.
thread_local SeenDialog t_seen;

BOOL CALLBACK findStaticText(HWND child, LPARAM)
{
    char className[16] {};
    GetClassNameA(child, className, sizeof(className));
    const std::string text = textOf(child);
    const LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    // The icon is a static control too, so its style is tested before its text. Of several static
    // texts the last one stays.
    if (std::string(className) == "Static" && (style & SS_TYPEMASK) == SS_ICON)
        t_seen.hasIcon = true;
    else if (std::string(className) == "Static" && !text.empty())
        t_seen.text = text;
    else if (std::string(className) == "Button" && IsWindowVisible(child))
        t_seen.buttons.push_back(text);
    return TRUE;
}

BOOL CALLBACK closeDialogOfThread(HWND window, LPARAM)
{
    char className[16] {};
    GetClassNameA(window, className, sizeof(className));
    // #32770 is the system's window class for dialogs, message boxes included. One that is not
    // visible yet is left for the next tick.
    if (std::string(className) != "#32770" || !IsWindowVisible(window))
        return TRUE;
    t_seen.found = true;
    t_seen.caption = textOf(window);
    GetWindowRect(window, &t_seen.bounds);
    EnumChildWindows(window, findStaticText, 0);
    // Posted and not sent, so the window closes in its own loop after this callback has returned.
    // Cancel goes first, which makes the save dialog end without a name; OK serves a box that has
    // only that button.
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    PostMessageA(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// Runs inside the box's or dialog's own loop.
void CALLBACK lookAndClose(HWND, UINT, UINT_PTR timer, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), closeDialogOfThread, 0);
    // Until a dialog is found the timer goes on every 200 ms. Stopping it then keeps a second tick
    // from listing the same buttons again.
    if (t_seen.found)
        KillTimer(nullptr, timer);
}

class SystemBoxesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t_seen = {};
        // Without a window the system picks the timer's id, so it must be kept for KillTimer.
        m_timer = SetTimer(nullptr, 0, 200, lookAndClose);
        ASSERT_NE(m_timer, 0U);
    }
    void TearDown() override { KillTimer(nullptr, m_timer); }

    // Divides the free height by heightShare: 2 centres the window, 3 puts it a third of the way
    // down. One pixel either way is allowed for rounding.
    static void expectCentredAcross(const RECT& bounds, int heightShare)
    {
        const int width = bounds.right - bounds.left;
        const int height = bounds.bottom - bounds.top;
        EXPECT_NEAR(bounds.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, 1);
        EXPECT_NEAR(bounds.top, (GetSystemMetrics(SM_CYSCREEN) - height) / heightShare, 1);
    }

    UINT_PTR m_timer = 0;
};

TEST_F(SystemBoxesTest, TheSaveErrorBoxIsCentredWithItsCaptionAndText)
{
    SystemErrorBoxes().showSaveError(nullptr);
    ASSERT_TRUE(t_seen.found);
    EXPECT_EQ(t_seen.caption, "Error");
    EXPECT_EQ(t_seen.text, "Invalid Filename or Folder Error - file not saved");
    EXPECT_EQ(t_seen.buttons, std::vector<std::string> { "OK" });
    EXPECT_TRUE(t_seen.hasIcon);
    expectCentredAcross(t_seen.bounds, 2);
}

TEST_F(SystemBoxesTest, ThePlatformErrorBoxShowsItsTextUnderTheApplicationTitle)
{
    SystemErrorBoxes().showPlatformError(nullptr, "Something broke.");
    ASSERT_TRUE(t_seen.found);
    EXPECT_EQ(t_seen.caption, "LinkStow");
    EXPECT_EQ(t_seen.text, "Something broke.");
    EXPECT_EQ(t_seen.buttons, std::vector<std::string> { "OK" });
    EXPECT_TRUE(t_seen.hasIcon);
}

TEST_F(SystemBoxesTest, TheSaveDialogOpensWithItsTitleAThirdDownTheScreen)
{
    const std::optional<std::string> chosen = Win32SaveDialog(nullptr).execute("News.url", "C:\\");
    EXPECT_FALSE(chosen.has_value()) << "cancelled";
    ASSERT_TRUE(t_seen.found);
    EXPECT_EQ(t_seen.caption, "Link Stow - Save In New Folder");
    expectCentredAcross(t_seen.bounds, 3);
}

// Wine's dialog faults when it opens in a folder of 258 units or more; in a folder that leaves no
// room for a name beside it no name could be returned anyway, so the dialog opens elsewhere.
TEST_F(SystemBoxesTest, TheSaveDialogOpensForAFolderThatLeavesNoRoomForAName)
{
    const std::filesystem::path top
        = std::filesystem::temp_directory_path() / ("linkstow-long-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::path base = top;
    // Adds 41 units a round until at least 200 are reached. The last part of the path then makes
    // up the exact length and stays short enough for a single folder name.
    while (base.native().size() < 200)
        base /= std::wstring(40, L'd');
    std::filesystem::create_directories(base);
    for (const size_t units : { 254U, 255U, 257U, 258U, 259U, 300U }) {
        SCOPED_TRACE(units);
        t_seen = {};
        // The fixture's timer stops at the first dialog it finds, so each pass needs one of its
        // own.
        const UINT_PTR timer = SetTimer(nullptr, 0, 200, lookAndClose);
        // The 1 is the backslash: with a base of 210 units, 254 needs 43 letters, as 210 + 1 + 43
        // = 254.
        const std::wstring folder = base.native() + L"\\" + std::wstring(units - base.native().size() - 1, L'e');
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::u8string name = std::filesystem::path(folder).u8string();
        const std::string dialogFolder = saveInDialogFolder(std::string(name.begin(), name.end()));
        EXPECT_FALSE(Win32SaveDialog(nullptr).execute("", dialogFolder).has_value());
        EXPECT_TRUE(t_seen.found);
        KillTimer(nullptr, timer);
        // The dialog may leave the working folder where it opened.
        SetCurrentDirectoryW(top.parent_path().c_str());
        // Windows does not remove a folder that is still a process's working folder, so this must
        // follow the change of folder.
        RemoveDirectoryW(folder.c_str());
    }
    std::filesystem::remove_all(top);
}

// A person who types a name into the save dialog and presses OK; an error box that comes up is
// noted and closed, and then the dialog is cancelled.
struct TypedName
{
    std::wstring name;
    // Separates the first tick, which types, from later ones, which cancel.
    bool typed = false;
    bool errorSeen = false;
};
thread_local TypedName t_typed;

// Wants the exact caption and gives null when no visible window has it. The pair carries the
// caption in and the window out, since the callback has a single parameter for both.
HWND visibleWindowOfThread(const std::string& caption)
{
    std::pair<std::string, HWND> sought { caption, nullptr };
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            auto& [text, match] = *reinterpret_cast<std::pair<std::string, HWND>*>(found);
            if (!IsWindowVisible(window) || textOf(window) != text)
                return TRUE;
            match = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&sought));
    return sought.second;
}

void CALLBACK typeNameAndConfirm(HWND, UINT, UINT_PTR, DWORD)
{
    // The error box must be looked for first, because the dialog stays visible beneath it. For
    // C:News one tick types and confirms, a later one closes the box, and the next finds the
    // dialog still up and cancels it.
    if (const HWND box = visibleWindowOfThread("Error")) {
        t_typed.errorSeen = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
    }
    const HWND dialog = visibleWindowOfThread("Link Stow - Save In New Folder");
    if (dialog == nullptr)
        return;
    if (t_typed.typed) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    // The name box is a combo box in the Explorer-style dialog, an edit box in others.
    SetDlgItemTextW(dialog, cmb13, t_typed.name.c_str());
    // For a control the dialog does not have, the call merely fails, so both ids can be tried.
    SetDlgItemTextW(dialog, edt1, t_typed.name.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    t_typed.typed = true;
}

// A drive-relative name (C:name) gives a path without a backslash, which Windows' dialog never
// returns and after which Wine's dialog faults: the name is refused while the dialog is still up.
TEST(SaveDialogTyping, ADriveRelativeNameIsRefusedWithTheErrorBoxAndTheDialogStaysUp)
{
    const std::u8string temp = std::filesystem::temp_directory_path().u8string();
    const std::string folder(temp.begin(), temp.end());
    struct Case
    {
        const wchar_t* typed;
        bool refused;
    };
    for (const Case c : { Case { L"News", false }, Case { L"C:News", true }, Case { L"a:b", true } }) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        // The members left out of the braces go back to false, so each case starts untyped.
        t_typed = { c.typed };
        const UINT_PTR timer = SetTimer(nullptr, 0, 200, typeNameAndConfirm);
        const std::optional<std::string> chosen = Win32SaveDialog(nullptr).execute("Preset.url", folder);
        KillTimer(nullptr, timer);
        EXPECT_EQ(t_typed.errorSeen, c.refused);
        // A refused name ends in the cancel from the timer, so no path comes back.
        EXPECT_EQ(chosen.has_value(), !c.refused);
        if (chosen) {
            EXPECT_EQ(chosen->substr(chosen->find_last_of('\\')), "\\News.url");
        }
    }
}

// The texts go in as UTF-16; the name buffer holds any path the system may give back.
TEST(SaveInDialogCall, PassesTheDesignedSettings)
{
    SaveInDialogCall call;
    // The name is longer than MAX_PATH, 260 units, and must still arrive uncut.
    prepareSaveInDialog(call, nullptr, "N\xC3\xA9 \xF0\x9F\x8E\x89" + std::string(300, 'n'), "C:\\Liens \xE6\x9D\xB1");
    const OPENFILENAMEW& settings = call.settings;
    EXPECT_STREQ(settings.lpstrTitle, L"Link Stow - Save In New Folder");
    EXPECT_EQ(settings.lpstrDefExt, nullptr) << "the program adds the extension by its own rule";
    EXPECT_EQ(settings.lpstrFilter, nullptr);
    EXPECT_STREQ(settings.lpstrInitialDir, L"C:\\Liens \u6771");
    EXPECT_EQ(settings.nMaxFile, 32768U);
    EXPECT_EQ(std::wstring(settings.lpstrFile), L"N\u00E9 \U0001F389" + std::wstring(300, L'n'));
    EXPECT_EQ(
        settings.Flags,
        static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_EXPLORER));
    // OFN_ENABLEHOOK makes the dialog call this function, so flag and pointer belong together.
    EXPECT_NE(settings.lpfnHook, nullptr);
}

TEST(SaveDialogPlace, IsCentredAcrossAndAThirdOfTheFreeHeightDown)
{
    // Across: (1280 - 400) / 2 = 440. Down: (1024 - 300) / 3 = 241, rounded down. A dialog 1100
    // high would get a negative place, which becomes 0.
    const POINT place = saveDialogPlace({ 400, 300 }, { 1280, 1024 });
    EXPECT_EQ(place.x, 440);
    EXPECT_EQ(place.y, 241);
    EXPECT_EQ(saveDialogPlace({ 400, 1100 }, { 1280, 1024 }).y, 0) << "never above the screen";
}

} // namespace
} // namespace linkstow
