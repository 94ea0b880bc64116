#pragma once

#include "extract/byte_block.h"
#include "text/character_cut.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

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
class NameBuilder
{
public:
    explicit NameBuilder(int32_t limit)
        : m_limit(limit)
        , m_wanted(limit > 0 ? static_cast<size_t>(limit) + 4 : std::numeric_limits<size_t>::max())
    {}

    bool full() const { return m_name.size() >= m_wanted; }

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
        if (!m_name.empty() && static_cast<unsigned char>(m_name.front()) <= ' ')
            m_name.erase(0, 1);
        if (m_limit > 0)
            m_name.resize(cutToCharacterBoundary(m_name, static_cast<size_t>(m_limit)).size());
        return std::move(m_name);
    }

private:
    int32_t m_limit;
    size_t m_wanted;
    bool m_lastWasBlank = false;
    std::string m_name;
};

// Feeds text to the builder a block at a time. `deleted(block, base, valid)` names the bytes of the
// block at `base` that go whole, before the filter (the tags of HTML).
template<typename Deleted> void appendBlocks(std::string_view text, NameBuilder& builder, Deleted deleted)
{
    const char* const p = text.data();
    for (size_t base = 0; base < text.size() && !builder.full(); base += ByteBlock::kSize) {
        const size_t size = std::min(ByteBlock::kSize, text.size() - base);
        const ByteBlock block = size == ByteBlock::kSize ? ByteBlock(p + base) : ByteBlock::partial(p + base, size);
        const uint64_t kept = ByteBlock::first(size) & ~deleted(block, base, ByteBlock::first(size));
        const ByteClasses classes = classify(block);
        builder.appendBlock(p + base, ~(classes.blank | classes.filtered) & kept, classes.blank & kept);
    }
}

// Feeds text to the builder with the filter and the blank rules only.
inline void appendPlain(std::string_view text, NameBuilder& builder)
{
    appendBlocks(text, builder, [](const ByteBlock&, size_t, uint64_t) { return uint64_t { 0 }; });
}

} // namespace linkstow
