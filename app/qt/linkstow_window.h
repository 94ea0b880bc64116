#pragma once

#include "window/design.h"
#include "window/window_behaviour.h"

#include <QMainWindow>
#include <array>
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

class MemoBox;
class QtClipboard;

// The program's only window, drawn with Qt widgets from the design's tables. What it does is
// WindowBehaviour's; the window shows the boxes, the folder and the marks that it is given.
class TLinkStowF1 final : public QMainWindow, private WindowView
{
    Q_OBJECT

public:
    // An empty seam or dialog is replaced by the system's.
    explicit TLinkStowF1(WindowSeams seams = {}, std::unique_ptr<SaveDialog> saveDialog = nullptr);
    ~TLinkStowF1() override;

    // The same objects as in m_controls and m_menuItems, by name and type; null until the
    // constructor has built the menu and the controls.
    MemoBox* MemoURL = nullptr;
    MemoBox* MemoFilename = nullptr;
    QPushButton* ButtonParse = nullptr;
    QPushButton* ButtonSaveIn = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* LabelFolder = nullptr;
    QPushButton* ButtonExit = nullptr;
    QPushButton* ButtonSave = nullptr;
    QMenuBar* MainMenuSelect = nullptr;
    QMenu* Select = nullptr;
    QAction* Before = nullptr;
    QAction* After = nullptr;
    QAction* Automatic = nullptr;
    QAction* N1 = nullptr;
    QAction* SkipHTML = nullptr;

    WindowBehaviour& behaviour() { return *m_behaviour; }
    int32_t nameLengthLimit() const { return m_behaviour->nameLengthLimit(); }
    const std::string& currentFolder() const { return m_behaviour->currentFolder(); }
    // The widget built from a row of the design's table.
    QWidget* control(design::Control control) const { return m_controls.at(static_cast<size_t>(control)); }
    QAction* menuItem(design::MenuItem item) const { return m_menuItems.at(static_cast<size_t>(item)); }
    design::Scale scale() const { return m_scale; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showText(Box box, const std::string& text, bool readOnly) override;
    std::string shownText(Box box) override;
    bool edited(Box box) override;
    void showFolder(const std::string& folder) override;
    void showMarks(const NameMarks& marks) override;
    std::optional<std::string> askSavePath(const std::string& presetName, const std::string& initialFolder) override;
    void showSaveError(const std::string& text) override;
    void showPlatformError(const std::string& text) override;
    void quit() override;

    void buildControls();
    QWidget* makeControl(const design::ControlDesign& design, QWidget* parent);
    void buildMenu();
    void wireEvents();
    MemoBox* box(Box box) const;

    // Where the boxes' pastes and drops read from: always the system's, whatever Find URL reads.
    std::unique_ptr<QtClipboard> m_boxesText;
    std::unique_ptr<SaveDialog> m_saveDialog;
    design::Scale m_scale;
    // Made once the widgets exist, which it shows its state on at once.
    std::unique_ptr<WindowBehaviour> m_behaviour;
    std::array<QWidget*, design::kControls.size()> m_controls {};
    std::array<QAction*, design::kMenuItems.size()> m_menuItems {};
    int m_placements = 0;
};

} // namespace linkstow
