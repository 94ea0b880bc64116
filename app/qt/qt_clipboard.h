#pragma once

#include "extract/clipboard.h"
#include "wayland/wayland_clipboard_reader.h"

#include <QClipboard>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

class QMimeData;

namespace linkstow {

class X11ClipboardReader;

// Whether data in these formats is text to a box: only in one of the text forms, where Qt would
// count a list of files too.
bool offersText(const QStringList& formats);

// The system clipboard, and the other places a box takes text from: the primary selection that a
// middle-click pastes and the data of a drop. Its text is the bytes offered in a UTF-8 form, taken
// and written back unchanged, whether or not they are valid UTF-8, and never more than
// X11ClipboardReader::kTextLimit bytes. On X11 the server says who owns a selection: another
// program's text is read by X11ClipboardReader, within its one deadline, and only this program's
// own through Qt. On Wayland another program's clipboard is read by WaylandClipboardReader, within
// the same deadline, and this program's own through Qt. Elsewhere, and where the compositor offers
// no data device, everything goes through Qt.
class QtClipboard final : public Clipboard
{
public:
    QtClipboard();
    ~QtClipboard() override;

    bool hasText() override;
    std::string readText() override;
    // Stays true to the server: a claim that the server refused (another program took the
    // clipboard after the last event this program saw) is made once more with the server's time,
    // and when that fails too, the clipboard is left to its owner and standard error says so.
    void writeText(const std::string& text) override;
    // Of the owner that hasText asked: on X11 through the reader, within the press's deadline; on
    // Wayland, where Qt was told of an HTML form, through a read of its own under the same deadline
    // (a read holds the keyboard only while it lasts, and the compositor gives the selection to the
    // window again when it has the keyboard back);
    // elsewhere Qt's mime data.
    std::optional<HtmlForm> readHtml() override;

    // What a paste of the clipboard or the primary selection inserts; none when it holds no text.
    std::optional<std::string> pasteText(QClipboard::Mode mode);
    // What a drop inserts: the drag's own data when this program drags it, else the drag
    // source's text read over the reader's connection.
    std::optional<std::string> dropText(const QMimeData& data, bool fromThisProgram);

private:
    enum class Source
    {
        Nothing, // no one owns the selection
        Qt, // this program owns it, or the system is not X11
        Reader, // another program owns it
        Wayland, // another program holds the Wayland clipboard
    };

    X11ClipboardReader* reader();
    WaylandClipboardReader::Clock::time_point pressDeadline() const;
    Source sourceOf(QClipboard::Mode mode);
    bool ownedOnServer();
    void putOnClipboard(const std::string& text);
    void catchUpWithServerTime();

    std::unique_ptr<X11ClipboardReader> m_x11Reader;
    bool m_x11ReaderTried = false;
    std::optional<Source> m_pressSource;
    std::optional<Source> m_htmlSource;
    // Of the press that hasText started: its text and its HTML form are read within it.
    std::optional<WaylandClipboardReader::Clock::time_point> m_pressDeadline;
};

} // namespace linkstow
