#pragma once

#include "window/design.h"

namespace linkstow {

// A rectangle of the screen, in the shell's pixels.
struct ScreenArea
{
    int left = 0, top = 0, width = 0, height = 0;
};

// Where a window of the given outer size goes: at the designed top-left corner where the whole
// window lies inside the screen's area (the screen less its task bars and panels), else moved in
// just enough, along each axis apart. A window wider or taller than the area starts at the
// area's left or top edge, so that its title bar and menu stay reachable.
design::Point placeInside(design::Point designed, design::Size outer, const ScreenArea& area);

} // namespace linkstow
