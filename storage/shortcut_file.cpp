/*
 * Composes a shortcut's text in memory and sends it through create, put, flush and close in that
 * order, each step running only if the one before succeeded.
 */
#include "storage/shortcut_file.h"

#include "storage/block_output.h"
#include "storage/clock.h"
#include "storage/date_time_text.h"
#include "storage/file_output.h"
#include "text/percent_encoding.h"

namespace linkstow {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSectionLine = "[InternetShortcut]\r\n";
constexpr std::string_view kUrlKey = "URL=";

std::string headerLine(std::string_view header, std::string_view dateTime)
{
    std::string line(header);
    line += dateTime;
    line += kLineEnd;
    return line;
}

std::string urlLine(std::string_view url)
{
    std::string line(kUrlKey);
    line += asciiAddress(url);
    line += kLineEnd;
    return line;
}

} // namespace

std::string shortcutText(std::string_view header, std::string_view dateTime, std::string_view url)
{
    // The section line is copied because operator+ does not join a std::string and a string_view.
    return headerLine(header, dateTime) + std::string(kSectionLine) + urlLine(url);
}

bool writeShortcutFile(FileOutput& file, const std::string& path, std::string_view header, std::string_view url,
                       Clock& clock, const LocaleValues& locale)
{
    // A failed create returns before the clock is read.
    if (!file.create(path))
        return false;
    BlockOutput output(file);
    const bool written = output.put(shortcutText(header, dateTimeText(clock.now(), locale), url)) && output.flush();
    // A failed put or flush skips close, because close is what gives the file its final name.
    return written && file.close();
}

} // namespace linkstow
