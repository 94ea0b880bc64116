#pragma once

#include <QString>
#include <string_view>

namespace linkstow {

// A UTF-8 text of the design or the core as Qt's text.
inline QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace linkstow
