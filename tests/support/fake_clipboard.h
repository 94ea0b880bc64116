#pragma once

#include "extract/clipboard.h"

#include <optional>
#include <string>

namespace linkstow {

// A clipboard in memory: nothing, or one text.
class FakeClipboard final : public Clipboard
{
public:
    explicit FakeClipboard(std::optional<std::string> text = std::nullopt)
        : m_text(std::move(text))
    {}

    bool hasText() override { return m_text.has_value(); }
    std::string readText() override
    {
        const std::string& text = m_text.value();
        return text.substr(0, text.find('\0'));
    }
    void writeText(const std::string& text) override
    {
        m_text = text;
        ++writes;
    }

    const std::optional<std::string>& text() const { return m_text; }
    int writes = 0;

private:
    std::optional<std::string> m_text;
};

} // namespace linkstow
