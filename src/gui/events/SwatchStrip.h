// The preview swatches Shape1 to Shape99: one colour square per unit row, the current
// row's drawn with a wider pen. A press on a swatch reports its row.
#pragma once

#include <QWidget>

#include <vector>

#include "core/events/SceneEditing.h"

namespace ctl {

class SwatchStrip : public QWidget {
    Q_OBJECT
public:
    explicit SwatchStrip(QWidget* parent = nullptr);

    // One colour per row from row 1; rows beyond the list are hidden.
    void setColours(std::vector<Rgb> colours);
    const std::vector<Rgb>& colours() const { return colours_; }
    // The highlighted row (1-based; 0 none).
    void setCurrentRow(int row);

    QSize sizeHint() const override;

signals:
    void swatchPressed(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect swatchRect(int index) const;

    std::vector<Rgb> colours_;
    int currentRow_ = 0;
};

} // namespace ctl
