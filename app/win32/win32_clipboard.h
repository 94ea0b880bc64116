#pragma once

#include "extract/clipboard.h"

#include <windows.h>

namespace linkstow {

// The system clipboard's Unicode text (CF_UNICODETEXT) as UTF-8, opened for the moment of one
// call; where only CF_TEXT is offered, it is read in the code page that CF_LOCALE names. An
// unpaired surrogate travels as its three-byte form, so a text written back is the one read,
// unit for unit. The owner window becomes the clipboard's owner when the text is replaced; the
// system offers CF_TEXT made from it to older readers.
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
