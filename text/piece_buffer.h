#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <streambuf>

namespace linkstow {

// The bytes of an open file as a stream, read in pieces, so that a reader's memory stays small
// whatever the file's size. `readPiece` fills the room it is given and returns how many bytes it
// put there: 0 at the end of the file, below 0 when reading failed (the stream then throws).
class PieceBuffer final : public std::streambuf
{
public:
    using ReadPiece = std::function<long long(char* room, int size)>;

    explicit PieceBuffer(ReadPiece readPiece);

protected:
    int_type underflow() override;

private:
    ReadPiece m_readPiece;
    std::array<char, 4096> m_piece {};
};

// Hands the file's bytes, as `readPiece` gives them, to `read` as one stream.
void readInPieces(PieceBuffer::ReadPiece readPiece, const std::function<void(std::istream& in)>& read);

// A file descriptor of the system's, closed by `Close` when it goes.
template<int (*Close)(int)> class OwnedDescriptor
{
public:
    explicit OwnedDescriptor(int fd)
        : m_fd(fd)
    {}
    ~OwnedDescriptor()
    {
        if (m_fd >= 0)
            Close(m_fd);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace linkstow
