#pragma once

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace linkstow {

// A folder below the system's temporary folder for the running test alone: no other run of the
// same test, from another build folder say, shares it at the same moment.
inline std::filesystem::path testFolder(const std::string& kind)
{
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-'); // a parameterised test's name holds a slash
    return std::filesystem::temp_directory_path()
        / ("linkstow-" + kind + "-" + std::to_string(std::random_device()()) + "-" + name);
}

} // namespace linkstow
