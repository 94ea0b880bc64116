#pragma once

#include <QGroupBox>

namespace linkstow {

// A group box drawn as the window's design assumes whatever the style: the frame line runs at
// half the title's height, the title sits on it a little in from the left and interrupts it, and
// the whole of the box below the line is the inside of the frame. Styles that put the title
// above the frame (Fusion among them) would otherwise let the frame line cross the contents
// placed at the designed positions.
class DesignFrame final : public QGroupBox
{
public:
    DesignFrame(const QString& title, QWidget* parent);

    // In the box's own coordinates.
    QRect frameRect() const;
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace linkstow
