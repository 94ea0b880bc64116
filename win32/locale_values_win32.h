#pragma once

#include "storage/date_time_text.h"

namespace linkstow {

// The date and time values of the system's default locale; an item the locale does not give
// keeps the default of LocaleValues.
LocaleValues systemLocaleValues();

} // namespace linkstow
