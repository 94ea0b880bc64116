#include "extract/name_derivation.h"

#include "extract/byte_block.h"
#include "extract/name_builder.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>

namespace linkstow {

namespace {

constexpr size_t kNotFound = std::string_view::npos;

// The last position of a byte, or npos.
size_t lastOf(std::string_view text, char byte)
{
    return lastWhere(
        text, text.size(), [byte](const ByteBlock& block) { return block.equalToAny(byte); },
        [byte](char c) { return c == byte; });
}

// Deletes the tags from the left, one after the other, as long as the first '>' follows the
// first '<': told a block at a time where the brackets are, it says which bytes a tag takes.
class TagRemover
{
public:
    explicit TagRemover(std::string_view text)
        : m_text(text)
    {}

    // The bytes of the block at `base` that belong to a deleted tag.
    uint64_t deletedIn(const ByteBlock& block, size_t base, uint64_t valid)
    {
        if (m_done)
            return 0;
        const uint64_t opens = block.equalToAny('<') & valid;
        const uint64_t closes = block.equalToAny('>') & valid;
        const std::optional<uint64_t> deleted = deletedWhereBracketsAlternate(opens, closes, base);
        return deleted ? *deleted : deletedOneByOne(opens, closes, base);
    }

private:
    // Bit i set where an odd number of the bits 0 to i are.
    static uint64_t prefixParity(uint64_t bits)
    {
        for (int shift = 1; shift < 64; shift *= 2)
            bits ^= bits << shift;
        return bits;
    }

    // Where every '<' opens a tag and every '>' closes one, the tags are the stretches of odd
    // parity, found for the whole block at once; any other block is left to deletedOneByOne.
    std::optional<uint64_t> deletedWhereBracketsAlternate(uint64_t opens, uint64_t closes, size_t base)
    {
        const uint64_t brackets = opens | closes;
        const uint64_t insideBefore = prefixParity(brackets) ^ brackets ^ (m_inTag ? ~uint64_t { 0 } : 0);
        if ((opens & insideBefore) != 0 || (closes & ~insideBefore) != 0)
            return std::nullopt;
        const bool endsInTag = ((insideBefore ^ brackets) >> 63) != 0;
        if (endsInTag && opens != 0 && !closeFollows(base + 63 - static_cast<size_t>(std::countl_zero(opens))))
            return std::nullopt;
        m_inTag = endsInTag;
        return insideBefore | brackets;
    }

    uint64_t deletedOneByOne(uint64_t opens, uint64_t closes, size_t base)
    {
        uint64_t deleted = 0;
        size_t at = 0;
        while (at < ByteBlock::kSize) {
            const uint64_t closesAhead = closes & ByteBlock::from(at);
            if (m_inTag) {
                if (closesAhead == 0)
                    return deleted | ByteBlock::from(at);
                const auto close = static_cast<size_t>(std::countr_zero(closesAhead));
                deleted |= ByteBlock::from(at) & ~ByteBlock::from(close + 1);
                at = close + 1;
                m_inTag = false;
                continue;
            }
            const uint64_t opensAhead = opens & ByteBlock::from(at);
            if (opensAhead == 0) {
                m_done = closesAhead != 0;
                return deleted;
            }
            const auto open = static_cast<size_t>(std::countr_zero(opensAhead));
            if ((closesAhead != 0 && static_cast<size_t>(std::countr_zero(closesAhead)) < open)
                || !closeFollows(base + open)) {
                m_done = true;
                return deleted;
            }
            m_inTag = true;
            at = open;
        }
        return deleted;
    }

    bool closeFollows(size_t position)
    {
        if (!m_lastCloseKnown) {
            m_lastClose = lastOf(m_text, '>');
            m_lastCloseKnown = true;
        }
        return m_lastClose != kNotFound && m_lastClose > position;
    }

    std::string_view m_text;
    bool m_done = false;
    bool m_inTag = false;
    bool m_lastCloseKnown = false;
    size_t m_lastClose = kNotFound;
};

std::string_view chooseSide(std::string_view text, int32_t start, int32_t end, const NameMarks& marks)
{
    const auto before = static_cast<size_t>(start) - 1; // bytes in front of the URL, its delimiter included
    const size_t after = text.size() - static_cast<size_t>(end);
    if (takesTextBefore(before, after, marks))
        return text.substr(0, before > 0 ? before - 1 : 0);
    return after > 1 ? text.substr(static_cast<size_t>(end) + 1) : std::string_view();
}

bool isAltMarkerAt(const char* bytes, size_t equalsSign)
{
    return equalsSign >= 3 && std::memcmp(bytes + equalsSign - 3, "alt", 3) == 0;
}

// The alternative text of an image stands for the whole markup around it.
std::string_view keepAlternativeText(std::string_view name)
{
    const size_t marker = findAltMarker(name);
    if (marker == kNotFound)
        return name;
    name.remove_prefix(marker + 5);
    return name.substr(0, name.find('"'));
}

void appendWithoutHtml(std::string_view name, NameBuilder& builder)
{
    name = keepAlternativeText(name);
    const size_t open = name.find('<');
    if (open == kNotFound) {
        appendPlain(name, builder);
        return;
    }
    // One stray '>' in front of the first '<' is dropped; the text before it holds no bracket.
    const size_t strayClose = name.substr(0, open).find('>');
    if (strayClose != kNotFound) {
        appendPlain(name.substr(0, strayClose), builder);
        name.remove_prefix(strayClose + 1);
    }
    TagRemover tags(name);
    appendBlocks(name, builder, [&tags](const ByteBlock& block, size_t base, uint64_t valid) {
        return tags.deletedIn(block, base, valid);
    });
}

} // namespace

bool takesTextBefore(size_t before, size_t after, const NameMarks& marks)
{
    return marks.before || (marks.automatic && after <= before);
}

// Position of the first `alt="`, found through its `="`.
size_t findAltMarker(std::string_view text)
{
    const char* const p = text.data();
    const size_t equalsSign = findFirst(
        text, '=', 1, [](const char* block) { return ByteBlock(block + 1).equalToAny('"'); },
        [p](size_t equalsSign) { return isAltMarkerAt(p, equalsSign); });
    return equalsSign == kNotFound ? kNotFound : equalsSign - 3;
}

std::string nameOfSide(std::string_view side, bool skipHtml, int32_t nameLengthLimit)
{
    NameBuilder builder(nameLengthLimit, skipHtml);
    if (skipHtml)
        appendWithoutHtml(side, builder);
    else
        appendPlain(side, builder);
    return std::move(builder).finish();
}

std::string deriveName(std::string_view text, int32_t start, int32_t end, const NameMarks& marks,
                       int32_t nameLengthLimit)
{
    return nameOfSide(chooseSide(text, start, end, marks), marks.skipHtml, nameLengthLimit);
}

} // namespace linkstow
