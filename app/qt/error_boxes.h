#pragma once

#include <string>

class QWidget;

namespace linkstow {

// The box of a failed save: the design's caption and text, the error icon, one OK button.
void showSaveError(QWidget* parent);

// The platform's error box: the given text, the application title as caption, one OK button.
void showPlatformError(QWidget* parent, const std::string& text);

} // namespace linkstow
