/*
 * Turns a read callback into an input stream: whenever the stream has used up its piece, underflow
 * refills the same buffer from the callback.
 */
#include "text/piece_buffer.h"

#include <istream>
#include <utility>

namespace linkstow {

PieceBuffer::PieceBuffer(ReadPiece readPiece)
    : m_readPiece(std::move(readPiece))
{}

PieceBuffer::int_type PieceBuffer::underflow()
{
    const long long got = m_readPiece(m_piece.data(), static_cast<int>(m_piece.size()));
    // Throwing keeps a failure apart from the end of the file; istream's read catches it and sets
    // badbit.
    if (got < 0)
        throw std::ios_base::failure("read failed");
    if (got == 0)
        return traits_type::eof();
    setg(m_piece.data(), m_piece.data(), m_piece.data() + got);
    return traits_type::to_int_type(m_piece.front());
}

void readInPieces(PieceBuffer::ReadPiece readPiece, const std::function<void(std::istream& in)>& read)
{
    PieceBuffer buffer(std::move(readPiece));
    // The stream and its buffer live only for this call, so `read` must not keep a reference to
    // them.
    std::istream in(&buffer);
    read(in);
}

} // namespace linkstow
