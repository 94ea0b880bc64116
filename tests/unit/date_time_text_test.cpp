/*
 * Checks how date and time patterns are turned into text under given locale values. A table runs
 * single patterns against fixed times in the default locale. Separate tests then change the locale
 * values to cover other formats, separators, clocks and patterns that refer to each other. The
 * times are constants, so no result depends on the clock or the settings of the machine.
 */
#include "storage/date_time_text.h"

#include <gtest/gtest.h>

namespace linkstow {
namespace {

// Saturday, 7 March 1998, 15:07:09.250
constexpr LocalTime kAfternoon { 1998, 3, 7, 15, 7, 9, 250 };
// The milliseconds are set on purpose: the time still counts as midnight, and the pattern "c"
// gives the date alone.
constexpr LocalTime kMidnight { 1998, 3, 7, 0, 0, 0, 999 };
// Hour 0 shows as 12 am on a twelve-hour clock, and the one-digit minutes and seconds show where
// zeros are filled in.
constexpr LocalTime kMorning { 2005, 11, 20, 0, 5, 3, 0 };
constexpr LocalTime kNoon { 2005, 11, 20, 12, 0, 1, 0 };

struct PatternCase
{
    const char* name;
    const char* pattern;
    LocalTime time;
    std::string text;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class FormatDateTime : public testing::TestWithParam<PatternCase>
{};

TEST_P(FormatDateTime, InTheDefaultLocale)
{
    // Default locale values, so the expected names, separators and day parts in the table are
    // those of LocaleValues itself.
    EXPECT_EQ(formatDateTime(GetParam().pattern, GetParam().time, LocaleValues {}), GetParam().text);
}

// An "m" or "mm" means minutes when the last letter run before it, quoted text aside, is an hour;
// otherwise it means the month. In kAfternoon these are 7 and 3, so "h:mm mm" gives "15:07 03". An
// hour uses the twelve-hour clock only if a designator follows before the next hour: "h h AMPM"
// gives "15 3 pm". A quote without a partner is printed as itself and hides nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Letters, FormatDateTime,
    testing::Values(
        PatternCase { "Day", "d", kAfternoon, "7" }, PatternCase { "DayTwoDigits", "dd", kAfternoon, "07" },
        PatternCase { "ShortDayName", "ddd", kAfternoon, "Sat" },
        PatternCase { "LongDayName", "dddd", kAfternoon, "Saturday" },
        PatternCase { "DayNameOfSunday", "dddd", kMorning, "Sunday" },
        PatternCase { "ShortDate", "ddddd", kAfternoon, "3/7/98" },
        PatternCase { "LongDate", "dddddd", kAfternoon, "March 7, 1998" },
        PatternCase { "LongDateForMore", "ddddddddd", kAfternoon, "March 7, 1998" },
        PatternCase { "Month", "m", kAfternoon, "3" }, PatternCase { "MonthTwoDigits", "mm", kAfternoon, "03" },
        PatternCase { "ShortMonthName", "mmm", kAfternoon, "Mar" },
        PatternCase { "LongMonthName", "mmmm", kAfternoon, "March" },
        PatternCase { "LongMonthNameForMore", "MMMMMM", kAfternoon, "March" },
        PatternCase { "RunsAreOneCaseEach", "MmM", kAfternoon, "333" },
        PatternCase { "MinutesAfterHour", "h:m", kAfternoon, "15:7" },
        PatternCase { "MinutesTwoDigitsAfterHour", "hh:mm", kAfternoon, "15:07" },
        PatternCase { "MonthAfterMinutes", "h:mm mm", kAfternoon, "15:07 03" },
        PatternCase { "MonthAfterOtherLetter", "h x m", kAfternoon, "15 x 3" },
        PatternCase { "ShortMonthNameAfterHour", "h:mmm", kAfternoon, "15:Mar" },
        PatternCase { "LongMonthNameAfterHour", "hh MMMMM m", kAfternoon, "15 March 3" },
        PatternCase { "QuotedTextKeepsTheHour", "h'x'm", kAfternoon, "15x7" },
        PatternCase { "YearTwoDigits", "y", kMorning, "05" },
        PatternCase { "YearTwoDigitsOfTwo", "yy", kAfternoon, "98" },
        PatternCase { "YearFourDigits", "yyy", kAfternoon, "1998" },
        PatternCase { "YearFourDigitsOfFour", "YYYY", kAfternoon, "1998" },
        PatternCase { "Hour", "h", kAfternoon, "15" }, PatternCase { "HourTwoDigits", "hh", kMorning, "00" },
        PatternCase { "HourMoreLetters", "hhhh", kMorning, "00" },
        PatternCase { "TwelveHourDesignator", "h AMPM", kAfternoon, "3 pm" },
        PatternCase { "TwelveHourMidnight", "h ampm", kMorning, "12 am" },
        PatternCase { "TwelveHourNoon", "hh AMPM", kNoon, "12 pm" },
        PatternCase { "AmPmAsWritten", "h Am/pM", kAfternoon, "3 pM" },
        PatternCase { "AmPmMorning", "h Am/pM", kMorning, "12 Am" },
        PatternCase { "APAsWritten", "hh a/P", kAfternoon, "03 P" },
        PatternCase { "APMorning", "hh a/P", kMorning, "12 a" },
        PatternCase { "DesignatorOnlyRulesUpToNextHour", "h AMPM h", kAfternoon, "3 pm 15" },
        PatternCase { "NoDesignatorBeforeNextHour", "h h AMPM", kAfternoon, "15 3 pm" },
        PatternCase { "QuotedDesignatorDoesNotCount", "h 'AMPM'", kAfternoon, "15 AMPM" },
        PatternCase { "OtherALetterDoesNotCount", "h a AMPM", kAfternoon, "15 a pm" },
        PatternCase { "Minutes", "n", kAfternoon, "7" }, PatternCase { "MinutesTwoDigits", "NNN", kAfternoon, "07" },
        PatternCase { "Seconds", "s", kAfternoon, "9" }, PatternCase { "SecondsTwoDigits", "sss", kAfternoon, "09" },
        PatternCase { "ShortTime", "t", kAfternoon, "3:07 pm" },
        PatternCase { "LongTime", "tt", kAfternoon, "3:07:09 pm" },
        PatternCase { "DateAndTime", "c", kAfternoon, "3/7/98 3:07:09 pm" },
        PatternCase { "DateAloneAtMidnight", "c", kMidnight, "3/7/98" },
        PatternCase { "Separators", "d/m h:n", kAfternoon, "7/3 15:7" },
        PatternCase { "SingleQuotes", "'d m' d", kAfternoon, "d m 7" },
        PatternCase { "DoubleQuotes", "\"h\"h", kAfternoon, "h15" },
        PatternCase { "UnpairedQuoteIsItself", "d 'yy", kAfternoon, "7 '98" },
        PatternCase { "UnpairedDoubleQuoteHidesNoDesignator", "\"h AMPM", kAfternoon, "\"3 pm" },
        PatternCase { "PairAfterUnpairedQuote", "\"d 'm'", kAfternoon, "\"7 m" },
        PatternCase { "OtherCharacters", "d-z,q!", kAfternoon, "7-z,q!" },
        PatternCase { "LoneA", "a", kAfternoon, "a" }),
    [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

// Fields not set here keep their defaults, so "3:07:09 PM" still takes its twelve-hour clock and
// its separators from LocaleValues.
LocaleValues unitedStates()
{
    LocaleValues v;
    v.shortDateFormat = "M/d/yy";
    v.longDateFormat = "dddd, MMMM d, yyyy";
    v.timeAMString = "AM";
    v.timePMString = "PM";
    return v;
}

TEST(DateTimeText, ExampleInDefaultAndUnitedStatesLocales)
{
    EXPECT_EQ(dateTimeText(kAfternoon, LocaleValues {}), "3/7/98 3:07:09 pm");
    EXPECT_EQ(dateTimeText(kAfternoon, unitedStates()), "3/7/98 3:07:09 PM");
}

TEST(DateTimeText, MidnightGivesTheDateAloneWhateverTheMilliseconds)
{
    EXPECT_EQ(dateTimeText(kMidnight, unitedStates()), "3/7/98");
    // One second past midnight is enough to bring the time back, with hour 0 written as 12.
    EXPECT_EQ(dateTimeText({ 1998, 3, 7, 0, 0, 1, 0 }, unitedStates()), "3/7/98 12:00:01 AM");
}

TEST(DateTimeText, TwentyFourHourClockWithLeadingZeroAndSeparators)
{
    LocaleValues v;
    // The slashes stand for the date separator and come out as dots. With no hour before it, "mm"
    // is the month, here 11.
    v.shortDateFormat = "dd/mm/yyyy";
    v.dateSeparator = '.';
    v.timeSeparator = '-';
    v.hourLeadingZero = true;
    v.twelveHourClock = false;
    EXPECT_EQ(dateTimeText(kMorning, v), "20.11.2005 00-05-03");
    // The short time has no seconds, but follows the same separator, leading zero and 24-hour
    // clock.
    EXPECT_EQ(formatDateTime("t", kMorning, v), "00-05");
}

// A locale format may itself contain letters that stand for a locale format. These are expanded
// once and give nothing at the next level, so formats that name themselves or each other cannot
// recurse without end.
TEST(DateTimeText, NestedPatternsExpandOneLevelOnly)
{
    LocaleValues v;
    v.shortDateFormat = "ddddd";
    v.longDateFormat = std::string(1, 'c'); // not a literal: GCC 12 warns falsely of an overlap (-Wrestrict)
    // The outer "ddddd" is replaced by the short date format, and the "ddddd" found inside that
    // adds nothing.
    EXPECT_EQ(formatDateTime("ddddd", kAfternoon, v), "");
    EXPECT_EQ(formatDateTime("dddddd", kAfternoon, v), " "); // the blank before a time that is not expanded
    // At midnight "c" adds neither blank nor time, so with the date empty as well nothing is left.
    EXPECT_EQ(formatDateTime("c", kMidnight, v), "");
}

} // namespace
} // namespace linkstow
