#include "extract/byte_block.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace linkstow {
namespace {

struct FindCase
{
    const char* name;
    size_t size;
    std::vector<std::pair<size_t, std::string>> pieces; // placed over a text of 'x'
    size_t found;
};

// "ab" not after an 'n': the block test sees the 'b', the position test alone the 'n', so that a
// lead kept by the block can still be turned down.
size_t findAbNotAfterN(const std::string& text)
{
    const char* const p = text.data();
    return findFirst(
        text, 'a', 1, [](const char* block) { return ByteBlock(block + 1).equalToAny('b'); },
        [p](size_t at) { return at == 0 || p[at - 1] != 'n'; });
}

TEST(FindFirst, FindsTheFirstMatchAcrossBlocksAndInTheTail)
{
    constexpr size_t npos = std::string_view::npos;
    const FindCase cases[] = {
        { "empty", 0, {}, npos },
        { "none", 300, {}, npos },
        { "shorter than a block", 10, { { 8, "ab" } }, 8 },
        { "first of a block", 300, { { 64, "ab" } }, 64 },
        { "follower in the next block", 300, { { 63, "ab" } }, 63 },
        { "turned down, then one in the same block", 300, { { 10, "nab" }, { 20, "ab" } }, 20 },
        { "dropped by the block test, then a later block", 300, { { 6, "ac" }, { 130, "ab" } }, 130 },
        { "behind a long stretch without a lead", 5000, { { 4096, "ab" } }, 4096 },
        { "turned down in the tail, then one there", 300, { { 240, "nab" }, { 290, "ab" } }, 290 },
        { "turned down in a block, then one in the tail", 300, { { 200, "nab" }, { 290, "ab" } }, 290 },
        { "last position with room for its follower", 300, { { 298, "ab" } }, 298 },
        { "dropped by the block test in the tail", 300, { { 280, "ac" } }, npos },
        { "lead as the last byte", 300, { { 299, "a" } }, npos },
    };
    for (const FindCase& c : cases) {
        std::string text(c.size, 'x');
        for (const auto& [at, piece] : c.pieces)
            text.replace(at, piece.size(), piece);
        EXPECT_EQ(findAbNotAfterN(text), c.found) << c.name;
    }
}

} // namespace
} // namespace linkstow
