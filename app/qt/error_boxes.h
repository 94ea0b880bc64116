#pragma once

#include <string>

class QWidget;

namespace linkstow {

// The box of a failed save: the design's caption, the given text, the error icon, one OK button.
void showSaveError(QWidget* parent, const std::string& text);

// The platform's error box: the given text, the application title as caption, one OK button.
void showPlatformError(QWidget* parent, const std::string& text);

} // namespace linkstow
