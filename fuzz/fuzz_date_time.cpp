// The date and time formatter with arbitrary patterns, times and locale values.
#include "storage/date_time_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class Bytes
{
public:
    // The bytes are borrowed, so data must outlive this object.
    Bytes(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {}
    // Gives 0 once the input is used up, so a short input still fills every value.
    uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string text()
    {
        // The length is 0 to 23, and the loop stops earlier when the input ends.
        const size_t length = next() % 24;
        std::string text;
        for (size_t i = 0; i < length && m_at < m_size; ++i)
            text += static_cast<char>(next());
        return text;
    }
    // Does not move m_at, so it has to be the last read. m_at stays at or below m_size, so the
    // subtraction cannot wrap.
    std::string rest() { return std::string(reinterpret_cast<const char*>(m_data) + m_at, m_size - m_at); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    linkstow::LocalTime t {};
    // Years run from -1000 to 9200 in steps of 40. The remainders below also let in values just
    // outside the calendar, such as month 0 or 13 and hour 24.
    t.year = bytes.next() * 40 - 1000;
    t.month = bytes.next() % 14;
    t.day = bytes.next() % 33;
    t.hour = bytes.next() % 25;
    t.minute = bytes.next() % 61;
    t.second = bytes.next() % 61;
    t.millisecond = bytes.next();
    linkstow::LocaleValues v;
    const uint8_t flags = bytes.next();
    v.hourLeadingZero = (flags & 1) != 0;
    v.twelveHourClock = (flags & 2) != 0;
    v.dateSeparator = static_cast<char>(bytes.next());
    v.timeSeparator = static_cast<char>(bytes.next());
    v.shortDateFormat = bytes.text();
    v.longDateFormat = bytes.text();
    v.timeAMString = bytes.text();
    v.timePMString = bytes.text();
    v.longMonthNames[0] = bytes.text();
    const std::string pattern = bytes.rest();

    const std::string text = linkstow::formatDateTime(pattern, t, v);
    // Patterns nest one level deep, so the text stays within a bound of the inputs' sizes.
    const size_t bound = (pattern.size() + 1) * (64 + 4 * (v.shortDateFormat.size() + v.longDateFormat.size() + 64));
    // The added constants keep the bound above zero for empty inputs: with no pattern and no date
    // formats it is 320, so up to 1280 characters pass.
    if (text.size() > bound * 4)
        std::abort();
    linkstow::dateTimeText(t, v);
    return 0;
}
