#pragma once

#include "window/window_view.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace linkstow {

// A view without widgets: its boxes show the texts they are given, and a test that changes one
// (urlBox, nameBox) stands for the person editing it. It answers the save dialog as the test says,
// and records everything else that the window shows.
class StandInView final : public WindowView
{
public:
    void showText(Box box, const std::string& text, bool readOnly) override
    {
        slot(box) = text;
        given(box) = text;
        (box == Box::MemoURL ? urlReadOnly : nameReadOnly) = readOnly;
        shown.push_back((box == Box::MemoURL ? "MemoURL " : "MemoFilename ") + text);
    }
    std::string shownText(Box box) override { return slot(box); }
    bool edited(Box box) override { return slot(box) != given(box); }
    void showFolder(const std::string& folder) override
    {
        labelFolder = folder;
        shown.push_back("LabelFolder " + folder);
    }
    void showMarks(const NameMarks& shownMarks) override { marks = shownMarks; }
    std::optional<std::string> askSavePath(const std::string& presetName, const std::string& initialFolder) override
    {
        presets.push_back(presetName);
        dialogFolders.push_back(initialFolder);
        return dialogAnswer;
    }
    void showSaveError(const std::string& text) override
    {
        boxes.push_back("save error");
        saveErrorTexts.push_back(text);
        if (whileBoxShows)
            whileBoxShows();
    }
    void showPlatformError(const std::string& text) override { boxes.push_back(text); }
    void quit() override { ++quitRequests; }

    std::string urlBox = "MemoURL";
    std::string nameBox = "MemoFilename";
    bool urlReadOnly = false;
    bool nameReadOnly = false;
    std::optional<std::string> labelFolder; // none until shown
    std::optional<NameMarks> marks; // none until shown
    std::vector<std::string> shown; // every box and label change, in order
    std::optional<std::string> dialogAnswer;
    std::vector<std::string> presets;
    std::vector<std::string> dialogFolders;
    std::vector<std::string> boxes; // "save error", or the platform error box's text
    std::vector<std::string> saveErrorTexts; // the text of each save error box
    std::function<void()> whileBoxShows;
    int quitRequests = 0;

private:
    std::string& slot(Box box) { return box == Box::MemoURL ? urlBox : nameBox; }
    std::string& given(Box box) { return box == Box::MemoURL ? m_givenUrl : m_givenName; }

    std::string m_givenUrl = urlBox;
    std::string m_givenName = nameBox;
};

} // namespace linkstow
