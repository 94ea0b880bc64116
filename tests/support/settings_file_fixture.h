#pragma once

#include "settings/settings_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <system_error>

namespace linkstow {

// A settings file in a folder of the test's own, which no other run of the same test, from another
// build folder say, shares at the same moment.
class SettingsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-'); // a parameterised test's name holds a slash
        m_folder = std::filesystem::temp_directory_path()
            / ("linkstow-settings-" + std::to_string(std::random_device()()) + "-" + name);
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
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
