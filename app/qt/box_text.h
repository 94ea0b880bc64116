#pragma once

#include <string>

class QPlainTextEdit;

namespace linkstow {

// A box's whole text: its lines joined by CR LF, in UTF-8, every other character as typed.
std::string boxText(const QPlainTextEdit& box);
void setBoxText(QPlainTextEdit& box, const std::string& text);

} // namespace linkstow
