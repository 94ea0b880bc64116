/*
 * Builds the main window from the design's tables and joins it to WindowBehaviour in both
 * directions. Clicks, activation, locale changes and closing go in as calls of its handlers; it
 * answers through the WindowView overrides, which set or read the widgets. Whatever is built is
 * stored by enum value in m_controls and m_menuItems, and the named members point to the same
 * objects.
 */
#include "app/qt/linkstow_window.h"

#include "app/qt/application.h"
#include "app/qt/design_frame.h"
#include "app/qt/error_boxes.h"
#include "app/qt/locale_values.h"
#include "app/qt/memo_box.h"
#include "app/qt/push_button_keys.h"
#include "app/qt/qt_clipboard.h"
#include "app/qt/qt_text.h"
#include "app/qt/save_dialog.h"
#include "storage/freedesktop_trash_posix.h"
#include "window/handler_wiring.h"
#include "window/placement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace linkstow {

namespace {

using design::Control;
using design::ControlDesign;
using design::MenuItem;

// Screen readers announce a control by its caption, without the blanks that pad it.
QString accessibleNameOf(std::string_view caption) { return qtText(caption).trimmed(); }

// What the system provides to WindowBehaviour, beside the caller's own seams. The locale is read
// inside the function, so each call sees the system's settings of that moment.
ShellSeams qtSeams()
{
    return { [] { return std::make_unique<QtClipboard>(); }, [] { return localeValuesOf(QLocale::system()); },
             moveToFreedesktopTrash };
}

MemoBox* makeBox(QWidget* parent, const ControlDesign& design, QtClipboard& systemText)
{
    auto* box = new MemoBox(std::string(design.text), systemText, parent);
    // A text box has no caption to announce, so it takes that of the frame around it, where the
    // design has one.
    if (const std::optional<Control> frame = design::frameAround(design.control))
        box->setAccessibleName(accessibleNameOf(design::designOf(*frame).text));
    // Tab moves to the next control instead of typing a tab character, so the tab order of
    // buildControls() also leads out of the boxes.
    box->setTabChangesFocus(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

QPushButton* makeButton(QWidget* parent, const ControlDesign& design)
{
    auto* button = new QPushButton(qtText(design.text), parent);
    button->setAccessibleName(accessibleNameOf(design.text));
    button->setAutoDefault(false);
    button->setDefault(false);
    if (!design.toolTip.empty())
        button->setToolTip(qtText(design.toolTip));
    return button;
}

QGroupBox* makeFrame(QWidget* parent, const ControlDesign& design)
{
    auto* frame = new DesignFrame(qtText(design.text), parent);
    frame->setAccessibleName(accessibleNameOf(design.text));
    frame->setFocusPolicy(Qt::NoFocus);
    return frame;
}

// No accessible name of its own: a screen reader says the path, inside the group of its frame.
QLabel* makeLabel(QWidget* parent, const ControlDesign& design)
{
    auto* label = new QLabel(qtText(design.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    return label;
}

// The result is in the parent widget's coordinates, as setGeometry() takes it.
QRect scaled(const design::Geometry& geometry, design::Scale scale)
{
    return QRect(scale(geometry.left), scale(geometry.top), scale(geometry.width), scale(geometry.height));
}

// The designed place, in the screen's scale, moved in as far as the screen's free area needs.
void placeOnScreen(QWidget& window)
{
    const QPoint designed(design::kWindowPlace.x, design::kWindowPlace.y);
    const QScreen* screen = QGuiApplication::screenAt(designed);
    // screenAt() gives null when the designed point lies on no screen; the window's own screen
    // then sets the limits.
    const QRect area = (screen != nullptr ? screen : window.screen())->availableGeometry();
    // Includes the window manager's frame only once that has been put on, which is why event()
    // places the window a second time.
    const QSize outer = window.frameGeometry().size();
    const design::Point place = placeInside(design::kWindowPlace, { outer.width(), outer.height() },
                                            { area.x(), area.y(), area.width(), area.height() });
    window.move(place.x, place.y);
}

} // namespace

// m_boxesText and m_scale have to be ready before buildControls(), which hands each box a
// reference to the first and scales the geometries by the second.
TLinkStowF1::TLinkStowF1(WindowSeams seams, std::unique_ptr<SaveDialog> saveDialog)
    : m_boxesText(std::make_unique<QtClipboard>())
    , m_saveDialog(saveDialog ? std::move(saveDialog) : std::make_unique<QtSaveDialog>(this))
    , m_scale(design::scaleForTextHeight(fontMetrics().height()))
{
    setObjectName(qtText(design::kWindowName));
    setWindowTitle(qtText(design::kWindowCaption));
    // Turning every size of the icon into pixels takes longer than building the window: it is done
    // once the window is on screen.
    QTimer::singleShot(0, this, [this] { setWindowIcon(programIcon()); });
    // Set while the window is still hidden, because setWindowFlags() hides a visible one.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // The menu comes first: buildControls() adds the height of its bar to the window's.
    buildMenu();
    buildControls();
    // WindowView is a private base, so the conversion has to be made here; make_unique, being
    // outside the class, has no access to it.
    m_behaviour = std::make_unique<WindowBehaviour>(static_cast<WindowView&>(*this), std::move(seams), qtSeams());
    wireEvents();
}

// Defined here because the header only declares QtClipboard, and its unique_ptr needs the complete
// type to delete it.
TLinkStowF1::~TLinkStowF1() = default;

QWidget* TLinkStowF1::makeControl(const ControlDesign& design, QWidget* parent)
{
    switch (design.kind) {
    case design::ControlKind::Frame:
        return makeFrame(parent, design);
    case design::ControlKind::TextBox:
        return makeBox(parent, design, *m_boxesText);
    case design::ControlKind::Label:
        return makeLabel(parent, design);
    case design::ControlKind::Button:
        return makeButton(parent, design);
    }
    // Reached only by a value outside the four kinds. buildControls() uses the result without a
    // check, so a new kind needs a case above.
    return nullptr;
}

void TLinkStowF1::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    // Created bottom to top, as the design stacks them: a later sibling lies over an earlier one.
    for (const ControlDesign& design : design::kControls) {
        // A parent has to stand before its children in the table: until its own row is built,
        // control() gives null and the child would be made without a parent.
        QWidget* widget = makeControl(design, design.parent ? control(*design.parent) : client);
        widget->setObjectName(qtText(design.name));
        widget->setGeometry(scaled(design.geometry, m_scale));
        if (design::pressedByEnter(design.kind))
            pressWithEnter(*widget);
        // Stored under the enum value and not the row number, which leaves the table's order free
        // for the stacking.
        m_controls.at(static_cast<size_t>(design.control)) = widget;
    }
    // The casts are unchecked: each holds only while the design gives that control the kind whose
    // maker returns this type.
    MemoURL = static_cast<MemoBox*>(control(Control::MemoURL));
    MemoFilename = static_cast<MemoBox*>(control(Control::MemoFilename));
    ButtonParse = static_cast<QPushButton*>(control(Control::ButtonParse));
    ButtonSaveIn = static_cast<QPushButton*>(control(Control::ButtonSaveIn));
    GroupBox1 = static_cast<QGroupBox*>(control(Control::GroupBox1));
    GroupBox2 = static_cast<QGroupBox*>(control(Control::GroupBox2));
    GroupBox3 = static_cast<QGroupBox*>(control(Control::GroupBox3));
    LabelFolder = static_cast<QLabel*>(control(Control::LabelFolder));
    // MemoBox passes the whole text it would hold after the insertion, and a true answer keeps it
    // from inserting anything itself. m_behaviour is still null here; it is read only when text is
    // inserted.
    for (const Box which : { Box::MemoURL, Box::MemoFilename })
        box(which)->takeInsertsWith(
            [this, which](std::string text) { return m_behaviour->takesInsertedText(which, std::move(text)); });
    ButtonExit = static_cast<QPushButton*>(control(Control::ButtonExit));
    ButtonSave = static_cast<QPushButton*>(control(Control::ButtonSave));
    LabelFolder->setMaximumWidth(design::folderLabelWidthLimit(m_scale));

    // Links each tab stop to the one before it: stops A, B and C give setTabOrder(A, B), then (B,
    // C). A control that is no stop leaves `previous` alone, so its neighbours are linked
    // directly.
    QWidget* previous = nullptr;
    for (const Control stop : design::inTabOrder()) {
        if (!design::designOf(stop).tabStop)
            continue;
        if (previous != nullptr)
            setTabOrder(previous, control(stop));
        previous = control(stop);
    }

    const QSize clientSize(m_scale(design::kClientSize.width), m_scale(design::kClientSize.height));
    client->setFixedSize(clientSize);
    setFixedSize(clientSize.width(), clientSize.height() + MainMenuSelect->sizeHint().height());
}

// Plain check marks: an exclusive action group would draw radio bullets.
void TLinkStowF1::buildMenu()
{
    MainMenuSelect = menuBar();
    MainMenuSelect->setObjectName(qtText(design::kMenuBarName));
    Select = MainMenuSelect->addMenu(qtText(design::kMenuCaption));
    Select->setObjectName(qtText(design::kMenuName));
    for (const design::MenuItemDesign& design : design::kMenuItems) {
        // A separator is named and stored too, so menuItem() has an action for each row.
        QAction* item = design.separator ? Select->addSeparator() : Select->addAction(qtText(design.caption));
        item->setObjectName(qtText(design.name));
        item->setCheckable(!design.separator);
        m_menuItems.at(static_cast<size_t>(design.item)) = item;
    }
    Automatic = menuItem(MenuItem::Automatic);
    Before = menuItem(MenuItem::Before);
    After = menuItem(MenuItem::After);
    N1 = menuItem(MenuItem::N1);
    SkipHTML = menuItem(MenuItem::SkipHTML);
}

// Qt flips a checkable item before it reports the click; the handler's marks are shown after it.
void TLinkStowF1::wireEvents()
{
    for (const ControlDesign& design : design::kControls) {
        // Only a control with a handler is connected, and it has to be a button, since the cast is
        // unchecked.
        if (const Handler handler = handlerOf(design.control))
            connect(static_cast<QPushButton*>(control(design.control)), &QPushButton::clicked, this,
                    [this, handler] { (m_behaviour.get()->*handler)(); });
    }
    // setChecked() does not emit triggered(), so showMarks() can set the marks without running a
    // handler again.
    for (const design::MenuItemDesign& design : design::kMenuItems) {
        if (const Handler handler = handlerOf(design.item))
            connect(menuItem(design.item), &QAction::triggered, this,
                    [this, handler] { (m_behaviour.get()->*handler)(); });
    }
}

bool TLinkStowF1::event(QEvent* event)
{
    // Placed when the system's window exists, and again when it first becomes active, by when a
    // window manager has put its frame around it; never after that, when the person may move it.
    const bool placesNow = (event->type() == QEvent::Show && m_placements == 0)
        || (event->type() == QEvent::WindowActivate && m_placements == 1);
    if (placesNow) {
        // The count goes from 0 to 1 at the first show and to 2 at the next activation, after
        // which neither condition can hold. An activation before the first show places nothing.
        ++m_placements;
        placeOnScreen(*this);
    }
    // FormActivate() runs at each activation, not just the first. Until the constructor has made
    // m_behaviour, such events go to Qt alone.
    if (event->type() == QEvent::WindowActivate && m_behaviour)
        m_behaviour->FormActivate();
    else if (event->type() == QEvent::LocaleChange && m_behaviour)
        m_behaviour->LocaleChange();
    return QMainWindow::event(event);
}

void TLinkStowF1::closeEvent(QCloseEvent* event)
{
    // The behaviour hears of the close while the widgets still exist, and nothing here refuses the
    // close.
    m_behaviour->FormClose();
    event->accept();
}

MemoBox* TLinkStowF1::box(Box box) const { return box == Box::MemoURL ? MemoURL : MemoFilename; }

void TLinkStowF1::showText(Box which, const std::string& text, bool readOnly) { box(which)->showText(text, readOnly); }

std::string TLinkStowF1::shownText(Box which) { return box(which)->shownText(); }

bool TLinkStowF1::edited(Box which) { return box(which)->edited(); }

void TLinkStowF1::showFolder(const std::string& folder)
{
    // makeLabel() set the label to plain text, so a folder name that looks like markup is shown as
    // it stands.
    LabelFolder->setText(QString::fromStdString(folder));
    // The label has no layout to fit it to a new text. resize() keeps within the maximum width set
    // in buildControls(), so a long path is cut off there.
    LabelFolder->resize(LabelFolder->sizeHint().width(),
                        m_scale(design::designOf(Control::LabelFolder).geometry.height));
}

void TLinkStowF1::showMarks(const NameMarks& marks)
{
    for (const design::MenuItemDesign& design : design::kMenuItems) {
        // Set on or off whatever it was: if a click on a checked item made Qt uncheck it and the
        // marks still hold it, this checks it again.
        if (!design.separator)
            menuItem(design.item)->setChecked(isChecked(marks, design.item));
    }
}

std::optional<std::string> TLinkStowF1::askSavePath(const std::string& presetName, const std::string& initialFolder)
{
    return m_saveDialog->execute(presetName, initialFolder);
}

// Without the namespace the name would find this member, which hides the free function and takes
// other arguments.
void TLinkStowF1::showSaveError(const std::string& text) { linkstow::showSaveError(this, text); }

void TLinkStowF1::showPlatformError(const std::string& text) { linkstow::showPlatformError(this, text); }

// Qt asks the open windows to close first, so closeEvent() and its FormClose() run before the
// event loop ends.
void TLinkStowF1::quit() { QCoreApplication::quit(); }

} // namespace linkstow
