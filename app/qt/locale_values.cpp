/*
 * Reads the date and time settings out of a QLocale. Names and formats are copied as UTF-8, while
 * the separators, the hour's leading zero and the twelve-hour clock are worked out from Qt's
 * format strings. A separator that cannot be worked out keeps the value LocaleValues starts with.
 */
#include "app/qt/locale_values.h"

#include <QLocale>

namespace linkstow {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

// A separator is one byte here; a locale whose separator is not ASCII keeps the default.
char asciiOr(QChar c, char fallback)
{
    // A '.' or '/' passes; a blank, a control character or U+202F gives the fallback.
    return c.unicode() > ' ' && c.unicode() < 127 ? static_cast<char>(c.unicode()) : fallback;
}

// The first character after the first run of format letters, e.g. '/' of "M/d/yy".
char separatorAfterFirstField(const QString& format, char fallback)
{
    qsizetype i = 0;
    while (i < format.size() && format[i].isLetter())
        ++i;
    // With "dd.MM.yyyy" the loop stops at i = 2 and gives '.'. A format that begins with no
    // letter, or holds nothing but letters, gives the fallback.
    return i > 0 && i < format.size() ? asciiOr(format[i], fallback) : fallback;
}

char separatorAfterHours(const QString& timeFormat, char fallback)
{
    const qsizetype hours = timeFormat.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    // Starting at the hours skips a day-half marker put first: "AP h:mm" is cut to "h:mm" and
    // gives ':'.
    return hours < 0 ? fallback : separatorAfterFirstField(timeFormat.mid(hours), fallback);
}

} // namespace

LocaleValues localeValuesOf(const QLocale& locale)
{
    LocaleValues values;
    if (locale.language() == QLocale::C)
        return values;

    values.shortDateFormat = utf8(locale.dateFormat(QLocale::ShortFormat));
    values.longDateFormat = utf8(locale.dateFormat(QLocale::LongFormat));
    values.dateSeparator = separatorAfterFirstField(locale.dateFormat(QLocale::ShortFormat), values.dateSeparator);

    const QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    values.timeSeparator = separatorAfterHours(timeFormat, values.timeSeparator);
    // "HH:mm:ss" has the leading zero, "h:mm:ss" has not.
    values.hourLeadingZero = timeFormat.contains(QLatin1String("hh"), Qt::CaseInsensitive);
    values.twelveHourClock = timeFormat.contains(QLatin1String("ap"), Qt::CaseInsensitive);
    values.timeAMString = utf8(locale.amText());
    values.timePMString = utf8(locale.pmText());

    for (int month = 1; month <= 12; ++month) {
        values.shortMonthNames[month - 1] = utf8(locale.monthName(month, QLocale::ShortFormat));
        values.longMonthNames[month - 1] = utf8(locale.monthName(month, QLocale::LongFormat));
    }
    for (int day = 0; day < 7; ++day) {
        const int qtDay = day == 0 ? 7 : day; // Qt counts from Monday, the names from Sunday
        values.shortDayNames[day] = utf8(locale.dayName(qtDay, QLocale::ShortFormat));
        values.longDayNames[day] = utf8(locale.dayName(qtDay, QLocale::LongFormat));
    }
    return values;
}

} // namespace linkstow
