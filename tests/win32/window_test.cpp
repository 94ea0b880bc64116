#include "tests/support/fake_clipboard.h"
#include "tests/support/recording_file_output.h"
#include "tests/win32/window_harness.h"
#include "version/linkstow_version.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace linkstow {
namespace {

// The buffer starts zeroed, so a failed call gives the empty string, which matches no kind of
// control. A class name longer than 63 characters would be cut.
std::string classOf(HWND window)
{
    char name[64] {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// A control's place relative to the client area of its direct parent, as the design table states
// it. The rectangle is passed as two points, hence the 2, so both corners are moved from screen
// coordinates. For a control inside a frame the parent is that frame and not the window.
RECT placeInParent(HWND control)
{
    RECT bounds {};
    GetWindowRect(control, &bounds);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

LONG_PTR styleOf(HWND window) { return GetWindowLongPtrA(window, GWL_STYLE); }

// Frames and push buttons are both of the system's Button class and differ only in their style
// bits, so this comparison cannot tell them apart; the BS_TYPEMASK checks in
// ControlsHaveTheDesignedBehaviour do. The empty string after the switch covers a value that is no
// enumerator.
const char* classOf(design::ControlKind kind)
{
    switch (kind) {
    case design::ControlKind::Frame:
    case design::ControlKind::Button:
        return "Button";
    case design::ControlKind::TextBox:
        return "Edit";
    case design::ControlKind::Label:
        return "Static";
    }
    return "";
}

// Every row of the design's table, as a control: its kind, parent, place at the font's scale,
// text after the activation step without a settings file, tab stop and font.
TEST(Win32Window, EveryControlIsBuiltFromTheDesignTable)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    const design::Scale scale = w.scale();
    for (const design::ControlDesign& row : design::kControls) {
        SCOPED_TRACE(std::string(row.name));
        const HWND control = w.control(row.control);
        ASSERT_NE(control, nullptr);
        // The control's identifier is also the command number that arrives with WM_COMMAND, so a
        // mismatch here would send a click to the wrong handler.
        EXPECT_EQ(GetDlgCtrlID(control), commandOf(row.control));
        EXPECT_EQ(classOf(control), classOf(row.kind));
        EXPECT_EQ(GetParent(control), row.parent ? w.control(*row.parent) : w.handle());
        const RECT place = placeInParent(control);
        EXPECT_EQ(place.left, scale(row.geometry.left));
        EXPECT_EQ(place.top, scale(row.geometry.top));
        // Width and height are scaled by themselves and not as the difference of two scaled edges.
        // The two ways can differ by a pixel when the scale is not a whole number.
        EXPECT_EQ(place.right - place.left, scale(row.geometry.width));
        EXPECT_EQ(place.bottom - place.top, scale(row.geometry.height));
        // The activation step empties the boxes, so a text box is expected empty whatever text its
        // row holds; the other controls keep the text of the table.
        EXPECT_EQ(windowText(control), row.kind == design::ControlKind::TextBox ? "" : std::string(row.text));
        EXPECT_EQ((styleOf(control) & WS_TABSTOP) != 0, row.tabStop);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), w.font());
    }
    const HWND fields[] = { w.MemoURL,   w.MemoFilename, w.ButtonParse, w.ButtonSaveIn, w.GroupBox1,
                            w.GroupBox2, w.GroupBox3,    w.LabelFolder, w.ButtonExit,   w.ButtonSave };
    for (const HWND field : fields)
        EXPECT_NE(field, nullptr);
    EXPECT_EQ(w.MemoURL, w.control(design::Control::MemoURL));
    EXPECT_EQ(w.ButtonSave, w.control(design::Control::ButtonSave));
    EXPECT_EQ(w.LabelFolder, w.control(design::Control::LabelFolder));
}

// The dialog keys go by the stacking, so the frames must lie below the boxes inside them.
TEST(Win32Window, EachFrameLiesBelowTheBoxDrawnInsideIt)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    // Counts the siblings that lie above the control, as GW_CHILD gives the topmost child and
    // GW_HWNDNEXT the one below it. The top child gives 0. A control that is not a direct child of
    // the window gives the number of all children, because the walk then runs to its end.
    const auto stackingOf = [&w](HWND control) {
        int place = 0;
        for (HWND child = GetWindow(w.handle(), GW_CHILD); child != nullptr && child != control;
             child = GetWindow(child, GW_HWNDNEXT))
            ++place;
        return place;
    };
    EXPECT_LT(stackingOf(w.MemoURL), stackingOf(w.GroupBox1)) << "the first child is the top one";
    EXPECT_LT(stackingOf(w.MemoFilename), stackingOf(w.GroupBox2));
}

TEST(Win32Window, ControlsHaveTheDesignedBehaviour)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    for (HWND box : { w.MemoURL, w.MemoFilename }) {
        const LONG_PTR style = styleOf(box);
        EXPECT_NE(style & ES_MULTILINE, 0);
        EXPECT_NE(style & ES_WANTRETURN, 0);
        EXPECT_EQ(style & (ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL), 0) << "wraps, without scroll bars";
        // A multi-line edit control starts with a limit of about 32,000 characters for typed text,
        // so this fails unless the window has raised the limit itself.
        EXPECT_GE(SendMessageA(box, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    }
    // The button types are numbers within the mask and not single bits, and BS_PUSHBUTTON is 0.
    // The masked value must therefore be compared as a whole; testing for a bit would prove
    // nothing.
    for (HWND button : { w.ButtonParse, w.ButtonSave, w.ButtonSaveIn, w.ButtonExit })
        EXPECT_EQ(styleOf(button) & BS_TYPEMASK, BS_PUSHBUTTON) << windowText(button) << " is no default button";
    for (HWND frame : { w.GroupBox1, w.GroupBox2, w.GroupBox3 })
        EXPECT_EQ(styleOf(frame) & BS_TYPEMASK, BS_GROUPBOX);
    // Without SS_NOPREFIX a static control takes an ampersand as a shortcut mark: a folder named
    // R&D would show as RD with the D underlined.
    EXPECT_NE(styleOf(w.LabelFolder) & SS_NOPREFIX, 0);
    EXPECT_EQ(styleOf(w.LabelFolder) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
}

TEST(Win32Window, TheWindowIsPlacedSizedAndFramedAsDesigned)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    // The blank at the end belongs to the expected title.
    EXPECT_EQ(windowText(w.handle()), "LinkStow ");
    RECT outer {};
    GetWindowRect(w.handle(), &outer);
    // The corner is compared in plain pixels, while the client size below goes through the scale.
    // A client rectangle starts at 0, 0, so its right and bottom are its width and height.
    EXPECT_EQ(outer.left, 229);
    EXPECT_EQ(outer.top, 109);
    RECT client {};
    GetClientRect(w.handle(), &client);
    EXPECT_EQ(client.right, w.scale()(427));
    EXPECT_EQ(client.bottom, w.scale()(254));
    const LONG_PTR style = styleOf(w.handle());
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    EXPECT_EQ(style & WS_THICKFRAME, 0) << "a fixed border";
    EXPECT_EQ(GetMenu(w.handle()), w.MainMenuSelect);

    LOGFONTA font {};
    ASSERT_NE(GetObjectA(w.font(), sizeof(font), &font), 0);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    const HDC screen = GetDC(nullptr);
    // A negative height asks for the height of the characters without the internal leading. At 96
    // dpi, 8 points give 8 * 96 / 72 = 10.67, which MulDiv rounds to 11, so the height is -11.
    EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72)) << "8 points";
    ReleaseDC(nullptr, screen);
}

TEST(Win32Window, TheIconIsTheProgramsMainIconOf32PixelsIn16Colours)
{
    WindowHarness harness;
    const HICON icon = reinterpret_cast<HICON>(GetClassLongPtrA(harness.window->handle(), GCLP_HICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(GetClassLongPtrA(harness.window->handle(), GCLP_HICONSM), 0U);
    const HRSRC resource = FindResourceA(nullptr, "MAINICON", reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
    ASSERT_NE(resource, nullptr);
    // LockResource gives a pointer into the loaded program, so there is nothing to free. An icon
    // group begins with a header of six bytes, which puts the first entry at byte 6.
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, resource)));
    ASSERT_NE(directory, nullptr);
    // The group's first entry: width, height, colour count.
    EXPECT_EQ(directory[6], 32);
    EXPECT_EQ(directory[7], 32);
    EXPECT_EQ(directory[8], 16);
}

TEST(Win32Window, TheProgramCarriesItsVersionAndManifest)
{
    const HRSRC version = FindResourceA(nullptr, MAKEINTRESOURCEA(VS_VERSION_INFO), MAKEINTRESOURCEA(16));
    ASSERT_NE(version, nullptr);
    const auto* block = static_cast<const char*>(LockResource(LoadResource(nullptr, version)));
    // The length comes from the resource's size because the block is full of zero bytes; a string
    // made from the pointer alone would end at the first one.
    const std::string bytes(block, SizeofResource(nullptr, version));
    // The version's texts are UTF-16.
    const auto utf16 = [](const std::string& text) {
        // Follows each character with a zero byte, so "Li" becomes the four bytes L, 0, i, 0. This
        // gives little-endian UTF-16 for ASCII texts only, which is enough for the values searched
        // for here.
        std::string bytes;
        for (char c : text)
            bytes += { c, '\0' };
        return bytes;
    };
    for (const char* value : { "LinkStow", "linkstow.exe", LINKSTOW_VERSION_TEXT })
        EXPECT_NE(bytes.find(utf16(value)), std::string::npos) << value;

    const HRSRC manifest = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(manifest, nullptr);
    const std::string text(static_cast<const char*>(LockResource(LoadResource(nullptr, manifest))),
                           SizeofResource(nullptr, manifest));
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("<dpiAware"), std::string::npos);
    // The manifest's identity is the version text with ".0" added, so a new version has to reach
    // the manifest as well as the version resource.
    const std::string identity = std::string("name=\"LinkStow\" version=\"") + LINKSTOW_VERSION_TEXT + ".0\"";
    EXPECT_NE(text.find(identity), std::string::npos) << identity;
}

TEST(Win32Window, TheSelectMenuHasPlainCheckMarks)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    char text[32] {};
    GetMenuStringA(w.MainMenuSelect, 0, text, sizeof(text), MF_BYPOSITION);
    EXPECT_STREQ(text, "Select");
    // Position 3 is missing from this list because it is the separator, which is checked after the
    // loop.
    const struct
    {
        UINT position;
        const char* text;
    } items[] = { { 0, "Automatic" }, { 1, "Text before URL" }, { 2, "Text after URL" }, { 4, "Skip HTML" } };
    for (const auto& item : items) {
        GetMenuStringA(w.Select, item.position, text, sizeof(text), MF_BYPOSITION);
        EXPECT_STREQ(text, item.text);
        MENUITEMINFOA info {};
        info.cbSize = sizeof(info);
        // Only the item's type is asked for. MFT_RADIOCHECK in it would draw a round bullet in
        // place of the check mark, even though only one of the first three items is checked at a
        // time.
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(w.Select, item.position, TRUE, &info);
        EXPECT_EQ(info.fType & MFT_RADIOCHECK, 0U) << item.text;
    }
    EXPECT_EQ(GetMenuState(w.Select, 3, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));

    for (const design::MenuItemDesign& item : design::kMenuItems) {
        if (!item.separator) {
            // The item's position is worked out from its address inside the table, so the loop
            // variable must stay a reference; with a copy the subtraction would be meaningless. It
            // also means that the menu has exactly the table's order, separator included.
            EXPECT_EQ(GetMenuItemID(w.Select, static_cast<int>(&item - design::kMenuItems.data())),
                      static_cast<UINT>(commandOf(item.item)));
        }
    }
    EXPECT_TRUE(harness.isChecked(design::MenuItem::Automatic));
    EXPECT_FALSE(harness.isChecked(design::MenuItem::Before));
    EXPECT_FALSE(harness.isChecked(design::MenuItem::After));
    EXPECT_TRUE(harness.isChecked(design::MenuItem::SkipHTML));
}

TEST(Win32Window, ExactlyOneNameSideIsCheckedAndSkipHtmlToggles)
{
    WindowHarness harness;
    harness.chooseMenuItem(design::MenuItem::Before);
    // The second choice of the same item must leave it checked. A handler that simply toggled the
    // mark would fail here, though it would pass after one choice.
    harness.chooseMenuItem(design::MenuItem::Before);
    EXPECT_TRUE(harness.isChecked(design::MenuItem::Before));
    EXPECT_FALSE(harness.isChecked(design::MenuItem::Automatic));
    EXPECT_FALSE(harness.isChecked(design::MenuItem::After));
    harness.chooseMenuItem(design::MenuItem::After);
    EXPECT_TRUE(harness.isChecked(design::MenuItem::After));
    EXPECT_FALSE(harness.isChecked(design::MenuItem::Before));
    harness.chooseMenuItem(design::MenuItem::Automatic);
    EXPECT_TRUE(harness.isChecked(design::MenuItem::Automatic));
    EXPECT_FALSE(harness.isChecked(design::MenuItem::After));

    harness.chooseMenuItem(design::MenuItem::SkipHTML);
    EXPECT_FALSE(harness.isChecked(design::MenuItem::SkipHTML));
    harness.chooseMenuItem(design::MenuItem::SkipHTML);
    EXPECT_TRUE(harness.isChecked(design::MenuItem::SkipHTML));
}

TEST(Win32Window, TheThreeButtonsShowTheirToolTipsWithTheDefaultTiming)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    ASSERT_NE(w.ToolTips, nullptr);
    EXPECT_EQ(SendMessageA(w.ToolTips, TTM_GETTOOLCOUNT, 0, 0), 3);
    const struct
    {
        HWND button;
        const char* tip;
    } tips[] = { { w.ButtonParse, "Find a URL in Clipboard Text" },
                 { w.ButtonSave, "Save in current folder" },
                 { w.ButtonSaveIn, "Save in another folder" } };
    for (const auto& tip : tips) {
        char text[80] {};
        TOOLINFOA tool {};
        tool.cbSize = sizeof(tool);
        tool.hwnd = w.handle();
        // The tool tip control finds a tool by the pair of window and identifier, and the
        // identifier is the button's handle. For a button without a tip the zeroed text stays
        // empty and the comparison fails.
        tool.uId = reinterpret_cast<UINT_PTR>(tip.button);
        tool.lpszText = text;
        SendMessageA(w.ToolTips, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(text, tip.tip);
    }
    EXPECT_EQ(SendMessageA(w.ToolTips, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageA(w.ToolTips, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
}

TEST(Win32Window, TabVisitsTheSixStopsInTheDesignedOrderBothWays)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    const HWND order[] = { w.MemoURL, w.MemoFilename, w.ButtonParse, w.ButtonSaveIn, w.ButtonExit, w.ButtonSave };
    ASSERT_EQ(GetFocus(), w.MemoURL) << "the first tab stop has the focus after activation";
    // Starting from order[0], step 1 must reach order[1], MemoFilename, and step 6 gives 6 % 6 =
    // 0, back at MemoURL. Backwards, step 1 gives (6 - 1) % 6 = 5, ButtonSave, and step 6 is
    // MemoURL again, so both loops cover the wrap around the end.
    for (size_t step = 1; step <= 6; ++step) {
        harness.key(VK_TAB);
        EXPECT_EQ(GetFocus(), order[step % 6]) << "Tab step " << step;
    }
    for (size_t step = 1; step <= 6; ++step) {
        harness.key(VK_TAB, true);
        EXPECT_EQ(GetFocus(), order[(6 - step) % 6]) << "Shift+Tab step " << step;
    }
    EXPECT_EQ(windowText(w.MemoURL), "") << "Tab is no character of a box";
}

TEST(Win32Window, TabIntoABoxKeepsItsTextUnselected)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    harness.type(w.MemoFilename, "News");
    SetFocus(w.MemoURL);
    harness.key(VK_TAB);
    ASSERT_EQ(GetFocus(), w.MemoFilename);
    DWORD start = 0;
    DWORD end = 0;
    // Equal ends mean that nothing is selected. The system's dialog keys select the whole text of
    // an edit control when Tab enters it, and the next key would then replace the name; Enter
    // below tries exactly that.
    SendMessageA(w.MemoFilename, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end);
    harness.key(VK_RETURN);
    EXPECT_NE(windowText(w.MemoFilename).find("News"), std::string::npos) << "Enter did not replace the name";
}

TEST(Win32Window, EnterInABoxStartsANewLineAndEscDoesNothing)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    SetFocus(w.MemoFilename);
    SendMessageA(w.MemoFilename, EM_SETSEL, 0, 0);
    // A letter's virtual key is its capital, but the character depends on the keyboard state. The
    // harness clears Shift, so 'A' types a small a, and the expected text is in small letters.
    harness.key('A');
    harness.key(VK_RETURN);
    harness.key('B');
    EXPECT_EQ(windowText(w.MemoFilename), "a\r\nb");
    harness.key(VK_ESCAPE);
    int exitCode = -1;
    EXPECT_TRUE(harness.pump(&exitCode)) << "Esc must not close the window";
    EXPECT_TRUE(IsWindowVisible(w.handle()));
    EXPECT_EQ(windowText(w.MemoFilename), "a\r\nb");
}

TEST(Win32Window, EnterOnAFocusedButtonClicksIt)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    harness.dialog->answer = std::nullopt;
    SetFocus(w.ButtonSaveIn);
    harness.key(VK_RETURN);
    EXPECT_EQ(harness.dialog->presets.size(), 1U);
}

// Counts the clipboard's readings: each press of Find URL asks whether it holds text.
class CountingClipboard final : public Clipboard
{
public:
    // The window owns the clipboard and destroys it, so the count is kept outside and only
    // referred to here. The counter has to outlive the window.
    explicit CountingClipboard(int& readings)
        : m_readings(readings)
    {}
    bool hasText() override
    {
        // Only this call counts. With no text to offer, a press has nothing to put into the boxes,
        // so the other effects stay as they were.
        ++m_readings;
        return false;
    }
    std::string readText() override { return {}; }
    void writeText(const std::string&) override {}

private:
    int& m_readings;
};

// What the window's buttons did, each seen by its effect: Find URL reads the clipboard, Quick
// Save makes a file, Save In asks the dialog, Exit makes a quit request.
struct ButtonEffects
{
    // The file factory captures this and the clipboard refers to a member, so the object must stay
    // where it was made. The harness it holds can be neither copied nor moved, which keeps it
    // there.
    ButtonEffects()
        : harness(std::nullopt, std::make_unique<CountingClipboard>(readings), [this] {
            ++files;
            return std::make_unique<RecordingFileOutput>();
        })
    {}

    // The order is that of kButtonNames, so a single press of ButtonSave gives 0, 1, 0, 0. The two
    // must change together, or onlyPressed() would expect the effect at another button's place.
    std::vector<int> counts() const
    {
        return { readings, files, static_cast<int>(harness.dialog->presets.size()), harness.quitRequested ? 1 : 0 };
    }

    // The counters must stand before the harness. Members are initialised in the order of
    // declaration, so a harness placed first would start its window on counters not yet set, and
    // whatever it counted would be reset to 0 afterwards.
    int readings = 0;
    int files = 0;
    WindowHarness harness;
};

constexpr const char* kButtonNames[] = { "ButtonParse", "ButtonSave", "ButtonSaveIn", "ButtonExit" };

// Pairs the names with the handles by index, so the array here must keep the order of
// kButtonNames. An unknown name gives a null handle.
HWND buttonNamed(TLinkStowF1& w, const std::string& name)
{
    const HWND buttons[] = { w.ButtonParse, w.ButtonSave, w.ButtonSaveIn, w.ButtonExit };
    for (size_t i = 0; i < std::size(buttons); ++i) {
        if (name == kButtonNames[i])
            return buttons[i];
    }
    return nullptr;
}

// The effects of one press of the named button, or of none.
std::vector<int> onlyPressed(const std::string& name)
{
    // The empty name matches no button and gives four zeros, which is how EnterInABox says that
    // nothing was pressed.
    std::vector<int> counts;
    for (const char* button : kButtonNames)
        counts.push_back(name == button ? 1 : 0);
    return counts;
}

// The values serve as indexes into kPressWayNames, so a new way needs its name at the same place
// there.
enum class PressWay
{
    Mouse,
    Space,
    Return,
    KeypadEnter
};

constexpr const char* kPressWayNames[] = { "ByTheMouse", "BySpace", "ByReturn", "ByKeypadEnter" };

// GoogleTest finds this function through the argument's namespace and uses it in failure messages;
// without it the value would not appear under its name.
void PrintTo(PressWay way, std::ostream* out) { *out << kPressWayNames[static_cast<int>(way)]; }

// The parameter is the button's name and not its handle, since the parameters are made before any
// window exists. Each case then looks the handle up in its own window.
class FocusedButton : public ::testing::TestWithParam<std::tuple<std::string, PressWay>>
{};

// A focused button is pressed by the mouse, by Space and by either Enter key.
TEST_P(FocusedButton, IsPressedOnceByTheMouseSpaceAndEitherEnter)
{
    const auto [name, way] = GetParam();
    ButtonEffects effects;
    const HWND button = buttonNamed(*effects.harness.window, name);
    SetFocus(button);
    ASSERT_EQ(GetFocus(), button);
    switch (way) {
    case PressWay::Mouse:
        // The button counts as clicked only when the mouse is released over it, so both messages
        // carry the same point, four pixels inside its corner.
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        // A quit request waits in the message queue and is noticed only by pump(). Without this
        // call a click on Exit would leave its count at 0; key() pumps by itself.
        effects.harness.pump();
        break;
    case PressWay::Space:
        effects.harness.key(VK_SPACE);
        break;
    case PressWay::Return:
        effects.harness.key(VK_RETURN);
        break;
    case PressWay::KeypadEnter:
        effects.harness.key(VK_RETURN, false, true);
        break;
    }
    // Comparing all four counts catches a press that came twice as well as one that also set off
    // another button.
    EXPECT_EQ(effects.counts(), onlyPressed(name));
}

// Gives names such as ButtonSaveBySpace. GoogleTest needs them unique and made of letters, digits
// and underscores.
std::string pressName(const ::testing::TestParamInfo<FocusedButton::ParamType>& info)
{
    return std::get<0>(info.param) + kPressWayNames[static_cast<int>(std::get<1>(info.param))];
}

// Combines four buttons with four ways into sixteen tests, each with a window of its own.
INSTANTIATE_TEST_SUITE_P(
    Win32Window, FocusedButton,
    ::testing::Combine(::testing::ValuesIn(std::vector<std::string>(std::begin(kButtonNames), std::end(kButtonNames))),
                       ::testing::Values(PressWay::Mouse, PressWay::Space, PressWay::Return, PressWay::KeypadEnter)),
    pressName);

// The flag is true for the keypad's Enter. Both Enter keys have the same virtual key and differ
// only in the extended bit of the message.
class EnterInABox : public ::testing::TestWithParam<std::tuple<Box, bool>>
{};

// Enter and the keypad's Enter start a new line in either box; no button is the default one.
TEST_P(EnterInABox, StartsANewLineAndPressesNoButton)
{
    const auto [box, keypad] = GetParam();
    ButtonEffects effects;
    TLinkStowF1& w = *effects.harness.window;
    const HWND typedIn = box == Box::MemoURL ? w.MemoURL : w.MemoFilename;
    SetFocus(typedIn);
    // Everything in the box is selected first, so the first letter replaces it and the result
    // depends on the three keys alone.
    SendMessageA(typedIn, EM_SETSEL, 0, -1);
    effects.harness.key('A');
    effects.harness.key(VK_RETURN, false, keypad);
    effects.harness.key('B');
    EXPECT_EQ(windowText(typedIn), "a\r\nb");
    EXPECT_EQ(effects.counts(), onlyPressed(""));
}

INSTANTIATE_TEST_SUITE_P(Win32Window, EnterInABox,
                         ::testing::Combine(::testing::Values(Box::MemoURL, Box::MemoFilename), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<EnterInABox::ParamType>& info) {
                             return std::string(std::get<0>(info.param) == Box::MemoURL ? "MemoURL" : "MemoFilename")
                                 + (std::get<1>(info.param) ? "KeypadEnter" : "Return");
                         });

TEST(Win32Window, TheActivationStepAppliesTheSettingsOnceAtTheFirstActivation)
{
    WindowHarness harness("[OPTIONS]\r\nNameLength=60\r\nDefaultFolder=C:\\Links\\\r\n");
    TLinkStowF1& w = *harness.window;
    EXPECT_EQ(w.nameLengthLimit(), 60);
    EXPECT_EQ(w.currentFolder(), "C:\\Links");
    EXPECT_EQ(windowText(w.LabelFolder), "C:\\Links");
    EXPECT_EQ(windowText(w.MemoURL), "");
    EXPECT_EQ(windowText(w.MemoFilename), "");

    // Another window takes the focus and gives it back: nothing is read or emptied again.
    writeSettings("[OPTIONS]\r\nNameLength=7\r\nDefaultFolder=D:\\Other\r\n");
    // Together with the changed file this shows a repeated activation step either way: it would
    // empty the box, or bring in the limit 7 and the other folder. The focus then goes to
    // MemoFilename because MemoURL has it at the start anyway, which would hide a lost focus.
    harness.type(w.MemoURL, "kept");
    SetFocus(w.MemoFilename);
    // The second window belongs to this same thread, which GetActiveWindow needs, as it reports
    // only the calling thread's active window.
    const HWND other = CreateWindowExA(0, "STATIC", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                       nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    EXPECT_TRUE(harness.pumpUntil([other] { return GetActiveWindow() == other; }));
    DestroyWindow(other);
    SetForegroundWindow(w.handle());
    EXPECT_TRUE(harness.pumpUntil([&w] { return GetActiveWindow() == w.handle() && GetFocus() == w.MemoFilename; }))
        << "the focus comes back to the control that had it";
    EXPECT_EQ(w.nameLengthLimit(), 60);
    EXPECT_EQ(w.currentFolder(), "C:\\Links");
    EXPECT_EQ(windowText(w.MemoURL), "kept");
}

TEST(Win32Window, WithoutASettingsFileTheDefaultsHold)
{
    WindowHarness harness;
    EXPECT_EQ(harness.window->nameLengthLimit(), 40);
    EXPECT_EQ(harness.window->currentFolder(), "");
    EXPECT_EQ(windowText(harness.window->LabelFolder), "");
}

// The label is as wide as its text, on one line; a folder too long for the frame is cut at the
// frame's line.
TEST(Win32Window, TheFolderLabelIsOneLineCutInsideItsFrame)
{
    // Kept outside the block because the second part measures the short label against the same
    // frame. The first harness must end with the block: its destructor deletes the settings file,
    // which the second harness writes anew.
    RECT frame {};
    {
        const std::string folder = "C:\\Liens \xC3\xA9t\xC3\xA9 \xE6\x9D\xB1\xE4\xBA\xAC " + std::string(200, 'x');
        WindowHarness harness("[OPTIONS]\r\nDefaultFolder=" + folder + "\r\n");
        TLinkStowF1& w = *harness.window;
        // Only the control's width is cut; its text stays the whole folder.
        EXPECT_EQ(windowText(w.LabelFolder), folder);
        const RECT label = placeInParent(w.LabelFolder);
        GetClientRect(w.GroupBox3, &frame);
        EXPECT_EQ(label.left, w.scale()(12));
        EXPECT_EQ(label.right - label.left, design::folderLabelWidthLimit(w.scale()));
        EXPECT_EQ(label.right, frame.right - design::kFrameLineWidth) << "inside its frame";
        EXPECT_EQ(label.bottom - label.top, w.scale()(13));
    }
    WindowHarness harness("[OPTIONS]\r\nDefaultFolder=C:\\Links\r\n");
    const RECT narrow = placeInParent(harness.window->LabelFolder);
    EXPECT_GT(narrow.right - narrow.left, harness.window->scale()(3));
    EXPECT_LT(narrow.right, frame.right / 2) << "as wide as its text";
}

// GetIconInfo makes new bitmaps that the caller has to delete, both of them. A black-and-white
// icon has no colour bitmap, so its mask is measured. A missing icon gives 0, which matches no
// expected size.
int iconWidth(HICON icon)
{
    ICONINFO info {};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bitmap {};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The design's pixels are those of a screen of 96 dpi, whatever text height the font that the
// system substitutes has; a move to a screen of another scale takes the layout, the font and the
// icons along.
TEST(Win32Window, TheLayoutFollowsTheScreensPixelsPerInch)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    struct Case
    {
        int dpi, width, height, fontHeight, smallIcon;
    };
    // The numbers follow from the design at 96 dpi: 427 * 144 / 96 is 640.5, cut to 640, and the
    // font height is 8 * 192 / 72 = 21.33, rounded to 21. The last case returns to 96, where sizes
    // worked out from the previous layout instead of the design would show their rounding errors.
    for (const Case& c :
         { Case { 144, 640, 381, -16, 24 }, Case { 192, 854, 508, -21, 32 }, Case { 96, 427, 254, -11, 16 } }) {
        SCOPED_TRACE(c.dpi);
        // The suggested rectangle is one pixel wide and high, so the checks tell its parts apart:
        // the window takes the corner from it, but its size from the design.
        RECT suggested { 300, 200, 301, 201 };
        SendMessageW(w.handle(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
        harness.pump();
        RECT client {};
        GetClientRect(w.handle(), &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, c.height);
        RECT outer {};
        GetWindowRect(w.handle(), &outer);
        EXPECT_EQ(outer.left, 300);
        EXPECT_EQ(outer.top, 200);
        LOGFONTW font {};
        ASSERT_NE(GetObjectW(w.font(), sizeof(font), &font), 0);
        EXPECT_EQ(font.lfHeight, c.fontHeight);
        for (const design::ControlDesign& row : design::kControls) {
            SCOPED_TRACE(std::string(row.name));
            const HWND control = w.control(row.control);
            const RECT place = placeInParent(control);
            // The expected place is worked out here by whole-number division and not with the
            // window's own scale, so a mistake in the scale cannot hide itself.
            EXPECT_EQ(place.left, row.geometry.left * c.dpi / 96);
            EXPECT_EQ(place.top, row.geometry.top * c.dpi / 96);
            // The folder label's width follows its text, so the table's width does not hold for
            // it.
            if (row.control != design::Control::LabelFolder) {
                EXPECT_EQ(place.right - place.left, row.geometry.width * c.dpi / 96);
            }
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), w.font());
        }
        EXPECT_EQ(iconWidth(reinterpret_cast<HICON>(SendMessageW(w.handle(), WM_GETICON, ICON_SMALL, 0))), c.smallIcon);
    }
}

// Text is UTF-8 inside and UTF-16 in the controls: every character shows and comes back.
TEST(Win32Window, TheBoxesShowAndGiveBackEveryCharacter)
{
    WindowHarness harness;
    TLinkStowF1& w = *harness.window;
    const std::string name
        = "\xE6\x9D\xB1\xE4\xBA\xAC \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xF0\x9F\x8E\x89 "
          "e\xCC\x81 \xD9\x85\xD8\xB1";
    harness.type(w.MemoFilename, name);
    EXPECT_EQ(windowText(w.MemoFilename), name);
    // The comparison above goes through both conversions, and equal mistakes in them would cancel
    // out. Reading the UTF-16 units directly checks what the control really holds; the emoji takes
    // two of them.
    wchar_t units[64] {};
    GetWindowTextW(w.MemoFilename, units, 64);
    EXPECT_STREQ(units, L"\u6771\u4EAC \u041C\u043E\u0441\u043A\u0432\u0430 \U0001F389 e\u0301 \u0645\u0631");
}

TEST(Win32Window, ExitAndTheCloseBoxEndWithExitCodeZero)
{
    for (const bool closeBox : { false, true }) {
        SCOPED_TRACE(closeBox ? "close box" : "Exit");
        WindowHarness harness;
        harness.type(harness.window->MemoURL, "unsaved");
        // Both requests are posted and not sent, so they pass through the message loop as a user's
        // would. The unsaved text must not hold up the end.
        if (closeBox)
            PostMessageA(harness.window->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostMessageA(harness.window->handle(), WM_COMMAND,
                         MAKEWPARAM(commandOf(design::Control::ButtonExit), BN_CLICKED),
                         reinterpret_cast<LPARAM>(harness.window->ButtonExit));
        // Starts at a value other than the expected one, so the 0 can only come from the quit
        // message.
        int exitCode = -1;
        EXPECT_FALSE(harness.pump(&exitCode)) << "a quit request";
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(IsWindow(harness.window->handle())) << "the window goes with the program's objects";
    }
}

class ThrowingClipboard final : public Clipboard
{
public:
    // Find URL asks this first, so the error comes before anything has been changed.
    bool hasText() override { throw std::runtime_error("Clipboard gone"); }
    std::string readText() override { return {}; }
    void writeText(const std::string&) override {}
};

TEST(Win32Window, AnErrorThatAHandlerRaisesIsShownAndTheProgramGoesOn)
{
    WindowHarness harness(std::nullopt, std::make_unique<ThrowingClipboard>());
    harness.type(harness.window->MemoURL, "before");
    harness.press(harness.window->ButtonParse);
    // The box shows the error's text with a full stop added.
    EXPECT_EQ(harness.boxes->shown, std::vector<std::string> { "Clipboard gone." });
    EXPECT_EQ(windowText(harness.window->MemoURL), "before") << "the rest of the handler is skipped";
    EXPECT_TRUE(harness.pump());
    harness.chooseMenuItem(design::MenuItem::Before);
    EXPECT_TRUE(harness.isChecked(design::MenuItem::Before));
}

// An error that escapes the behaviour's guard (here its own error box fails) reaches the window
// procedure, which shows the platform error box in its turn.
TEST(Win32Window, AnErrorThatEscapesAMessageIsShownAndTheProgramGoesOn)
{
    WindowHarness harness(std::nullopt, std::make_unique<ThrowingClipboard>());
    // The first box throws and brings the counter to 0, so the second one, for the new error, is
    // recorded. That leaves one entry, and the clipboard's own message never appears.
    harness.boxes->failingPlatformBoxes = 1;
    harness.press(harness.window->ButtonParse);
    EXPECT_EQ(harness.boxes->shown, std::vector<std::string> { "Cannot show the error box." });
    EXPECT_TRUE(harness.pump());
    harness.chooseMenuItem(design::MenuItem::Before);
    EXPECT_TRUE(harness.isChecked(design::MenuItem::Before));
}

// A multi-line edit control lays out a long text in quadratic time: a text too long to show
// shows its beginning, and the saves still take the whole text.
TEST(Win32Window, AHugeTextShowsItsBeginningAndIsSavedWhole)
{
    // Declared before the harness, so the folder is removed only after the window that saves into
    // it has gone.
    ScratchFolder folder("linkstow-huge");
    const std::string url = "ftp://" + std::string(1024 * 1024, 'x');
    WindowHarness harness("[OPTIONS]\r\nDefaultFolder=" + folder.path() + "\r\n",
                          std::make_unique<FakeClipboard>("Title " + url));
    TLinkStowF1& w = *harness.window;
    harness.press(w.ButtonParse);
    const std::string shown = windowText(w.MemoURL);
    EXPECT_EQ(shown.size(), BoxText::kShownLimit + 3);
    EXPECT_EQ(shown.substr(0, 6), "ftp://");
    EXPECT_NE(GetWindowLongPtrA(w.MemoURL, GWL_STYLE) & ES_READONLY, 0) << "read-only while it shows a part";
    harness.press(w.ButtonSave);
    // Looks only at the end of the file, so what stands before the URL line is not pinned down
    // here.
    const auto ends = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(ends(folder.content("Title.url"), "\r\nURL=" + url + "\r\n"));

    // This sets the control's text directly, past the window's own handling. The long address kept
    // for the box must then give way to the shown text, and the read-only style must go. The
    // second save uses the same name, Title.
    harness.type(w.MemoURL, "ftp://short/");
    harness.press(w.ButtonSave);
    EXPECT_TRUE(ends(folder.content("Title.url"), "\r\nURL=ftp://short/\r\n"))
        << "a box changed from outside holds what it shows";
    EXPECT_EQ(GetWindowLongPtrA(w.MemoURL, GWL_STYLE) & ES_READONLY, 0);
}

TEST(Win32Window, LocaleValuesComeFromTheSystemsDefaultLocale)
{
    WindowHarness harness;
    const LocaleValues& values = harness.window->localeValues();
    // The tests run in the en-US locale.
    EXPECT_EQ(values.shortDateFormat, "M/d/yyyy");
    EXPECT_EQ(values.dateSeparator, '/');
    EXPECT_EQ(values.timeSeparator, ':');
    EXPECT_TRUE(values.twelveHourClock);
    EXPECT_FALSE(values.hourLeadingZero);
    EXPECT_EQ(values.timeAMString, "AM");
    // Days are counted from Sunday and months from January, both starting at 0, so day 6 is
    // Saturday and month 11 is December.
    EXPECT_EQ(values.shortDayNames[0], "Sun");
    EXPECT_EQ(values.longDayNames[1], "Monday");
    EXPECT_EQ(values.longDayNames[6], "Saturday");
    EXPECT_EQ(values.longMonthNames[0], "January");
    EXPECT_EQ(values.shortMonthNames[11], "Dec");

    // Windows sends this message with "intl" when the regional settings change. Nothing has
    // changed here, so the values must come out the same after it.
    SendMessageA(harness.window->handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    EXPECT_EQ(harness.window->localeValues().shortDateFormat, "M/d/yyyy");
}

} // namespace
} // namespace linkstow
