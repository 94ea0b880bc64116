#pragma once

#include <optional>
#include <string>

class QWidget;

namespace linkstow {

inline constexpr const char* kSaveInDialogTitle = "Link Stow - Save In New Folder";

// The question where a shortcut goes, behind a seam so that tests can stand in for the person.
class SaveDialog
{
public:
    virtual ~SaveDialog() = default;
    // The full path the person confirmed, or nothing when they cancelled. The dialog opens in the
    // initial folder (the system's choice when it is empty) with the preset name, adds ".url" to a
    // name without an extension, asks before an existing file is replaced and accepts only a file
    // in an existing folder.
    virtual std::optional<std::string> execute(const std::string& presetName, const std::string& initialFolder) = 0;
};

class QtSaveDialog final : public SaveDialog
{
public:
    explicit QtSaveDialog(QWidget* parent)
        : m_parent(parent)
    {}
    std::optional<std::string> execute(const std::string& presetName, const std::string& initialFolder) override;

private:
    QWidget* m_parent;
};

} // namespace linkstow
