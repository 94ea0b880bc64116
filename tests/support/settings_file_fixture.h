/*
 * Gives a test a fresh folder and, inside it, the path of a settings file that does not exist
 * until write() makes it. A test writes the content, then reads it through reader(), which builds
 * a new SettingsReader at each call.
 */
#pragma once

#include "settings/settings_reader.h"
#include "tests/support/test_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace linkstow {

// A settings file in a folder of the test's own (testFolder).
class SettingsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = testFolder("settings");
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        // The file may never have been written, and a failed cleanup should not throw.
        std::error_code ignored;
        std::filesystem::permissions(path(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string path() const { return (m_folder / "linkstow.ini").string(); }
    void write(const std::string& content) const { std::ofstream(path(), std::ios::binary) << content; }
    SettingsReader reader() const { return SettingsReader(path()); }

    std::filesystem::path m_folder;
};

} // namespace linkstow
