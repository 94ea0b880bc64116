#pragma once

#include "extract/clipboard.h"

#include <memory>
#include <windows.h>

namespace linkstow {

// The system clipboard's Unicode text (CF_UNICODETEXT) as UTF-8, opened for the moment of one
// call; where only CF_TEXT is offered, it is read in the code page that CF_LOCALE names. An
// unpaired surrogate travels as its three-byte form, so a text written back is the one read,
// unit for unit. The owner window becomes the clipboard's owner when the text is replaced; the
// system offers CF_TEXT made from it to older readers. Beside the text, the HTML form that
// browsers offer in "HTML Format".
//
// An owner that renders its text only when asked may never answer, and the system waits for it
// without end: the text is read on a thread of its own, and the calling thread waits for it no
// longer than the press's deadline, handling paint, timers and the messages sent and posted to
// it meanwhile, but leaving the person's input queued until the read is over. Only one such
// thread waits at any time in the process: while it does, a press reads nothing, at once.
class Win32Clipboard final : public Clipboard
{
public:
    explicit Win32Clipboard(HWND owner);
    ~Win32Clipboard() override;
    Win32Clipboard(const Win32Clipboard&) = delete;
    Win32Clipboard& operator=(const Win32Clipboard&) = delete;

    // Starts the press's read: true when text is on offer, and when the system has not said so
    // by the deadline, so that the press ends with the empty text.
    bool hasText() override;
    // A clipboard that another program holds open reads as the empty text, and is not written;
    // so does one whose owner does not hand out its text before the deadline. Until that owner
    // answers, the clipboard may stay open for the waiting thread, and later reads are empty.
    std::string readText() override;
    // The part of "HTML Format" between its fragment's offsets (else its HTML's), and the page's
    // address from its SourceURL; nothing where its header's offsets lie.
    std::optional<HtmlForm> readHtml() override;
    void writeText(const std::string& text) override;
    // Whether the text's owner had not handed it out by the deadline of the last read.
    bool ownerFellSilent() const { return m_ownerFellSilent; }

    struct Read; // one read's result, shared with the thread that makes it

private:
    std::shared_ptr<Read> startRead(ULONGLONG end, void (*work)(Read&));

    HWND m_owner;
    std::shared_ptr<Read> m_current; // the press's text read, which hasText started
    std::shared_ptr<Read> m_press; // the same, kept for the HTML read after it
    bool m_ownerFellSilent = false;
};

} // namespace linkstow
