#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace linkstow {

// Reads the X clipboard's text as the bytes its owner hands out in a UTF-8 target, over a
// connection of its own. Qt passes every text it reads through UTF-16, which turns bytes that are
// not UTF-8 into U+FFFD and costs two text-sized conversions.
class X11ClipboardReader
{
public:
    // Null when no X display can be reached.
    static std::unique_ptr<X11ClipboardReader> connect();
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    // The bytes of the first UTF-8 target that the owner hands out; nothing when it refuses them
    // all; the empty text when it does not answer in time or breaks off.
    std::optional<std::string> readUtf8Text();

private:
    enum class Answer
    {
        Stored,
        Refused,
        Silent
    };

    explicit X11ClipboardReader(xcb_connection_t* connection, int screen);
    Answer convert(uint32_t target);
    std::string readProperty();
    std::string readIncrementally(size_t sizeHint);

    xcb_connection_t* m_connection;
    uint32_t m_window = 0;
    uint32_t m_clipboard = 0;
    uint32_t m_property = 0;
    uint32_t m_incr = 0;
    uint32_t m_utf8String = 0;
    uint32_t m_utf8Plain = 0;
};

} // namespace linkstow
