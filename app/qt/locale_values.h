#pragma once

#include "storage/date_time_text.h"

class QLocale;

namespace linkstow {

// The date and time settings of a Qt locale; the C locale gives none, so the defaults hold.
LocaleValues localeValuesOf(const QLocale& locale);

} // namespace linkstow
