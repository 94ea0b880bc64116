#pragma once

#include "app/win32/error_boxes.h"
#include "app/win32/linkstow_window.h"
#include "app/win32/save_dialog.h"
#include "tests/support/fixed_clock.h"
#include "text/unicode_text.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace linkstow {

// The save dialog's stand-in: records what it was given and answers what the test set.
class StandInSaveDialog final : public SaveDialog
{
public:
    std::optional<std::string> execute(const std::string& presetName, const std::string& initialFolder) override
    {
        presets.push_back(presetName);
        initialFolders.push_back(initialFolder);
        return answer;
    }

    std::optional<std::string> answer;
    std::vector<std::string> presets;
    std::vector<std::string> initialFolders;
};

// Records the boxes instead of waiting for a person to close them.
class RecordedErrorBoxes final : public ErrorBoxes
{
public:
    void showSaveError(HWND, const std::string& text) override
    {
        shown.push_back(text);
        if (whileShown)
            whileShown();
    }
    void showPlatformError(HWND, const std::string& text) override
    {
        if (failingPlatformBoxes > 0) {
            --failingPlatformBoxes;
            throw std::runtime_error("Cannot show the error box");
        }
        shown.push_back(text);
    }

    std::vector<std::string> shown;
    int failingPlatformBoxes = 0; // the next ones of these fail without showing
    std::function<void()> whileShown; // what the test looks at while a box would be up
};

inline std::string programFolder()
{
    char path[MAX_PATH] {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path);
    return program.substr(0, program.rfind('\\') + 1);
}

// The settings file beside the test program, which the window reads as the program's own.
inline void writeSettings(const std::optional<std::string>& text)
{
    const std::string file = programFolder() + "linkstow.ini";
    if (text)
        std::ofstream(file, std::ios::binary) << *text;
    else
        DeleteFileA(file.c_str());
}

// A control's text in UTF-8, as the program holds its texts.
inline std::string windowText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return unicode::toUtf8(std::wstring_view(text));
}

// The real window, shown and activated, with a stand-in dialog, recorded boxes and a fixed
// clock (7 March 1998, 15:07:09); the clipboard is the system's.
class WindowHarness
{
public:
    explicit WindowHarness(const std::optional<std::string>& settings = std::nullopt,
                           std::unique_ptr<Clipboard> clipboard = nullptr,
                           std::function<std::unique_ptr<FileOutput>()> makeFile = nullptr)
    {
        writeSettings(settings);
        auto dialogOwned = std::make_unique<StandInSaveDialog>();
        auto boxesOwned = std::make_unique<RecordedErrorBoxes>();
        dialog = dialogOwned.get();
        boxes = boxesOwned.get();
        WindowSeams seams;
        seams.clipboard = std::move(clipboard);
        seams.clock = std::make_unique<FixedClock>(LocalTime { 1998, 3, 7, 15, 7, 9, 0 });
        seams.makeFile = std::move(makeFile);
        window = std::make_unique<TLinkStowF1>(GetModuleHandleW(nullptr), std::move(seams), std::move(dialogOwned),
                                               std::move(boxesOwned));
        window->show(SW_SHOWNORMAL);
        SetForegroundWindow(window->handle());
        pump();
    }
    ~WindowHarness()
    {
        window.reset();
        writeSettings(std::nullopt);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {}
    }

    // Handles what is waiting, as the program's loop does; gives false once a quit request came.
    bool pump(int* exitCode = nullptr)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitRequested = true;
                if (exitCode != nullptr)
                    *exitCode = static_cast<int>(message.wParam);
                return false;
            }
            if (!window->translateDialogKeys(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return true;
    }

    // Handles messages until the condition holds: the window manager answers activation in its
    // own time. Gives the condition's last value.
    template<typename Condition> bool pumpUntil(Condition condition)
    {
        for (int round = 0; round < 250 && !condition(); ++round) {
            pump();
            Sleep(20);
        }
        pump();
        return condition();
    }

    void press(HWND button)
    {
        SendMessageW(button, BM_CLICK, 0, 0);
        pump();
    }

    void chooseMenuItem(design::MenuItem item)
    {
        SendMessageW(window->handle(), WM_COMMAND, MAKEWPARAM(commandOf(item), 0), 0);
        pump();
    }

    // A key pressed and released on the focused control, through the program's keyboard handling;
    // an extended key is one of the keypad's or the arrow block's (the keypad's Enter is VK_RETURN).
    void key(WPARAM virtualKey, bool shift = false, bool extended = false)
    {
        const LPARAM extendedFlag = extended ? 0x01000000 : 0;
        BYTE state[256] {};
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        for (UINT message : { WM_KEYDOWN, WM_KEYUP }) {
            MSG key {};
            key.hwnd = GetFocus();
            key.message = message;
            key.wParam = virtualKey;
            key.lParam = (message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1) | extendedFlag;
            if (!window->translateDialogKeys(key)) {
                TranslateMessage(&key);
                DispatchMessageW(&key);
            }
            pump();
        }
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
    }

    void type(HWND box, const std::string& text)
    {
        SetWindowTextW(box, unicode::toUtf16<wchar_t>(text).c_str());
        pump();
    }

    bool isChecked(design::MenuItem item) const
    {
        return (GetMenuState(window->Select, static_cast<UINT>(commandOf(item)), MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    std::unique_ptr<TLinkStowF1> window;
    bool quitRequested = false;
    StandInSaveDialog* dialog = nullptr;
    RecordedErrorBoxes* boxes = nullptr;
};

// A folder of its own for the files of one test, removed afterwards.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(GetCurrentProcessId())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string path() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    std::string content(const std::string& name) const
    {
        std::ifstream file(m_path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    size_t count() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_path))
            ++count;
        return count;
    }

private:
    std::filesystem::path m_path;
};

} // namespace linkstow
