#pragma once

#include "extract/byte_block.h"
#include "text/character_cut.h"
#include "text/character_references.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace linkstow {

// The characters the name filter deletes; classify() compares a block with the same bytes.
constexpr std::string_view kNameFilter = "\"-./:<>?\\|";

// Blanks and control bytes (both read as blanks), and the characters of the name filter.
struct ByteClasses
{
    uint64_t blank;
    uint64_t filtered;
};

inline ByteClasses classify(const ByteBlock& block)
{
    return { block.atMost(' '), block.equalToAny('"', '-', '.', '/', ':', '<', '>', '?', '\\', '|') };
}

// Collects the name a block at a time, deleting the filtered characters and collapsing runs of
// blanks as it goes, so that each deletion rule costs one pass. With a length limit it stops
// once it holds enough bytes to drop a leading blank and cut without splitting a character.
// Where it decodes character references (a name without its tags), it reads them from the bytes
// it is given before it filters, a no-break space as a blank. The name is built in the buffer it
// is given, emptied first, so that a walk naming address after address reuses one.
class NameBuilder
{
public:
    explicit NameBuilder(int32_t limit, bool decodeReferences = false, std::string buffer = {})
        : m_limit(limit)
        , m_wanted(limit > 0 ? static_cast<size_t>(limit) + 4 : std::numeric_limits<size_t>::max())
        , m_decodes(decodeReferences)
        , m_references(html::ReferencePlace::Text, true)
        , m_name(std::move(buffer))
    {
        m_name.clear();
        if (limit > 0)
            m_name.reserve(m_wanted);
    }

    bool full() const { return m_name.size() >= m_wanted; }

    // Whether the block's kept bytes must go through the decoder: it holds a reference back, or
    // one of them is a '&'. Any other block goes through appendBlock as it is.
    bool decodesIn(const ByteBlock& block, uint64_t kept) const
    {
        return m_decodes && (m_references.pending() || (kept != 0 && (block.equalToAny('&') & kept) != 0));
    }

    // Takes the bytes of a block whose bits are set in `kept`, one by one through the decoder.
    void appendDecoding(const char* bytes, uint64_t kept)
    {
        for (; kept != 0 && !full(); kept &= kept - 1)
            m_references.put(bytes[std::countr_zero(kept)], [this](char c) { appendByte(c); });
    }

    // Ends a reference held back: what follows was parted from it by bytes the name deletes.
    void interruptReference()
    {
        if (m_decodes)
            m_references.finish([this](char c) { appendByte(c); });
    }

    // Takes one blank, as a block holding only a blank would give it.
    void appendBlank()
    {
        if (m_decodes)
            m_references.put(' ', [this](char c) { appendByte(c); });
        else
            appendByte(' ');
    }

    // Takes the bytes of a block whose bits are set in `plain` (kept as they are) or in `blank`
    // (kept as one blank per run); every other byte is deleted.
    void appendBlock(const char* bytes, uint64_t plain, uint64_t blank)
    {
        size_t at = 0;
        while (at < ByteBlock::kSize && !full()) {
            const uint64_t wanted = (m_lastWasBlank ? plain : plain | blank) & ByteBlock::from(at);
            if (wanted == 0)
                return;
            at = static_cast<size_t>(std::countr_zero(wanted));
            if ((plain >> at & 1) == 0) {
                m_name.push_back(' ');
                m_lastWasBlank = true;
                ++at;
                continue;
            }
            const uint64_t stop = ~plain & ByteBlock::from(at);
            const size_t runEnd = stop == 0 ? ByteBlock::kSize : static_cast<size_t>(std::countr_zero(stop));
            m_name.append(bytes + at, std::min(runEnd - at, m_wanted - m_name.size()));
            m_lastWasBlank = false;
            at = runEnd;
        }
    }

    std::string finish() &&
    {
        interruptReference();
        if (!m_name.empty() && static_cast<unsigned char>(m_name.front()) <= ' ')
            m_name.erase(0, 1);
        if (m_limit > 0)
            m_name.resize(cutToCharacterBoundary(m_name, static_cast<size_t>(m_limit)).size());
        return std::move(m_name);
    }

private:
    // One byte by the rules that appendBlock applies to a block.
    void appendByte(char c)
    {
        if (full())
            return;
        if (static_cast<unsigned char>(c) <= ' ') {
            if (!m_lastWasBlank)
                m_name.push_back(' ');
            m_lastWasBlank = true;
        } else if (kNameFilter.find(c) == std::string_view::npos) {
            m_name.push_back(c);
            m_lastWasBlank = false;
        }
    }

    int32_t m_limit;
    size_t m_wanted;
    bool m_lastWasBlank = false;
    bool m_decodes;
    html::ReferenceDecoder m_references;
    std::string m_name;
};

} // namespace linkstow
