#pragma once

#include "window/window_view.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace linkstow {

// A view without widgets: it holds the boxes' texts as given, answers the save dialog as the test
// says, and records everything else that the window shows.
class StandInView final : public WindowView
{
public:
    std::string wholeText(Box box) override { return box == Box::MemoURL ? urlBox : nameBox; }
    void setWholeText(Box box, const std::string& text) override
    {
        (box == Box::MemoURL ? urlBox : nameBox) = text;
        shown.push_back((box == Box::MemoURL ? "MemoURL " : "MemoFilename ") + text);
    }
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
    void showSaveError() override
    {
        boxes.push_back("save error");
        if (whileBoxShows)
            whileBoxShows();
    }
    void showPlatformError(const std::string& text) override { boxes.push_back(text); }
    void quit() override { ++quitRequests; }

    std::string urlBox = "MemoURL";
    std::string nameBox = "MemoFilename";
    std::optional<std::string> labelFolder; // none until shown
    std::optional<NameMarks> marks; // none until shown
    std::vector<std::string> shown; // every box and label change, in order
    std::optional<std::string> dialogAnswer;
    std::vector<std::string> presets;
    std::vector<std::string> dialogFolders;
    std::vector<std::string> boxes; // "save error", or the platform error box's text
    std::function<void()> whileBoxShows;
    int quitRequests = 0;
};

} // namespace linkstow
