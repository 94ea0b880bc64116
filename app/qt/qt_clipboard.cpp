#include "app/qt/qt_clipboard.h"

#include "text/clipboard_forms.h"
#include "wayland/wayland_clipboard_reader.h"
#include "x11/huge_pages.h"
#include "x11/x11_clipboard_reader.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace linkstow {

namespace {

using Selection = X11ClipboardReader::Selection;

const QString kPlainText = QStringLiteral("text/plain");
const QString kUtf8Text = QStringLiteral("text/plain;charset=utf-8");
// Qt counts a list of files or links as text too.
const QString kUriList = QStringLiteral("text/uri-list");
// How long the window waits for its own event of the server's time.
constexpr int kServerTimeWaitMs = 1000;

} // namespace

bool offersText(const QStringList& formats) { return formats.contains(kUtf8Text) || formats.contains(kPlainText); }

namespace {

// Qt hands out "text/plain" as it decoded it, so the form with the charset named comes first.
std::optional<std::string> bytesOf(const QMimeData& data)
{
    const QStringList formats = data.formats();
    if (!offersText(formats))
        return std::nullopt;
    const QByteArray bytes = data.data(formats.contains(kUtf8Text) ? kUtf8Text : kPlainText);
    if (static_cast<size_t>(bytes.size()) > X11ClipboardReader::kTextLimit)
        return std::nullopt;
    return upToFirstNul(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

std::optional<std::string> qtText(QClipboard::Mode mode)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data == nullptr ? std::nullopt : bytesOf(*data);
}

std::optional<std::string> bytesOf(const QMimeData& data, std::string_view form)
{
    const QString name = QString::fromLatin1(form.data(), static_cast<qsizetype>(form.size()));
    if (!data.hasFormat(name))
        return std::nullopt;
    const QByteArray bytes = data.data(name);
    if (static_cast<size_t>(bytes.size()) > X11ClipboardReader::kTextLimit)
        return std::nullopt;
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::optional<HtmlForm> qtHtml()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return std::nullopt;
    std::optional<std::string> html = bytesOf(*data, kHtmlForm);
    if (!html)
        return std::nullopt;
    HtmlForm form { offeredText(std::move(*html)), {} };
    for (const std::string_view addressForm : kPageAddressForms) {
        if (std::optional<std::string> address = bytesOf(*data, addressForm)) {
            form.pageAddress = offeredFirstLine(std::move(*address));
            break;
        }
    }
    return form;
}

Selection selectionOf(QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? Selection::Primary : Selection::Clipboard;
}

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Qt names the forms of the selection it was told of without asking its source.
bool qtOffersText(QClipboard::Mode mode)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data != nullptr && offersText(data->formats());
}

bool qtOffers(std::string_view form)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data != nullptr
        && data->formats().contains(QString::fromLatin1(form.data(), static_cast<qsizetype>(form.size())));
}

xcb_connection_t* qtConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

// Tells when Qt has taken in the event of the server's time; Qt goes on to handle it.
class ServerTimeWatch final : public QAbstractNativeEventFilter
{
public:
    ServerTimeWatch(uint32_t window, uint32_t property)
        : m_window(window)
        , m_property(property)
    {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType == "xcb_generic_event_t" && isServerTimeEvent(message, m_window, m_property))
            seen = true;
        return false;
    }

    bool seen = false;

private:
    uint32_t m_window;
    uint32_t m_property;
};

} // namespace

QtClipboard::QtClipboard() = default;

QtClipboard::~QtClipboard() = default;

bool QtClipboard::hasText()
{
    m_pressDeadline = WaylandClipboardReader::Clock::now() + kPressReadDeadline;
    m_pressSource = sourceOf(QClipboard::Clipboard);
    m_htmlSource = m_pressSource;
    switch (*m_pressSource) {
    case Source::Nothing:
        return false;
    case Source::Reader:
        return reader()->hasText(Selection::Clipboard);
    case Source::Wayland:
        return qtOffersText(QClipboard::Clipboard);
    case Source::Qt:
        break;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return false;
    // One question to the owner: each hasFormat() asks an owner that does not answer again, and
    // waits for it again. An owner that offers only the form with the charset named offers text too.
    const QStringList formats = data->formats();
    return formats.contains(kPlainText) || formats.contains(kUtf8Text) || formats.contains(kUriList);
}

std::string QtClipboard::readText()
{
    // Asked only without the answer of hasText: each question is a round trip to the server.
    const Source source = m_pressSource ? *m_pressSource : sourceOf(QClipboard::Clipboard);
    m_pressSource.reset();
    switch (source) {
    case Source::Nothing:
        return {};
    case Source::Reader:
        return upToFirstNul(reader()->readText());
    case Source::Wayland:
        if (const auto read = WaylandClipboardReader::open(pressDeadline()))
            return upToFirstNul(read->readText());
        break;
    case Source::Qt:
        break;
    }
    return qtText(QClipboard::Clipboard).value_or(std::string());
}

// A read that hasText did not start has a deadline of its own.
WaylandClipboardReader::Clock::time_point QtClipboard::pressDeadline() const
{
    return m_pressDeadline.value_or(WaylandClipboardReader::Clock::now() + kPressReadDeadline);
}

std::optional<HtmlForm> QtClipboard::readHtml()
{
    const Source source = m_htmlSource ? *m_htmlSource : sourceOf(QClipboard::Clipboard);
    m_htmlSource.reset();
    const auto deadline = pressDeadline();
    m_pressDeadline.reset();
    switch (source) {
    case Source::Nothing:
        return std::nullopt;
    case Source::Reader:
        return reader()->readHtml();
    case Source::Wayland:
        if (!qtOffers(kHtmlForm))
            return std::nullopt;
        if (const auto read = WaylandClipboardReader::open(deadline))
            return read->readHtml();
        break;
    case Source::Qt:
        break;
    }
    return qtHtml();
}

void QtClipboard::writeText(const std::string& text)
{
    putOnClipboard(text);
    if (reader() == nullptr || ownedOnServer())
        return;
    catchUpWithServerTime();
    putOnClipboard(text);
    if (ownedOnServer())
        return;
    static_cast<void>(std::fputs(
        "linkstow: another program took the clipboard during Find URL; its text is left as it was\n", stderr));
}

std::optional<std::string> QtClipboard::pasteText(QClipboard::Mode mode)
{
    switch (sourceOf(mode)) {
    case Source::Nothing:
        return std::nullopt;
    case Source::Reader:
        if (!reader()->hasText(selectionOf(mode)))
            return std::nullopt;
        return upToFirstNul(reader()->readText());
    case Source::Wayland: {
        if (!qtOffersText(mode))
            return std::nullopt;
        if (const auto read = WaylandClipboardReader::open())
            return upToFirstNul(read->readText());
        break;
    }
    case Source::Qt:
        break;
    }
    return qtText(mode);
}

std::optional<std::string> QtClipboard::dropText(const QMimeData& data, bool fromThisProgram)
{
    if (fromThisProgram || reader() == nullptr)
        return bytesOf(data);
    return upToFirstNul(reader()->readDropText());
}

// Connected at the first read, so that starting the program does not wait for it.
X11ClipboardReader* QtClipboard::reader()
{
    if (!m_x11ReaderTried) {
        m_x11ReaderTried = true;
        if (QGuiApplication::platformName() == QLatin1String("xcb") && qtConnection() != nullptr)
            m_x11Reader = X11ClipboardReader::connect();
    }
    return m_x11Reader.get();
}

// Qt's own idea of whether it owns a selection stays true after the server refused its claim. A
// Wayland compositor tells Qt when its selection is taken before it tells of any later input, so
// there Qt knows. Where the compositor offers no data device, Qt's mime data is all there is.
QtClipboard::Source QtClipboard::sourceOf(QClipboard::Mode mode)
{
    if (onWayland() && mode == QClipboard::Clipboard && !QGuiApplication::clipboard()->ownsClipboard())
        return Source::Wayland;
    if (reader() == nullptr)
        return Source::Qt;
    const uint32_t owner = reader()->owner(selectionOf(mode));
    if (owner == 0)
        return Source::Nothing;
    return madeByClient(qtConnection(), owner) ? Source::Qt : Source::Reader;
}

// Qt's claim is answered before setMimeData returns, so the server already knows its outcome.
bool QtClipboard::ownedOnServer() { return madeByClient(qtConnection(), reader()->owner(Selection::Clipboard)); }

void QtClipboard::putOnClipboard(const std::string& text)
{
    QByteArray bytes(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    adviseHugePages(bytes.data(), text.size());
    std::copy(text.begin(), text.end(), bytes.begin());
    auto* data = new QMimeData;
    data->setData(kPlainText, bytes);
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// Qt claims the clipboard with the time of the last event it saw, older than the claim of a
// program that took the clipboard since. A PropertyNotify on one of Qt's windows, which Qt takes
// the time from, brings that up to the server's time.
void QtClipboard::catchUpWithServerTime()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto shown = std::find_if(windows.begin(), windows.end(), [](QWindow* w) { return w->handle() != nullptr; });
    if (shown == windows.end())
        return;
    const auto window = static_cast<uint32_t>((*shown)->winId());
    ServerTimeWatch watch(window, askServerTime(qtConnection(), window));
    QCoreApplication::instance()->installNativeEventFilter(&watch);
    QElapsedTimer waited;
    waited.start();
    // The filter sees the event before Qt handles it, within the same call.
    while (!watch.seen && waited.elapsed() < kServerTimeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QCoreApplication::instance()->removeNativeEventFilter(&watch);
}

} // namespace linkstow
