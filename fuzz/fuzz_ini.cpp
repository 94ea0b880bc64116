// The INI reader on arbitrary file bytes.
#include "text/ini_reader.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* key : { "NameLength", "DefaultFolder" }) {
        // Each key gets a fresh stream, because a lookup reads the stream onwards.
        std::istringstream in(bytes);
        const std::optional<std::string> value = linkstow::findIniValue(in, "OPTIONS", key);
        // No value is a valid answer; one that is found must keep to the length limit and hold no
        // NUL.
        if (value && (value->size() > linkstow::kMaxIniValueLength || value->find('\0') != std::string::npos))
            std::abort();
    }
    return 0;
}
