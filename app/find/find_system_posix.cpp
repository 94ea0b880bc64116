#include "app/find/find_system.h"
#include "extract/clipboard.h"
#include "extract/html_passage.h"
#include "x11/x11_clipboard_reader.h"

#include <cstdlib>

namespace linkstow {

namespace {

// The clipboard as the reader reads it; linkstow-find never writes it.
class ReadOnlyClipboard final : public Clipboard
{
public:
    explicit ReadOnlyClipboard(X11ClipboardReader& reader)
        : m_reader(reader)
    {}
    bool hasText() override { return m_reader.hasText(); }
    std::string readText() override { return m_reader.readText(); }
    void writeText(const std::string& /*text*/) override {}
    std::optional<HtmlForm> readHtml() override { return m_reader.readHtml(); }

private:
    X11ClipboardReader& m_reader;
};

} // namespace

std::vector<std::string> programArguments(int argc, char* argv[]) { return { argv, argv + argc }; }

std::FILE* openForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

ClipboardText readClipboardText(bool preferHtml)
{
    const std::unique_ptr<X11ClipboardReader> reader = X11ClipboardReader::connect();
    if (!reader) {
        const char* const display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return { std::nullopt, "DISPLAY is not set, so there is no X display to ask" };
        return { std::nullopt, std::string("the X display ") + display + " cannot be reached" };
    }
    ReadOnlyClipboard clipboard(*reader);
    return { pressText(clipboard, preferHtml), {} };
}

LocaleValues headerLocaleValues() { return {}; }

bool writeOut(std::string_view bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size(); }

void writeError(std::string_view bytes) { static_cast<void>(std::fwrite(bytes.data(), 1, bytes.size(), stderr)); }

bool flushOut() { return std::fflush(stdout) == 0; }

} // namespace linkstow
