#include "app/win32/error_boxes.h"
#include "app/win32/linkstow_window.h"
#include "window/window_behaviour.h"

#include <commctrl.h>
#include <exception>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    INITCOMMONCONTROLSEX controls { sizeof(controls), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    try {
        linkstow::TLinkStowF1 window(instance);
        window.show(showCommand);
        linkstow::runMessageLoop(window);
    } catch (const std::exception& error) {
        linkstow::SystemErrorBoxes().showPlatformError(nullptr, linkstow::platformErrorText(error.what()));
        return 1;
    }
    return 0;
}
