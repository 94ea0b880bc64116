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
    // A save that failed: "Error", the error icon, OK.
    virtual void showSaveError(HWND owner) = 0;
    // An error that a handler did not handle: its message and ".", "LinkStow", the stop icon, OK.
    virtual void showHandlerError(HWND owner, const std::string& message) = 0;
};

class SystemErrorBoxes final : public ErrorBoxes
{
public:
    void showSaveError(HWND owner) override;
    void showHandlerError(HWND owner, const std::string& message) override;
};

inline constexpr const char* kSaveErrorCaption = "Error";
inline constexpr const char* kSaveErrorText = "Invalid Filename or Folder Error - file not saved";
inline constexpr const char* kApplicationTitle = "LinkStow";

// MessageBoxW with UTF-8 texts, centred on the screen.
int showCentredMessageBox(HWND owner, const std::string& text, const char* caption, UINT type);

} // namespace linkstow
