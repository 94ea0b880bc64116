#pragma once

#include <array>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <utility>

namespace linkstow {

// A stream buffer that takes a file's bytes a piece at a time from `read(piece, size)`, which
// gives the count read, 0 at the end and below 0 on a failure, so that a reader's memory stays
// small whatever the file's size. A failure is thrown: the stream that reads turns it into its
// bad state, so that a failed read is never taken for the end of the file.
template<typename Read> class PieceBuffer final : public std::streambuf
{
public:
    explicit PieceBuffer(Read read)
        : m_read(std::move(read))
    {}

protected:
    int_type underflow() override
    {
        const auto got = m_read(m_piece.data(), m_piece.size());
        if (got < 0)
            throw std::ios_base::failure("read failed");
        if (got == 0)
            return traits_type::eof();
        setg(m_piece.data(), m_piece.data(), m_piece.data() + got);
        return traits_type::to_int_type(m_piece.front());
    }

private:
    Read m_read;
    std::array<char, 4096> m_piece {};
};

} // namespace linkstow
