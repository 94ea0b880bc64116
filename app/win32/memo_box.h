#pragma once

#include <string>
#include <windows.h>

namespace linkstow {

// A multi-line EDIT control of the design, taken over: Tab and Esc go to the dialog keys, Enter
// stays in the box as a new line, and the program sets no limit of its own to its length. It
// shows the texts it is given and tells whether its text changed since.
class Win32MemoBox final
{
public:
    // The box's present text counts as given.
    void takeOver(HWND box);
    HWND handle() const { return m_box; }

    void showText(const std::string& text, bool readOnly);
    std::string shownText() const;
    // By the person or by another program: the box shows another text than it was given.
    bool edited() const;

private:
    HWND m_box = nullptr;
    std::wstring m_given;
};

} // namespace linkstow
