/*
 * Writes a date and time by walking a pattern from left to right. append keeps a Scan of the
 * pattern and appendItem picks a handler by the character at hand; the handler writes to m_out and
 * moves the scan past its item. Some items stand for whole patterns, taken from the locale values
 * or built here, and run through append again one level deeper. Each nested pattern has a Scan of
 * its own, while the output is shared.
 */
#include "storage/date_time_text.h"

#include "text/ascii.h"

#include <algorithm>

namespace linkstow {

namespace {

using ascii::startsWithIgnoringCase;

// Day of the week, 0 for Sunday, of a date of the Gregorian calendar.
int dayOfWeek(int year, int month, int day)
{
    static constexpr int kMonthOffset[] = { 0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4 };
    // January and February count as the end of the year before, so that a leap day comes last. For
    // 29 February 2024 the year is 2023 and the sum 2545, which leaves 4, a Thursday.
    if (month < 3)
        --year;
    // A month outside 1 to 12 must not index past the table.
    const int index = std::clamp(month, 1, 12) - 1;
    const int value = year + year / 4 - year / 100 + year / 400 + kMonthOffset[index] + day;
    // The remainder is negative for years far enough below zero; adding 7 brings it back to 0 to
    // 6.
    return ((value % 7) + 7) % 7;
}

// Holds references to the time and the locale values, so both must outlive it.
class DateTimeFormatter
{
public:
    DateTimeFormatter(const LocalTime& t, const LocaleValues& v)
        : m_t(t)
        , m_v(v)
    {}

    // Callable only on an rvalue, as it moves the text out and leaves the formatter spent.
    std::string take() && { return std::move(m_out); }

    void append(std::string_view pattern, int level)
    {
        // The caller's pattern is level 1 and a pattern it brings in is level 2. Anything deeper
        // adds nothing, which ends the recursion when a short date format itself contains "c" or
        // "ddddd".
        if (level > 2)
            return;
        Scan scan { pattern };
        // Every handler has to move scan.at forward, or this loop would not end.
        while (scan.at < pattern.size())
            appendItem(scan, level);
    }

private:
    struct Scan
    {
        std::string_view pattern;
        size_t at = 0;
        // The last letter item in upper case, with N for minutes; separators and quoted text leave
        // it as it was.
        char lastLetter = ' ';
    };

    // Works on a copy of the scan, so the caller's position stays.
    static size_t runLength(Scan scan) { return takeRun(scan); }

    static size_t takeRun(Scan& scan)
    {
        // The run compares exact characters, so "Dd" is two items of one letter each.
        const char letter = scan.pattern[scan.at];
        const size_t from = scan.at;
        while (scan.at < scan.pattern.size() && scan.pattern[scan.at] == letter)
            ++scan.at;
        return scan.at - from;
    }

    std::string shortTimePattern() const { return hourPattern() + ":mm" + clockPattern(); }
    std::string longTimePattern() const { return hourPattern() + ":mm:ss" + clockPattern(); }
    std::string hourPattern() const { return m_v.hourLeadingZero ? "hh" : "h"; }
    std::string clockPattern() const { return m_v.twelveHourClock ? " AMPM" : ""; }
    bool afternoon() const { return m_t.hour >= 12; }

    void appendNumber(int value, size_t minDigits)
    {
        std::string digits = std::to_string(value);
        if (digits.size() < minDigits)
            m_out.append(minDigits - digits.size(), '0');
        m_out += digits;
    }

    void appendName(const std::string* names, size_t count, int oneBased)
    {
        // A number outside the list, such as month 13, adds nothing.
        if (oneBased >= 1 && static_cast<size_t>(oneBased) <= count)
            m_out += names[oneBased - 1];
    }

    // The hour is on the 12-hour clock where an AMPM, AM/PM or A/P item comes before the next h.
    static bool twelveHourAhead(std::string_view rest)
    {
        for (size_t i = 0; i < rest.size(); ++i) {
            const char c = rest[i];
            if (c == '\'' || c == '"') {
                // Quoted text is skipped, so the a in "h 'at' ampm" does not count as an item.
                const size_t partner = rest.find(c, i + 1);
                i = partner == std::string_view::npos ? i : partner; // an unpaired quote is itself
            } else if (c == 'h' || c == 'H') {
                return false;
            } else if (c == 'a' || c == 'A') {
                // The first unquoted a settles the question, even when it starts no designator.
                const std::string_view here = rest.substr(i);
                return startsWithIgnoringCase(here, "AM/PM") || startsWithIgnoringCase(here, "A/P")
                    || startsWithIgnoringCase(here, "AMPM");
            }
        }
        return false;
    }

    void appendHour(Scan& scan, int)
    {
        // The run must be taken before looking ahead, or the hour's own h would end the search at
        // once.
        const size_t count = takeRun(scan);
        int hour = m_t.hour;
        if (twelveHourAhead(scan.pattern.substr(scan.at))) {
            // Hours 0 and 12 both become 12, and 13 becomes 1.
            hour = hour % 12;
            hour = hour == 0 ? 12 : hour;
        }
        appendNumber(hour, std::min<size_t>(count, 2));
    }

    void appendDesignator(Scan& scan, int)
    {
        const std::string_view here = scan.pattern.substr(scan.at);
        if (startsWithIgnoringCase(here, "AM/PM")) {
            // The text comes from the pattern itself and so keeps its case: "am/pm" gives "pm" in
            // the afternoon.
            m_out += here.substr(afternoon() ? 3 : 0, 2);
            scan.at += 5;
        } else if (startsWithIgnoringCase(here, "A/P")) {
            m_out += here.substr(afternoon() ? 2 : 0, 1);
            scan.at += 3;
        } else if (startsWithIgnoringCase(here, "AMPM")) {
            m_out += afternoon() ? m_v.timePMString : m_v.timeAMString;
            scan.at += 4;
        } else {
            m_out += here.front();
            scan.at += 1;
        }
    }

    void appendSeparator(char separator, Scan& scan)
    {
        // A zero character stands for no separator; the sign in the pattern is still passed over.
        if (separator != '\0')
            m_out += separator;
        ++scan.at;
    }

    void appendQuoted(Scan& scan, int)
    {
        const char quote = scan.pattern[scan.at];
        const size_t close = scan.pattern.find(quote, scan.at + 1);
        if (close == std::string_view::npos) {
            m_out += quote; // without its partner, a quote is itself
            ++scan.at;
            return;
        }
        // The text between the quotes is copied without being read as items; an empty pair adds
        // nothing.
        m_out += scan.pattern.substr(scan.at + 1, close - scan.at - 1);
        scan.at = close + 1;
    }

    void appendDay(Scan& scan, int level)
    {
        // One or two letters give the number, three or four the weekday's name, five the short
        // date format and more the long one. dayOfWeek counts from 0 but appendName from 1, hence
        // the + 1.
        const size_t count = takeRun(scan);
        if (count <= 2)
            appendNumber(m_t.day, count);
        else if (count == 3)
            appendName(m_v.shortDayNames.data(), 7, dayOfWeek(m_t.year, m_t.month, m_t.day) + 1);
        else if (count == 4)
            appendName(m_v.longDayNames.data(), 7, dayOfWeek(m_t.year, m_t.month, m_t.day) + 1);
        else
            append(count == 5 ? m_v.shortDateFormat : m_v.longDateFormat, level + 1);
    }

    void appendMonth(Scan& scan, int)
    {
        const size_t count = takeRun(scan);
        if (count <= 2)
            appendNumber(m_t.month, count);
        else
            appendName(count == 3 ? m_v.shortMonthNames.data() : m_v.longMonthNames.data(), 12, m_t.month);
    }

    void appendYear(Scan& scan, int)
    {
        // Even a single y gives two digits, so 2005 is "05"; three or more give at least four. The
        // added 100 keeps the remainder of a negative year from being negative.
        if (takeRun(scan) <= 2)
            appendNumber(((m_t.year % 100) + 100) % 100, 2);
        else
            appendNumber(m_t.year, 4);
    }

    void appendMinute(Scan& scan, int) { appendNumber(m_t.minute, std::min<size_t>(takeRun(scan), 2)); }

    void appendSecond(Scan& scan, int) { appendNumber(m_t.second, std::min<size_t>(takeRun(scan), 2)); }

    void appendTime(Scan& scan, int level)
    {
        // A single t leaves out the seconds; a longer run includes them.
        append(takeRun(scan) == 1 ? shortTimePattern() : longTimePattern(), level + 1);
    }

    void appendDateAndTime(Scan& scan, int level)
    {
        // Only moves past the run: "ccc" writes the same as "c".
        takeRun(scan);
        append(m_v.shortDateFormat, level + 1);
        // At exactly midnight only the date is written; milliseconds do not count.
        if (m_t.hour != 0 || m_t.minute != 0 || m_t.second != 0) {
            m_out += ' ';
            append(longTimePattern(), level + 1);
        }
    }

    void appendDateSeparator(Scan& scan, int) { appendSeparator(m_v.dateSeparator, scan); }

    void appendTimeSeparator(Scan& scan, int) { appendSeparator(m_v.timeSeparator, scan); }

    void appendAsItself(Scan& scan, int)
    {
        m_out += scan.pattern[scan.at];
        ++scan.at;
    }

    using Handler = void (DateTimeFormatter::*)(Scan& scan, int level);

    struct ItemHandler
    {
        char item; // the upper-case letter, or the sign
        Handler handler;
    };

    // The item must already be in upper case, as the table is compared exactly. Characters without
    // an entry are copied as they are.
    static Handler handlerOf(char item)
    {
        using F = DateTimeFormatter;
        static constexpr ItemHandler kItems[] = {
            { 'Y', &F::appendYear },          { 'M', &F::appendMonth },         { 'D', &F::appendDay },
            { 'H', &F::appendHour },          { 'N', &F::appendMinute },        { 'S', &F::appendSecond },
            { 'T', &F::appendTime },          { 'C', &F::appendDateAndTime },   { 'A', &F::appendDesignator },
            { '/', &F::appendDateSeparator }, { ':', &F::appendTimeSeparator }, { '\'', &F::appendQuoted },
            { '"', &F::appendQuoted },
        };
        for (const ItemHandler& entry : kItems) {
            if (entry.item == item)
                return entry.handler;
        }
        return &F::appendAsItself;
    }

    void appendItem(Scan& scan, int level)
    {
        const char starter = scan.pattern[scan.at];
        char item = ascii::toUpper(starter);
        if (ascii::isLetter(starter)) {
            // An m after an hour means minutes if its run has at most two letters. In "hh:mm
            // dd/mm" the first mm follows H and gives minutes; the second follows D and gives the
            // month.
            if (item == 'M' && scan.lastLetter == 'H' && runLength(scan) <= 2)
                item = 'N';
            // Storing N rather than M means a second m after the minutes is a month again.
            scan.lastLetter = item;
        }
        (this->*handlerOf(item))(scan, level);
    }

    const LocalTime& m_t;
    const LocaleValues& m_v;
    std::string m_out;
};

} // namespace

std::string formatDateTime(std::string_view pattern, const LocalTime& t, const LocaleValues& v)
{
    DateTimeFormatter formatter(t, v);
    formatter.append(pattern, 1);
    return std::move(formatter).take();
}

// The pattern "c" gives the short date and, except at midnight, the time with seconds.
std::string dateTimeText(const LocalTime& t, const LocaleValues& v) { return formatDateTime("c", t, v); }

} // namespace linkstow
