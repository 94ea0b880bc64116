#pragma once

#include "date_time_text.h"

namespace linkstow {

// The date and time values of the system's default locale; an item the locale does not give
// keeps the default of LocaleValues.
LocaleValues systemLocaleValues();

// After the system announced a change of its settings: the patterns, separators and designators
// read again, the month and day names kept as they were read at start.
LocaleValues rereadLocaleValues(const LocaleValues& current);

} // namespace linkstow
