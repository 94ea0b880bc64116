#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QUrl;

namespace linkstow {

// Opens the addresses of shortcut files, refusing every one that is not a web or mail address.
class LinkOpener
{
public:
    using OpenUrl = std::function<bool(const QUrl&)>;
    using Refuse = std::function<void(const QString& message)>;

    LinkOpener(OpenUrl openUrl, Refuse refuse);

    // True when the file's address was handed on; otherwise the refusal has been told. Paths are
    // the bytes of the command line: a name that is not valid UTF-8 is still the file's name.
    bool openFile(const std::string& path);
    // 0 when every file's address was handed on, 1 otherwise.
    int openFiles(const std::vector<std::string>& paths);

private:
    OpenUrl m_openUrl;
    Refuse m_refuse;
};

// The system's: QDesktopServices (the desktop portal where there is one, else xdg-open).
bool openWithDesktop(const QUrl& url);
// A warning box, captioned "LinkStow", whose text is shown as plain text.
void showRefusalBox(const QString& message);

} // namespace linkstow
