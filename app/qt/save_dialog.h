#pragma once

#include "window/window_view.h"

#include <optional>
#include <string>

class QWidget;

namespace linkstow {

// The save dialog through Qt: the platform's own chooser where it offers one, Qt's dialog elsewhere.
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
