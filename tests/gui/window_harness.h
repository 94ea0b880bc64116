#pragma once

#include "app/qt/linkstow_window.h"
#include "app/qt/save_dialog.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fixed_clock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace linkstow {

// Saturday, 7 March 1998, 15:07:09
inline constexpr LocalTime kSaveTime { 1998, 3, 7, 15, 7, 9, 0 };

// The settings file beside the test program, removed again at the end of the test.
class SettingsBesideProgram
{
public:
    SettingsBesideProgram() { QFile::remove(path()); }
    explicit SettingsBesideProgram(const QByteArray& content)
        : SettingsBesideProgram()
    {
        QFile file(path());
        file.open(QIODevice::WriteOnly);
        file.write(content);
    }
    ~SettingsBesideProgram() { QFile::remove(path()); }
    SettingsBesideProgram(const SettingsBesideProgram&) = delete;
    SettingsBesideProgram& operator=(const SettingsBesideProgram&) = delete;

    static QString path() { return QCoreApplication::applicationDirPath() + QStringLiteral("/linkstow.ini"); }
};

// Stands in for the person at the save dialog.
class StandInSaveDialog final : public SaveDialog
{
public:
    std::optional<std::string> execute(const std::string& presetName, const std::string& initialFolder) override
    {
        ++calls;
        preset = presetName;
        folder = initialFolder;
        return answer;
    }

    std::optional<std::string> answer;
    int calls = 0;
    std::string preset;
    std::string folder;
};

// A window on the given clipboard (the system's when null), shown and activated.
struct ShownWindow
{
    explicit ShownWindow(std::unique_ptr<Clipboard> clipboard = nullptr)
    {
        auto dialog = std::make_unique<StandInSaveDialog>();
        saveDialog = dialog.get();
        WindowSeams seams;
        seams.clipboard = std::move(clipboard);
        seams.clock = std::make_unique<FixedClock>(kSaveTime);
        window = std::make_unique<TLinkStowF1>(std::move(seams), std::move(dialog));
        window->show();
        window->activateWindow();
        activated = QTest::qWaitForWindowActive(window.get());
    }

    std::unique_ptr<TLinkStowF1> window;
    StandInSaveDialog* saveDialog = nullptr;
    bool activated = false;
};

// What a modal box showed before it was closed.
struct ClosedBox
{
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int buttons = 0;
    bool okIsDefaultAndEscape = false;
};

// Runs the action and closes the message box that it opens, if any, with Enter.
inline ClosedBox closeMessageBoxDuring(const std::function<void()>& action)
{
    ClosedBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        seen.shown = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.okIsDefaultAndEscape = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Ok)
            && box->escapeButton() == box->button(QMessageBox::Ok);
        QTest::keyClick(box, Qt::Key_Enter);
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

} // namespace linkstow
