#pragma once

#include <array>
#include <string>
#include <string_view>

namespace linkstow {

struct LocalTime
{
    int year, month, day, hour, minute, second, millisecond;
};

// The date and time settings of a locale. Default-constructed, it holds the values used where a
// locale gives none.
struct LocaleValues
{
    std::string shortDateFormat = "m/d/yy", longDateFormat = "mmmm d, yyyy";
    char dateSeparator = '/', timeSeparator = ':';
    bool hourLeadingZero = false, twelveHourClock = true;
    std::string timeAMString = "am", timePMString = "pm";
    std::array<std::string, 12> shortMonthNames { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    std::array<std::string, 12> longMonthNames {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"
    };
    std::array<std::string, 7> shortDayNames { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    std::array<std::string, 7> longDayNames { "Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday" };
};

// Applies a date and time pattern. Letters are read without regard to case; a run of one letter
// in one case is one item:
//   d dd day, ddd dddd short/long day name, ddddd short date, dddddd+ long date;
//   m mm month (minutes right after an h item), mmm short and mmmm+ long month name (after an h too);
//   y yy two-digit year, yyy+ four digits; h hh hour (12-hour clock where AMPM, AM/PM or A/P
//   follows before the next h), n nn minutes, s ss seconds; t short time, tt+ long time;
//   c short date and, unless the time is 00:00:00, a blank and the long time;
//   AMPM the locale's designator, AM/PM and A/P the letters as written; / and : the separators;
//   text in single or double quotes as written (a quote without its partner is itself); anything
//   else as itself.
// The patterns that d, t and c bring in are expanded one level deep; deeper ones give nothing.
std::string formatDateTime(std::string_view pattern, const LocalTime& t, const LocaleValues& v);

// The text that a shortcut's header carries: the short date, then the long time unless 00:00:00.
std::string dateTimeText(const LocalTime& t, const LocaleValues& v);

} // namespace linkstow
