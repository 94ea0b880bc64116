#include "app/qt/design_frame.h"

#include "window/design.h"

#include <QPainter>
#include <QStyle>
#include <cmath>
#include <qdrawutil.h>

namespace linkstow {

namespace {

// The title starts as far in as the design draws it, in proportion to the text height.
constexpr double kTitleIndent = static_cast<double>(design::kFrameTitleIndent) / design::kDesignTextHeight;

} // namespace

DesignFrame::DesignFrame(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{}

QRect DesignFrame::frameRect() const
{
    const int top = fontMetrics().height() / 2;
    return QRect(0, top, width(), height() - top);
}

QRect DesignFrame::titleRect() const
{
    const QFontMetrics metrics = fontMetrics();
    const int indent = static_cast<int>(std::lround(metrics.height() * kTitleIndent));
    return QRect(indent, 0, metrics.horizontalAdvance(title()), metrics.height());
}

void DesignFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An etched line in the palette's shades: a style's own group box frame brings its own
    // margins (Fusion's keeps room for a title above it), which the design has no place for.
    qDrawShadeRect(&painter, frameRect(), palette(), true, 1, 0);

    const QRect title = titleRect();
    painter.fillRect(title, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                          isEnabled(), this->title(), foregroundRole());
}

} // namespace linkstow
