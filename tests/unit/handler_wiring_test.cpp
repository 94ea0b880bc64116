/*
 * Checks the wiring between the window's design tables and the handlers behind them, from two
 * directions. The first test walks both tables and looks only at which handler pointer a row gets.
 * The parameterised test then runs one handler per case on a window with a known clipboard, URL
 * and name, and reads the effect from the view or the folder. So a missing or shared handler fails
 * in the first test, and two swapped handlers, which it would let through, fail in the second.
 */
#include "tests/support/window_fixture.h"
#include "window/handler_wiring.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <variant>
#include <vector>

namespace linkstow {
namespace {

using design::Control;
using design::MenuItem;
using Source = std::variant<Control, MenuItem>;

// The generic lambda is compiled once for Control and once for MenuItem, so overload resolution
// picks the matching handlerOf and a WiringCase can hold either kind.
Handler handlerOfSource(const Source& source)
{
    return std::visit([](auto wired) { return handlerOf(wired); }, source);
}

TEST(HandlerWiring, EveryButtonAndEveryMenuItemButTheSeparatorRunsAHandlerOfItsOwn)
{
    // Shared by both loops, so a menu item that got a button's handler fails as a duplicate too.
    std::vector<Handler> handlers;
    for (const design::ControlDesign& row : design::kControls) {
        const Handler handler = handlerOf(row.control);
        // Compared both ways: a button without a handler fails, and so does a control of another
        // kind that has one.
        EXPECT_EQ(handler != nullptr, row.kind == design::ControlKind::Button) << row.name;
        if (handler != nullptr) {
            EXPECT_EQ(std::find(handlers.begin(), handlers.end(), handler), handlers.end()) << row.name;
            handlers.push_back(handler);
        }
    }
    for (const design::MenuItemDesign& row : design::kMenuItems) {
        const Handler handler = handlerOf(row.item);
        EXPECT_EQ(handler != nullptr, !row.separator) << row.name;
        if (handler != nullptr) {
            EXPECT_EQ(std::find(handlers.begin(), handlers.end(), handler), handlers.end()) << row.name;
            handlers.push_back(handler);
        }
    }
}

// What the handler a row runs leaves behind on the stand-in view and in the folder.
enum class Effect
{
    FindsAUrl,
    QuickSaves,
    AsksWhereToSave,
    Quits,
    ChecksAutomatic,
    ChecksBefore,
    ChecksAfter,
    TurnsSkipHtmlOff
};

struct WiringCase
{
    const char* name;
    Source source;
    Effect effect;
};

void PrintTo(const WiringCase& c, std::ostream* os) { *os << c.name; }

class WiredHandler : public WindowFixture, public testing::WithParamInterface<WiringCase>
{};

TEST_P(WiredHandler, IsTheOneTheDesignNames)
{
    const WiringCase& row = GetParam();
    m_clipboardText = "Title ftp://c.d/";
    WindowBehaviour& w = activated("[OPTIONS]\nDefaultFolder=" + folder() + "\n");
    // A side other than the one the row checks, so that the row sees its own handler's mark.
    if (row.effect == Effect::ChecksBefore)
        w.AfterClick();
    else
        w.BeforeClick();
    // Differs from the address on the clipboard, so the box shows whether the press replaced it.
    // The name set below is where News.url in the save cases comes from.
    m_view.urlBox = "ftp://a.b/x";
    m_view.nameBox = "News";

    const Handler handler = handlerOfSource(row.source);
    // Calling through a null member pointer is undefined, so the test must stop here and not just
    // record the failure.
    ASSERT_NE(handler, nullptr);
    (w.*handler)();

    switch (row.effect) {
    case Effect::FindsAUrl:
        EXPECT_EQ(m_view.urlBox, "ftp://c.d/");
        break;
    case Effect::QuickSaves:
        EXPECT_NE(content("News.url"), "<missing>");
        break;
    case Effect::AsksWhereToSave:
        // The whole list is compared, so a second entry fails as well as a wrong one.
        EXPECT_EQ(m_view.presets, std::vector<std::string> { "News.url" });
        break;
    case Effect::Quits:
        EXPECT_EQ(m_view.quitRequests, 1);
        break;
    case Effect::ChecksAutomatic:
        EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::Automatic));
        break;
    case Effect::ChecksBefore:
        EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::Before));
        break;
    case Effect::ChecksAfter:
        EXPECT_TRUE(isChecked(*m_view.marks, MenuItem::After));
        break;
    case Effect::TurnsSkipHtmlOff:
        EXPECT_FALSE(m_view.marks->skipHtml);
        break;
    }
    // Catches a row wired to a handler that saves, even where its own check above happens to hold.
    if (row.effect != Effect::QuickSaves) {
        EXPECT_EQ(count(), 0U) << "nothing saved";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WiredHandler,
                         testing::Values(WiringCase { "ButtonParse", Control::ButtonParse, Effect::FindsAUrl },
                                         WiringCase { "ButtonSave", Control::ButtonSave, Effect::QuickSaves },
                                         WiringCase { "ButtonSaveIn", Control::ButtonSaveIn, Effect::AsksWhereToSave },
                                         WiringCase { "ButtonExit", Control::ButtonExit, Effect::Quits },
                                         WiringCase { "Automatic", MenuItem::Automatic, Effect::ChecksAutomatic },
                                         WiringCase { "Before", MenuItem::Before, Effect::ChecksBefore },
                                         WiringCase { "After", MenuItem::After, Effect::ChecksAfter },
                                         WiringCase { "SkipHTML", MenuItem::SkipHTML, Effect::TurnsSkipHtmlOff }),
                         [](const testing::TestParamInfo<WiringCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace linkstow
