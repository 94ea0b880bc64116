#include "linkstow_window.h"

#include "application.h"
#include "clock.h"
#include "design_frame.h"
#include "error_boxes.h"
#include "file_output.h"
#include "folder.h"
#include "link_finder.h"
#include "locale_values.h"
#include "memo_box.h"
#include "qt_clipboard.h"
#include "save_dialog.h"
#include "saves.h"
#include "settings_place.h"
#include "settings_reader.h"
#include "start_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <exception>
#include <utility>

namespace linkstow {

namespace {

// The layout is designed for a text height of 13 pixels and scales with the font.
constexpr double kDesignTextHeight = 13.0;

// Screen readers announce a control by its caption, without the blanks that pad it.
QString accessibleNameOf(const char* caption) { return QString::fromLatin1(caption).trimmed(); }

MemoBox* makeBox(QWidget* parent, const char* name, const char* frameCaption)
{
    auto* box = new MemoBox(QString::fromLatin1(name), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleNameOf(frameCaption));
    box->setTabChangesFocus(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const char* toolTip)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(accessibleNameOf(caption));
    button->setAutoDefault(false);
    button->setDefault(false);
    if (toolTip != nullptr)
        button->setToolTip(QString::fromLatin1(toolTip));
    return button;
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const char* caption)
{
    auto* frame = new DesignFrame(QString::fromLatin1(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setAccessibleName(accessibleNameOf(caption));
    frame->setFocusPolicy(Qt::NoFocus);
    return frame;
}

QAction* makeMarkItem(QMenu* menu, const char* name, const char* caption, bool checked)
{
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

} // namespace

TLinkStowF1::TLinkStowF1()
    : TLinkStowF1(nullptr, nullptr, nullptr)
{}

TLinkStowF1::TLinkStowF1(std::unique_ptr<Clipboard> clipboard, std::unique_ptr<SaveDialog> saveDialog,
                         std::unique_ptr<Clock> clock)
    : m_clipboard(clipboard ? std::move(clipboard) : std::make_unique<QtClipboard>())
    , SaveInDialog(saveDialog ? std::move(saveDialog) : std::make_unique<QtSaveDialog>(this))
    , m_clock(clock ? std::move(clock) : std::make_unique<SystemClock>())
    , m_localeValues(localeValuesOf(QLocale::system()))
{
    setObjectName(QStringLiteral("LinkStowF1"));
    setWindowTitle(QStringLiteral("LinkStow "));
    // Turning every size of the icon into pixels takes longer than building the window: it is done
    // once the window is on screen.
    QTimer::singleShot(0, this, [this] { setWindowIcon(programIcon()); });
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    buildMenu();
    buildControls();
    wireEvents();
    move(229, 109);
}

TLinkStowF1::~TLinkStowF1() = default;

void TLinkStowF1::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    // Created bottom to top, as the design stacks them.
    GroupBox2 = makeFrame(client, "GroupBox2", " Filename ");
    GroupBox1 = makeFrame(client, "GroupBox1", " URL ");
    MemoURL = makeBox(client, "MemoURL", " URL ");
    MemoFilename = makeBox(client, "MemoFilename", " Filename ");
    ButtonParse = makeButton(client, "ButtonParse", "Find URL", "Find a URL in Clipboard Text");
    GroupBox3 = makeFrame(client, "GroupBox3", " Current Folder");
    ButtonExit = makeButton(client, "ButtonExit", "Exit", nullptr);
    ButtonSaveIn = makeButton(client, "ButtonSaveIn", " Save In", "Save in another folder");
    ButtonSave = makeButton(client, "ButtonSave", "Quick Save", "Save in current folder");
    LabelFolder = new QLabel(GroupBox3);
    LabelFolder->setObjectName(QStringLiteral("LabelFolder"));
    // No accessible name of its own: a screen reader says the path, inside the group "Current Folder".
    LabelFolder->setTextFormat(Qt::PlainText);
    LabelFolder->setWordWrap(false);

    const double scale = fontMetrics().height() / kDesignTextHeight;
    const auto place = [scale](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(static_cast<int>(std::lround(left * scale)), static_cast<int>(std::lround(top * scale)),
                            static_cast<int>(std::lround(width * scale)),
                            static_cast<int>(std::lround(height * scale)));
    };
    place(GroupBox1, 8, 0, 409, 65);
    place(MemoURL, 16, 16, 393, 41);
    place(GroupBox2, 8, 72, 409, 89);
    place(MemoFilename, 16, 88, 393, 65);
    place(GroupBox3, 8, 168, 409, 33);
    place(LabelFolder, 12, 14, 3, 13);
    place(ButtonParse, 8, 216, 73, 25);
    place(ButtonSave, 120, 216, 73, 25);
    place(ButtonSaveIn, 232, 216, 73, 25);
    place(ButtonExit, 344, 216, 73, 25);
    m_labelHeight = LabelFolder->height();
    // A folder longer than the frame is cut off inside it, short of the right frame line.
    LabelFolder->setMaximumWidth(GroupBox3->width() - LabelFolder->x() - 2);

    setTabOrder(MemoURL, MemoFilename);
    setTabOrder(MemoFilename, ButtonParse);
    setTabOrder(ButtonParse, ButtonSaveIn);
    setTabOrder(ButtonSaveIn, ButtonExit);
    setTabOrder(ButtonExit, ButtonSave);

    const QSize clientSize(static_cast<int>(std::lround(427 * scale)), static_cast<int>(std::lround(254 * scale)));
    client->setFixedSize(clientSize);
    setFixedSize(clientSize.width(), clientSize.height() + MainMenuSelect->sizeHint().height());
}

void TLinkStowF1::buildMenu()
{
    MainMenuSelect = menuBar();
    MainMenuSelect->setObjectName(QStringLiteral("MainMenuSelect"));
    Select = MainMenuSelect->addMenu(QStringLiteral("Select"));
    Select->setObjectName(QStringLiteral("Select"));
    // Plain check marks: an exclusive action group would draw radio bullets.
    Automatic = makeMarkItem(Select, "Automatic", "Automatic", true);
    Before = makeMarkItem(Select, "Before", "Text before URL", false);
    After = makeMarkItem(Select, "After", "Text after URL", false);
    N1 = Select->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    SkipHTML = makeMarkItem(Select, "SkipHTML", "Skip HTML", true);
}

void TLinkStowF1::wireEvents()
{
    connect(ButtonParse, &QPushButton::clicked, this, [this] { guarded([this] { ButtonParseClick(); }); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { guarded([this] { ButtonSaveClick(); }); });
    connect(ButtonSaveIn, &QPushButton::clicked, this, [this] { guarded([this] { ButtonSaveInClick(); }); });
    connect(ButtonExit, &QPushButton::clicked, this, [this] { guarded([this] { ButtonExitClick(); }); });
    wireMarkItem(Automatic, &TLinkStowF1::AutomaticClick);
    wireMarkItem(Before, &TLinkStowF1::BeforeClick);
    wireMarkItem(After, &TLinkStowF1::AfterClick);
    wireMarkItem(SkipHTML, &TLinkStowF1::SkipHTMLClick);
}

// Qt flips a checkable item before it reports the click; the flip is undone so that the
// handler alone decides the marks.
void TLinkStowF1::wireMarkItem(QAction* item, void (TLinkStowF1::*handler)())
{
    connect(item, &QAction::triggered, this, [this, item, handler](bool checked) {
        item->setChecked(!checked);
        guarded([this, handler] { (this->*handler)(); });
    });
}

// Qt must not see an exception leave a handler: it is shown, and the program waits for the next event.
template<typename Handler> void TLinkStowF1::guarded(Handler handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        showHandlerError(this, error.what());
    } catch (...) {
        showHandlerError(this, "Unknown error");
    }
}

bool TLinkStowF1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        guarded([this] { FormActivate(); });
    } else if (event->type() == QEvent::LocaleChange) {
        reloadLocaleValues();
    }
    return QMainWindow::event(event);
}

void TLinkStowF1::closeEvent(QCloseEvent* event)
{
    guarded([this] { FormClose(); });
    event->accept();
}

void TLinkStowF1::FormActivate()
{
    const StartSettings settings = readStartSettings(SettingsReader(settingsFileOfThisProgram()));
    setCurrentFolder(settings.defaultFolder);
    m_nameLengthLimit = settings.nameLengthLimit;
    MemoFilename->setWholeText(std::string());
    MemoURL->setWholeText(std::string());
    showCurrentFolder();
}

void TLinkStowF1::FormClose() { QCoreApplication::quit(); }

void TLinkStowF1::ButtonExitClick() { QCoreApplication::quit(); }

void TLinkStowF1::ButtonParseClick()
{
    NameMarks marks;
    marks.before = Before->isChecked();
    marks.automatic = Automatic->isChecked();
    marks.skipHtml = SkipHTML->isChecked();
    std::string url;
    std::string name;
    bool found = false;
    parse(*m_clipboard, marks, m_nameLengthLimit, url, name, found);
    MemoURL->setWholeText(std::move(url));
    MemoFilename->setWholeText(std::move(name));
}

// The file output is gone before any box shows: a failed save's new file must not outlive the
// click while the box waits for the user.
template<typename Save> auto TLinkStowF1::withNewFile(Save save)
{
    const std::unique_ptr<FileOutput> file = makeFileOutput();
    return save(SaveTools { *m_clock, m_localeValues, *file });
}

void TLinkStowF1::ButtonSaveClick()
{
    const bool saved = withNewFile([this](const SaveTools& tools) {
        return quickSave(m_currentFolder, MemoFilename->wholeText(), MemoURL->wholeText(), tools);
    });
    if (!saved)
        showSaveError(this);
}

void TLinkStowF1::ButtonSaveInClick()
{
    const std::optional<std::string> chosen
        = SaveInDialog->execute(saveInPresetName(MemoFilename->wholeText()), m_currentFolder);
    if (!chosen)
        return;
    const SaveInResult result
        = withNewFile([this, &chosen](const SaveTools& tools) { return saveIn(*chosen, MemoURL->wholeText(), tools); });
    m_currentFolder = result.currentFolder;
    showCurrentFolder();
    if (!result.saved)
        showSaveError(this);
}

void TLinkStowF1::AutomaticClick() { checkNameSide(Automatic); }
void TLinkStowF1::BeforeClick() { checkNameSide(Before); }
void TLinkStowF1::AfterClick() { checkNameSide(After); }
void TLinkStowF1::SkipHTMLClick() { SkipHTML->setChecked(!SkipHTML->isChecked()); }

void TLinkStowF1::checkNameSide(QAction* side)
{
    for (QAction* item : { Automatic, Before, After })
        item->setChecked(item == side);
}

void TLinkStowF1::setCurrentFolder(const std::string& folder) { m_currentFolder = normalizeFolder(folder); }

void TLinkStowF1::showCurrentFolder()
{
    LabelFolder->setText(QString::fromStdString(m_currentFolder));
    LabelFolder->resize(LabelFolder->sizeHint().width(), m_labelHeight);
}

void TLinkStowF1::reloadLocaleValues()
{
    // Month and day names stay as they were read at start.
    LocaleValues values = localeValuesOf(QLocale::system());
    values.shortMonthNames = m_localeValues.shortMonthNames;
    values.longMonthNames = m_localeValues.longMonthNames;
    values.shortDayNames = m_localeValues.shortDayNames;
    values.longDayNames = m_localeValues.longDayNames;
    m_localeValues = std::move(values);
}

} // namespace linkstow
