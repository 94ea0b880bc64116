/*
 * Answers what the finder asks of the system on Linux: arguments and output pass as plain bytes,
 * and the clipboard is read through an X11 connection made for that one reading. The reader is
 * wrapped as a Clipboard so that pressText can pick the passage, and only afterwards is it asked
 * whether the owner stayed silent.
 */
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
    // The interface demands a writer; doing nothing here keeps the user's clipboard as it was.
    void writeText(const std::string& /*text*/) override {}
    std::optional<HtmlForm> readHtml() override { return m_reader.readHtml(); }

private:
    // A reference only, so the reader has to outlive this object; readClipboardText declares it
    // first for that reason.
    X11ClipboardReader& m_reader;
};

} // namespace

std::vector<std::string> programArguments(int argc, char* argv[]) { return { argv, argv + argc }; }

ClipboardText readClipboardText(bool preferHtml)
{
    const std::unique_ptr<X11ClipboardReader> reader = X11ClipboardReader::connect();
    if (!reader) {
        const char* const display = std::getenv("DISPLAY");
        // An unset and an empty DISPLAY get the same message; any other value is named in the
        // message as the display that could not be reached.
        if (display == nullptr || *display == '\0')
            return { std::nullopt, "DISPLAY is not set, so there is no X display to ask" };
        return { std::nullopt, std::string("the X display ") + display + " cannot be reached" };
    }
    ReadOnlyClipboard clipboard(*reader);
    std::string text = pressText(clipboard, preferHtml);
    // Asked after the reading, since that is when the owner is waited for. Whatever text came is
    // dropped, so a silent owner is not mistaken for an empty clipboard.
    if (reader->ownerFellSilent())
        return { std::nullopt, "its owner did not answer within 5 s" };
    return { std::move(text), {} };
}

bool forbiddenInName(char c) { return c == '/'; }

LocaleValues headerLocaleValues() { return {}; }

// The bytes may still sit in stdout's buffer after a true answer, so a full disk can show only in
// flushOut().
bool writeOut(std::string_view bytes) { return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size(); }

void writeError(std::string_view bytes) { static_cast<void>(std::fwrite(bytes.data(), 1, bytes.size(), stderr)); }

bool flushOut() { return std::fflush(stdout) == 0; }

} // namespace linkstow
