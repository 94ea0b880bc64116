#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace linkstow {

// The bytes of one input. A regular file is mapped into memory, so that even a text of many
// gigabytes is read without a copy; a pipe, a terminal or an empty file is read whole. Defined in
// input_file_<platform>.cpp.
class InputFile
{
public:
    // The file at the path (UTF-8 on Windows), or standard input for "-". Nothing, with the
    // system's reason, when it cannot be read.
    static std::optional<InputFile> open(const std::string& path, std::string& reason);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&&) = delete;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    std::string_view bytes() const { return m_mapped != nullptr ? std::string_view(m_mapped, m_size) : m_read; }

private:
    InputFile() = default;

    const char* m_mapped = nullptr;
    size_t m_size = 0;
    std::string m_read;
};

// The text of an input's bytes as UTF-8: after a UTF-8 byte order mark, converted from UTF-16
// after its mark (into `converted`), else the bytes as they are.
std::string_view inputText(std::string_view bytes, std::string& converted);

} // namespace linkstow
