#pragma once

#include "date_time_text.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace linkstow {

class Clipboard;
class Clock;
class MemoBox;
struct SaveTools;
class SaveDialog;

// The program's only window. It owns all state: the two boxes, the Select menu marks, the name
// length limit and the current folder.
class TLinkStowF1 final : public QMainWindow
{
    Q_OBJECT

public:
    // With the system clipboard, the save dialog and the wall clock.
    TLinkStowF1();
    // With stand-ins; a null one is replaced by the system's.
    TLinkStowF1(std::unique_ptr<Clipboard> clipboard, std::unique_ptr<SaveDialog> saveDialog,
                std::unique_ptr<Clock> clock);
    ~TLinkStowF1() override;

    MemoBox* MemoURL;
    MemoBox* MemoFilename;
    QPushButton* ButtonParse;
    QPushButton* ButtonSaveIn;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QLabel* LabelFolder;
    QPushButton* ButtonExit;
    QPushButton* ButtonSave;
    QMenuBar* MainMenuSelect;
    QMenu* Select;
    QAction* Before;
    QAction* After;
    QAction* Automatic;
    QAction* N1;
    QAction* SkipHTML;

    int32_t nameLengthLimit() const { return m_nameLengthLimit; }
    const std::string& currentFolder() const { return m_currentFolder; }

    void ButtonParseClick();
    void ButtonSaveInClick();
    void ButtonSaveClick();
    void FormActivate();
    void FormClose();
    void ButtonExitClick();
    void BeforeClick();
    void AfterClick();
    void AutomaticClick();
    void SkipHTMLClick();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void wireEvents();
    void wireMarkItem(QAction* item, void (TLinkStowF1::*handler)());
    void setCurrentFolder(const std::string& folder);
    void showCurrentFolder();
    void checkNameSide(QAction* side);
    void reloadLocaleValues();
    template<typename Save> auto withNewFile(Save save);
    template<typename Handler> void guarded(Handler handler);

    std::unique_ptr<Clipboard> m_clipboard;
    std::unique_ptr<SaveDialog> SaveInDialog;
    std::unique_ptr<Clock> m_clock;
    LocaleValues m_localeValues;
    bool m_activated = false;
    int m_labelHeight = 0;
    int32_t m_nameLengthLimit = 255;
    std::string m_currentFolder;
};

} // namespace linkstow
