#pragma once

#include "clipboard.h"

#include <windows.h>

namespace linkstow {

// The system clipboard in the ANSI text format CF_TEXT, opened for the moment of one call.
// The owner window becomes the clipboard's owner when the text is replaced.
class Win32Clipboard final : public Clipboard
{
public:
    explicit Win32Clipboard(HWND owner)
        : m_owner(owner)
    {}

    bool hasText() override;
    // A clipboard that another program holds open reads as the empty text, and is not written.
    std::string readText() override;
    void writeText(const std::string& text) override;

private:
    HWND m_owner;
};

} // namespace linkstow
