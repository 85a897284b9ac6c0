/*
 * Draws a grid of colour squares and turns a mouse press into a row number. Painting and hit
 * testing both take their squares from swatchRect, so they stay in step. Squares are indexed from
 * 0, while currentRow_ and the emitted row count from 1.
 */
#include "gui/events/SwatchStrip.h"

#include <QMouseEvent>
#include <QPainter>

namespace ctl {
namespace {
constexpr int kColumns = 11;
constexpr int kSide = 18;
constexpr int kGap = 3;
} // namespace

SwatchStrip::SwatchStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("Shapes");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwatchStrip::setColours(std::vector<Rgb> colours) {
    colours_ = std::move(colours);
    update();
}

void SwatchStrip::setCurrentRow(int row) {
    currentRow_ = row;
    update();
}

QSize SwatchStrip::sizeHint() const {
    // Rounds up to whole lines: 99 rows would give (99 + 10) / 11 = 9, and 100 would give 10.
    const int rows = (kPreviewMaxRows + kColumns - 1) / kColumns;
    return {kColumns * (kSide + kGap) + kGap, rows * (kSide + kGap) + kGap};
}

QRect SwatchStrip::swatchRect(int index) const {
    return {kGap + (index % kColumns) * (kSide + kGap), kGap + (index / kColumns) * (kSide + kGap), kSide, kSide};
}

void SwatchStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        const Rgb& c = colours_[i];
        painter.setBrush(QColor(c.red, c.green, c.blue));
        painter.setPen(QPen(Qt::black, static_cast<int>(i) + 1 == currentRow_ ? 2 : 1));
        painter.drawRect(swatchRect(static_cast<int>(i)));
    }
}

// A press in a gap or beyond the last colour emits nothing.
void SwatchStrip::mousePressEvent(QMouseEvent* event) {
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        if (swatchRect(static_cast<int>(i)).contains(event->position().toPoint())) {
            emit swatchPressed(static_cast<int>(i) + 1);
            return;
        }
    }
}

} // namespace ctl
