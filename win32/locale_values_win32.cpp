#include "win32/locale_values_win32.h"

#include "text/unicode_text.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <windows.h>

namespace linkstow {

namespace {

std::optional<std::string> localeText(LCID locale, LCTYPE item)
{
    const int size = GetLocaleInfoW(locale, item, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    std::wstring text(static_cast<size_t>(size), L'\0');
    const int written = GetLocaleInfoW(locale, item, text.data(), size);
    if (written <= 0)
        return std::nullopt;
    text.resize(static_cast<size_t>(written) - 1); // without the NUL
    return unicode::toUtf8(std::wstring_view(text));
}

void readText(LCID locale, LCTYPE item, std::string& value)
{
    if (const std::optional<std::string> text = localeText(locale, item))
        value = *text;
}

// A separator is one byte: one outside ASCII would not fit, and the default stays.
void readFirstCharacter(LCID locale, LCTYPE item, char& value)
{
    const std::optional<std::string> text = localeText(locale, item);
    if (text && !text->empty() && static_cast<unsigned char>(text->front()) < 0x80)
        value = text->front();
}

// A number item: 0 is "no", any other number "yes"; a text that is no number reads as 0.
void readFlag(LCID locale, LCTYPE item, bool& value, bool whenNonZero)
{
    if (const std::optional<std::string> text = localeText(locale, item))
        value = (std::atoi(text->c_str()) != 0) == whenNonZero;
}

void readChangeableValues(LCID locale, LocaleValues& values)
{
    readText(locale, LOCALE_SSHORTDATE, values.shortDateFormat);
    readText(locale, LOCALE_SLONGDATE, values.longDateFormat);
    readFirstCharacter(locale, LOCALE_SDATE, values.dateSeparator);
    readFirstCharacter(locale, LOCALE_STIME, values.timeSeparator);
    readFlag(locale, LOCALE_ITLZERO, values.hourLeadingZero, true);
    readFlag(locale, LOCALE_ITIME, values.twelveHourClock, false);
    readText(locale, LOCALE_S1159, values.timeAMString);
    readText(locale, LOCALE_S2359, values.timePMString);
}

void readNames(LCID locale, LocaleValues& values)
{
    for (int month = 0; month < 12; ++month) {
        readText(locale, LOCALE_SABBREVMONTHNAME1 + month, values.shortMonthNames[month]);
        readText(locale, LOCALE_SMONTHNAME1 + month, values.longMonthNames[month]);
    }
    // The locale's days run from Monday (1) to Sunday (7); ours start with Sunday.
    for (int day = 0; day < 7; ++day) {
        const int localeDay = day == 0 ? 6 : day - 1;
        readText(locale, LOCALE_SABBREVDAYNAME1 + localeDay, values.shortDayNames[day]);
        readText(locale, LOCALE_SDAYNAME1 + localeDay, values.longDayNames[day]);
    }
}

} // namespace

LocaleValues systemLocaleValues()
{
    const LCID locale = GetSystemDefaultLCID();
    LocaleValues values;
    readChangeableValues(locale, values);
    readNames(locale, values);
    return values;
}

} // namespace linkstow
