#pragma once

#include <string>
#include <windows.h>

namespace linkstow {

// The program's two message boxes, behind a seam so that window tests can see them without
// waiting for a person.
class ErrorBoxes
{
public:
    virtual ~ErrorBoxes() = default;
    // A save that failed: the design's caption, the given text (saveErrorText), the error icon, OK.
    virtual void showSaveError(HWND owner, const std::string& text) = 0;
    // The platform's error box: the given text, the application title, the stop icon, OK.
    virtual void showPlatformError(HWND owner, const std::string& text) = 0;
};

class SystemErrorBoxes final : public ErrorBoxes
{
public:
    void showSaveError(HWND owner, const std::string& text) override;
    // The design's sentence alone, for a name that the save dialog refuses itself.
    void showSaveError(HWND owner);
    void showPlatformError(HWND owner, const std::string& text) override;
};

// MessageBoxW with UTF-8 texts, centred on the screen.
int showCentredMessageBox(HWND owner, const std::string& text, const char* caption, UINT type);

} // namespace linkstow
