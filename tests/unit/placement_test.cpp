/*
 * Checks placeInside against a table of window sizes and screen areas. Each row gives the window's
 * outer size, the usable area as left, top, width and height, and the place expected for the top
 * left corner. The designed place, 229, 109 in these rows, is kept when the window fits there;
 * otherwise each axis moves by itself, just far enough.
 */
#include "window/placement.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

struct PlacementRow
{
    const char* name;
    design::Size outer;
    ScreenArea area;
    design::Point expected;
};

class Placement : public testing::TestWithParam<PlacementRow>
{};

TEST_P(Placement, KeepsTheDesignedPlaceOrMovesInJustEnough)
{
    const PlacementRow& row = GetParam();
    const design::Point place = placeInside(design::kWindowPlace, row.outer, row.area);
    EXPECT_EQ(place.x, row.expected.x);
    EXPECT_EQ(place.y, row.expected.y);
}

// The window's outer size (client area, frame, title bar and menu) at 100 % and at 200 %.
constexpr design::Size kAtOne { 433, 300 };
constexpr design::Size kAtTwo { 866, 600 };

// An overhang is taken off the place: for a window of 433 x 300 in an area of 640 x 400, x becomes
// 640 - 433 = 207 and y becomes 400 - 300 = 100. When the window is larger than the area, the left
// or top edge wins, so a width of 866 in 800 gives x = 0. An area need not start at the origin:
// the screen from -1280 to 0 gives 0 - 433 = -433.
INSTANTIATE_TEST_SUITE_P(
    Rows, Placement,
    testing::Values(PlacementRow { "FitsWhereDesigned", kAtOne, { 0, 0, 1024, 768 }, { 229, 109 } },
                    PlacementRow { "TouchesTheRightAndBottomEdgesExactly", kAtOne, { 0, 0, 662, 409 }, { 229, 109 } },
                    PlacementRow { "OnePixelTooFarRightMovesOneLeft", kAtOne, { 0, 0, 661, 768 }, { 228, 109 } },
                    // 1280 x 800 at 200 %: 640 x 400 in Qt's pixels.
                    PlacementRow { "HalfTheScreenMovesLeftAndUp", kAtOne, { 0, 0, 640, 400 }, { 207, 100 } },
                    // 1280 x 720 in the screen's own pixels at 200 %, less a panel of 40 at the bottom.
                    PlacementRow { "DoubleScaleAboveABottomPanel", kAtTwo, { 0, 0, 1280, 680 }, { 229, 80 } },
                    PlacementRow { "APanelOnTheLeftPushesRight", kAtOne, { 300, 0, 980, 768 }, { 300, 109 } },
                    PlacementRow { "APanelAtTheTopPushesDown", kAtOne, { 0, 120, 1024, 648 }, { 229, 120 } },
                    PlacementRow { "ABottomPanelMovesItUp", kAtOne, { 0, 0, 1024, 380 }, { 229, 80 } },
                    PlacementRow { "TooWideStartsAtTheLeftEdge", kAtTwo, { 0, 0, 800, 1200 }, { 0, 109 } },
                    PlacementRow { "TooTallStartsAtTheTopEdge", kAtTwo, { 0, 30, 1920, 500 }, { 229, 30 } },
                    PlacementRow { "ASecondScreenRightOfTheFirst", kAtOne, { 1920, 0, 1280, 1024 }, { 1920, 109 } },
                    PlacementRow { "AScreenLeftOfTheOrigin", kAtOne, { -1280, -200, 1280, 1024 }, { -433, 109 } }),
    [](const testing::TestParamInfo<PlacementRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace linkstow
