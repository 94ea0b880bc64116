#pragma once

class QWidget;

namespace linkstow {

// The box of a failed save: caption "Error", the error icon, one OK button.
void showSaveError(QWidget* parent);

// The box of an error that a handler did not handle: its message and ".", caption "LinkStow".
void showHandlerError(QWidget* parent, const char* message);

} // namespace linkstow
