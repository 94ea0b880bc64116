/*
 * Reads a generated text through a PieceBuffer under a std::istream. The source is a callable that
 * returns the number of bytes it copied, 0 at the end and -1 on failure. The tests check that the
 * piece size does not alter the text and that a failure can be told from the end.
 */
#include "text/piece_buffer.h"

#include <gtest/gtest.h>
#include <istream>
#include <iterator>
#include <string>

namespace linkstow {
namespace {

// Hands out a text in pieces of at most `most` bytes, then fails once `failAt` bytes are out.
struct Source
{
    std::string text;
    size_t most;
    size_t failAt = std::string::npos;
    size_t at = 0;

    long operator()(char* piece, size_t size)
    {
        // Tested only between pieces, so a piece may run past failAt; the failing test uses 5000
        // with pieces of 1000, which makes its count exact.
        if (at >= failAt)
            return -1;
        const size_t n = std::min({ size, most, text.size() - at });
        text.copy(piece, n, at);
        at += n;
        return static_cast<long>(n);
    }
};

std::string textOf(size_t size)
{
    std::string text(size, ' ');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(PieceBuffer, ReadsEveryPieceInOrderToTheEnd)
{
    for (const size_t most : { size_t { 1 }, size_t { 1000 }, size_t { 4096 }, size_t { 100000 } }) {
        const std::string text = textOf(10000);
        PieceBuffer buffer(Source { text, most });
        std::istream in(&buffer);
        const std::string got { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        EXPECT_EQ(got, text) << most;
    }
}

TEST(PieceBuffer, AFailedReadMakesTheStreamBadNotEnded)
{
    PieceBuffer buffer(Source { textOf(10000), 1000, 5000 });
    std::istream in(&buffer);
    size_t taken = 0;
    for (char c = 0; in.get(c);)
        ++taken;
    // The bytes handed out before the failure still reach the reader.
    EXPECT_EQ(taken, 5000U);
    EXPECT_TRUE(in.bad());
}

} // namespace
} // namespace linkstow
