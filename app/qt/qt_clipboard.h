#pragma once

#include "clipboard.h"

namespace linkstow {

// The system clipboard through Qt, text as UTF-8.
class QtClipboard final : public Clipboard
{
public:
    bool hasText() override;
    std::string readText() override;
    void writeText(const std::string& text) override;
};

} // namespace linkstow
