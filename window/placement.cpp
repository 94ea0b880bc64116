/*
 * Clamps a window's corner into a screen area, one axis at a time through a shared helper.
 */
#include "window/placement.h"

#include <algorithm>

namespace linkstow {

namespace {

int moveInside(int designed, int length, int areaStart, int areaLength)
{
    const int farthest = areaStart + areaLength - length;
    // The outer max decides: length 900 in an area of 800 from 0 makes farthest -100, yet 0 is
    // returned.
    return std::max(areaStart, std::min(designed, farthest));
}

} // namespace

design::Point placeInside(design::Point designed, design::Size outer, const ScreenArea& area)
{
    return { moveInside(designed.x, outer.width, area.left, area.width),
             moveInside(designed.y, outer.height, area.top, area.height) };
}

} // namespace linkstow
