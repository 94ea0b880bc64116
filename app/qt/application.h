#pragma once

namespace linkstow {

// Names the program to the desktop. No application display name is set: Qt would append it to
// every caption, and the captions are exact.
void setUpApplication();

} // namespace linkstow
