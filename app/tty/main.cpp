#include "window/handler_wiring.h"
#include "window/window_behaviour.h"

#include <iostream>
#include <iterator>
#include <memory>
#include <string>

using namespace linkstow;

namespace {

// The clipboard is the text given on standard input; what a press leaves is kept for the next.
class TextClipboard final : public Clipboard
{
public:
    explicit TextClipboard(std::string text)
        : m_text(std::move(text))
    {}
    bool hasText() override { return !m_text.empty(); }
    std::string readText() override { return m_text; }
    void writeText(const std::string& text) override { m_text = text; }

private:
    std::string m_text;
};

// Every change the behaviour shows is a line; the boxes are never edited here.
class TerminalView final : public WindowView
{
public:
    void showText(Box box, const std::string& text, bool) override
    {
        (box == Box::MemoURL ? m_url : m_name) = text;
        std::cout << (box == Box::MemoURL ? "URL: " : "Name: ") << text << '\n';
    }
    std::string shownText(Box box) override { return box == Box::MemoURL ? m_url : m_name; }
    bool edited(Box) override { return false; }
    void showFolder(const std::string& folder) override { std::cout << "Folder: " << folder << '\n'; }
    void showMarks(const NameMarks& marks) override
    {
        std::cout << "Marks:";
        for (const design::MenuItemDesign& item : design::kMenuItems)
            if (isChecked(marks, item.item))
                std::cout << ' ' << item.name;
        std::cout << '\n';
    }
    std::optional<std::string> askSavePath(const std::string&, const std::string&) override { return std::nullopt; }
    void showSaveError() override { std::cout << design::kSaveErrorText << '\n'; }
    void showPlatformError(const std::string& text) override { std::cout << text << '\n'; }
    void quit() override {}

private:
    std::string m_url;
    std::string m_name;
};

} // namespace

// Each argument names a button or a menu item of the design, pressed in turn: ButtonParse ButtonSave.
int main(int argc, char* argv[])
{
    std::string text(std::istreambuf_iterator<char>(std::cin), {});
    TerminalView view;
    const ShellSeams shell { [&] { return std::make_unique<TextClipboard>(text); },
                             [] { return LocaleValues {}; },
                             {} };
    WindowBehaviour window(view, {}, shell);
    window.FormActivate();
    for (int i = 1; i < argc; ++i) {
        for (const design::ControlDesign& control : design::kControls)
            if (control.name == argv[i] && handlerOf(control.control))
                (window.*handlerOf(control.control))();
        for (const design::MenuItemDesign& item : design::kMenuItems)
            if (item.name == argv[i] && handlerOf(item.item))
                (window.*handlerOf(item.item))();
    }
}
