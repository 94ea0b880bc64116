#pragma once

#include <cstddef>
#include <string_view>

namespace linkstow {

// The first position at or after a given one where something stands (the text's size when
// nothing does), kept from the last question: a question within the stretch already searched
// costs nothing.
class Landmark
{
public:
    using Search = size_t (*)(std::string_view text, size_t from);

    Landmark(std::string_view text, Search search)
        : m_text(text)
        , m_search(search)
    {}

    // What a search from `position` found, known beforehand.
    void know(size_t position, size_t found)
    {
        m_askedFrom = position;
        m_found = found;
    }

    size_t from(size_t position)
    {
        if (position < m_askedFrom || position > m_found) {
            m_found = m_search(m_text, position);
            m_askedFrom = position;
        }
        return m_found;
    }

private:
    std::string_view m_text;
    Search m_search;
    size_t m_askedFrom = std::string_view::npos;
    size_t m_found = 0;
};

} // namespace linkstow
