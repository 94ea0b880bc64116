#pragma once

// Asks 64 bytes of a text at a time which of them are given bytes. SSE2 where the compiler offers
// it (every x86_64 CPU has it), plain loops elsewhere; both give the same answers.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linkstow {

// Bit i of every mask stands for byte i of the block.
class ByteBlock
{
public:
    static constexpr size_t kSize = 64;

    // The 64 bytes at p.
    explicit ByteBlock(const char* p) { load(p); }

    // The first `size` (below 64) bytes at p; the bytes behind them read as NUL.
    static ByteBlock partial(const char* p, size_t size)
    {
        char bytes[kSize] = {};
        std::memcpy(bytes, p, size);
        return ByteBlock(bytes);
    }

    // Bits below `size` set.
    static uint64_t first(size_t size) { return size >= kSize ? ~uint64_t { 0 } : (uint64_t { 1 } << size) - 1; }

    // Bits from `position` on set.
    static uint64_t from(size_t position) { return position >= kSize ? 0 : ~uint64_t { 0 } << position; }

#if defined(__SSE2__)
    template<typename... Bytes> uint64_t equalToAny(Bytes... bytes) const
    {
        return masks([&](__m128i part) {
            __m128i any = _mm_setzero_si128();
            ((any = _mm_or_si128(any, _mm_cmpeq_epi8(part, _mm_set1_epi8(bytes)))), ...);
            return any;
        });
    }

    // Bytes whose unsigned value is at most `limit`.
    uint64_t atMost(unsigned char limit) const
    {
        const __m128i bound = _mm_set1_epi8(static_cast<char>(limit));
        return masks([&](__m128i part) { return _mm_cmpeq_epi8(_mm_min_epu8(part, bound), part); });
    }

private:
    void load(const char* p)
    {
        for (size_t i = 0; i < 4; ++i)
            m_parts[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    }

    template<typename Compare> uint64_t masks(Compare compare) const
    {
        uint64_t mask = 0;
        for (size_t i = 0; i < 4; ++i)
            mask |= uint64_t { static_cast<uint16_t>(_mm_movemask_epi8(compare(m_parts[i]))) } << (16 * i);
        return mask;
    }

    __m128i m_parts[4];
#else
    template<typename... Bytes> uint64_t equalToAny(Bytes... bytes) const
    {
        uint64_t mask = 0;
        for (size_t i = 0; i < kSize; ++i)
            mask |= uint64_t { ((m_bytes[i] == static_cast<unsigned char>(bytes)) || ...) } << i;
        return mask;
    }

    uint64_t atMost(unsigned char limit) const
    {
        uint64_t mask = 0;
        for (size_t i = 0; i < kSize; ++i)
            mask |= uint64_t { m_bytes[i] <= limit } << i;
        return mask;
    }

private:
    void load(const char* p) { std::memcpy(m_bytes, p, kSize); }

    unsigned char m_bytes[kSize];
#endif
};

// The first position from `at` on that holds `byte`, or the end of the text: where a byte is
// rare, memchr passes over the stretches without it faster than blocks can.
inline size_t skipTo(const char* text, size_t size, size_t at, char byte)
{
    if (at >= size)
        return size;
    const void* found = std::memchr(text + at, byte, size - at);
    return found == nullptr ? size : static_cast<size_t>(static_cast<const char*>(found) - text);
}

// The first position from `from` on that the block scan marks: `mask(block)` sets the bits of the
// bytes it wants in each whole block of 64, and `test(byte)`, which must want the same bytes,
// judges the bytes behind the last whole block. The text's size when none is wanted.
template<typename Mask, typename Test> size_t firstWhere(std::string_view text, size_t from, Mask mask, Test test)
{
    const char* const p = text.data();
    for (; from + ByteBlock::kSize <= text.size(); from += ByteBlock::kSize) {
        const uint64_t found = mask(ByteBlock(p + from));
        if (found != 0)
            return from + static_cast<size_t>(std::countr_zero(found));
    }
    while (from < text.size() && !test(p[from]))
        ++from;
    return from;
}

// The last position before `upTo` that the same scan marks, going back; npos when none is wanted.
template<typename Mask, typename Test> size_t lastWhere(std::string_view text, size_t upTo, Mask mask, Test test)
{
    const char* const p = text.data();
    for (; upTo >= ByteBlock::kSize; upTo -= ByteBlock::kSize) {
        const uint64_t found = mask(ByteBlock(p + upTo - ByteBlock::kSize));
        if (found != 0)
            return upTo - 1 - static_cast<size_t>(std::countl_zero(found));
    }
    for (; upTo > 0; --upTo) {
        if (test(p[upTo - 1]))
            return upTo - 1;
    }
    return std::string_view::npos;
}

// The first position that holds `lead`, passes `narrow` and is confirmed, or npos. Told the 64
// positions from p on, `narrow(p)` keeps the bits of those whose `follow` (below 64) next bytes
// fit; `confirm(position)` judges what a block cannot tell. Where `lead` is rare, memchr passes
// over the stretches without it; the last bytes are judged in a copy padded with NULs.
template<typename Narrow, typename Confirm>
size_t findFirst(std::string_view text, char lead, size_t follow, Narrow narrow, Confirm confirm)
{
    const char* const p = text.data();
    size_t at = 0;
    const auto firstConfirmed = [&](uint64_t candidates) {
        for (; candidates != 0; candidates &= candidates - 1) {
            const size_t position = at + static_cast<size_t>(std::countr_zero(candidates));
            if (confirm(position))
                return position;
        }
        return std::string_view::npos;
    };
    while (at + ByteBlock::kSize + follow <= text.size()) {
        const char* const block = p + at;
        const uint64_t leads = ByteBlock(block).equalToAny(lead);
        if (leads == 0) {
            at = skipTo(p, text.size(), at + ByteBlock::kSize, lead);
            continue;
        }
        const size_t found = firstConfirmed(leads & narrow(block));
        if (found != std::string_view::npos)
            return found;
        at += ByteBlock::kSize;
    }
    if (at + follow >= text.size())
        return std::string_view::npos;
    char padded[2 * ByteBlock::kSize] = {};
    const size_t rest = text.size() - at;
    std::memcpy(padded, p + at, rest);
    return firstConfirmed(ByteBlock(padded).equalToAny(lead) & narrow(padded) & ByteBlock::first(rest - follow));
}

// Copies `size` bytes with every byte below 32 turned into a blank. `to` may overlap `from` as long
// as it does not lie behind it, so that a text can be blanked in place or moved to its front.
inline void copyBlanked(char* to, const char* from, size_t size)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i blank = _mm_set1_epi8(' ');
    for (; i + 16 <= size; i += 16) {
        const __m128i part = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_max_epu8(part, blank));
    }
#endif
    for (; i < size; ++i) {
        const auto b = static_cast<unsigned char>(from[i]);
        to[i] = static_cast<char>(b < ' ' ? ' ' : b);
    }
}

} // namespace linkstow
