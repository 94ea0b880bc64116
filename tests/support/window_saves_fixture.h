#pragma once

#include "tests/support/window_fixture.h"

#include <filesystem>
#include <string>

namespace linkstow {

// The window's saves through the system's file output, into the test's folder given with the
// system's final separator, which the activation step drops; the boxes hold an address and a name.
class WindowSavesOnDisk : public WindowFixture
{
protected:
    static constexpr const char* kUrl = "https://a.example/";

    WindowBehaviour& ready()
    {
        const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
        WindowBehaviour& w = activated("[OPTIONS]\r\nDefaultFolder=" + folder() + separator + "\r\n");
        m_view.urlBox = kUrl;
        m_view.nameBox = "News";
        return w;
    }
};

} // namespace linkstow
