#pragma once

#include "tests/support/fake_clipboard.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/stand_in_view.h"
#include "tests/support/test_folder.h"
#include "window/window_behaviour.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace linkstow {

// Saturday, 7 March 1998, 15:07:09
inline constexpr LocalTime kSaveTime { 1998, 3, 7, 15, 7, 9, 0 };

// The window's behaviour on a stand-in view, with a clipboard in memory, the fixed clock and the
// default locale values. It reads its settings from a file of the test's own and saves into a
// folder of the test's own ("links"), through the platform's file output unless the test gives
// another. The user's home folder is the test's folder.
class WindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_root = testFolder("window");
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "links");
        m_home = m_root.string();
    }
    void TearDown() override
    {
        m_window.reset();
        std::error_code ignored;
        std::filesystem::permissions(m_root / "links", std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_root, ignored);
    }

    // The window, built at the first use.
    WindowBehaviour& window()
    {
        if (!m_window) {
            auto clipboard = std::make_unique<FakeClipboard>(m_clipboardText);
            m_clipboard = clipboard.get();
            WindowSeams seams;
            seams.clipboard = std::move(clipboard);
            seams.clock = std::make_unique<FixedClock>(kSaveTime);
            seams.localeValues = [this] {
                ++m_localeReads;
                return m_locale;
            };
            seams.makeFile = m_makeFile;
            seams.settingsFile = [this] { return (m_root / "linkstow.ini").string(); };
            seams.moveToTrash = m_moveToTrash;
            seams.homeFolder = [this] { return m_home; };
            m_window = std::make_unique<WindowBehaviour>(m_view, std::move(seams));
        }
        return *m_window;
    }

    // The window after its activation step, with the settings given.
    WindowBehaviour& activated(const std::optional<std::string>& settings = std::nullopt)
    {
        if (settings)
            writeSettings(*settings);
        window().FormActivate();
        return window();
    }

    // A new window whose settings file names `value` as DefaultFolder (its lines ended as given)
    // starts in `folder` and shows it.
    void expectDefaultFolderGives(const std::string& value, const std::string& folder,
                                  const std::string& lineEnd = "\n")
    {
        SCOPED_TRACE(value);
        m_window.reset();
        EXPECT_EQ(activated("[OPTIONS]" + lineEnd + "DefaultFolder=" + value + lineEnd).currentFolder(), folder);
        EXPECT_EQ(m_view.labelFolder, folder);
    }

    void writeSettings(const std::string& text) const
    {
        std::ofstream(m_root / "linkstow.ini", std::ios::binary) << text;
    }

    std::string folder() const { return (m_root / "links").string(); }
    std::string file(const std::string& name) const { return (m_root / "links" / name).string(); }
    std::string content(const std::string& name) const
    {
        std::ifstream in(m_root / "links" / name, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
    }
    size_t count() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_root / "links"))
            ++count;
        return count;
    }

    std::filesystem::path m_root;
    // The user's home folder as the window sees it: the test's own folder.
    std::string m_home;
    StandInView m_view;
    std::optional<std::string> m_clipboardText;
    FakeClipboard* m_clipboard = nullptr;
    LocaleValues m_locale;
    int m_localeReads = 0;
    std::function<std::unique_ptr<FileOutput>()> m_makeFile;
    std::function<bool(const std::string& path, std::string& reason)> m_moveToTrash; // none: the window's own
    std::unique_ptr<WindowBehaviour> m_window;
};

} // namespace linkstow
