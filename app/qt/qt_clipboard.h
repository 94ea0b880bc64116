#pragma once

#include "extract/clipboard.h"

#include <memory>

namespace linkstow {

class X11ClipboardReader;

// The system clipboard. Its text is the bytes offered in a UTF-8 form, taken and written back
// unchanged, whether or not they are valid UTF-8. Another program's text on X11 is read by
// X11ClipboardReader, everything else through Qt.
class QtClipboard final : public Clipboard
{
public:
    QtClipboard();
    ~QtClipboard() override;

    bool hasText() override;
    std::string readText() override;
    void writeText(const std::string& text) override;

private:
    X11ClipboardReader* foreignX11Owner();

    std::unique_ptr<X11ClipboardReader> m_x11Reader;
    bool m_x11ReaderTried = false;
};

} // namespace linkstow
