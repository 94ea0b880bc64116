#pragma once

#include "extract/clipboard.h"

#include <optional>
#include <string>

namespace linkstow {

// A clipboard in memory: nothing, or one text, and an HTML form beside it where one is given.
// A write replaces both, as a system clipboard's does.
class FakeClipboard final : public Clipboard
{
public:
    explicit FakeClipboard(std::optional<std::string> text = std::nullopt, std::optional<HtmlForm> html = std::nullopt)
        : m_text(std::move(text))
        , m_html(std::move(html))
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
        m_html.reset();
        ++writes;
    }
    std::optional<HtmlForm> readHtml() override
    {
        ++htmlReads;
        return m_html;
    }

    const std::optional<std::string>& text() const { return m_text; }
    int writes = 0;
    int htmlReads = 0;

private:
    std::optional<std::string> m_text;
    std::optional<HtmlForm> m_html;
};

} // namespace linkstow
