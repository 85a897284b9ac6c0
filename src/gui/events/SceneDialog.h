// Scenes: the 999 names, the value grid of the current scene, the colour and dimmer
// sliders, and a swatch per unit row.
#pragma once

#include <array>

#include "gui/events/EventDialog.h"

class QCheckBox;
class QLineEdit;
class QScrollBar;

namespace ctl {

class EditingTable;
class SwatchStrip;

class SceneDialog : public EventDialog {
    Q_OBJECT
public:
    explicit SceneDialog(QWidget* parent = nullptr);

protected:
    void activate() override;
    void commitPendingEdits() override;

private:
    void showScene();
    void fillGrid();
    void markCurrentRow();
    void colourSwatches();
    void setSliders();
    void cellLeft(int row, int column);
    // Leaving the current cell: what is typed in it, then the cell itself, is committed.
    void commitCurrentCell();
    void nameLeft();
    void sliderMoved(std::size_t slider, int position);
    SceneFrame& frame();

    int current_ = 0; // scene index
    bool updating_ = false;
    QLabel* nameLabel_;
    QLineEdit* nameEdit_;
    QLabel* sceneListLabel_;
    QListWidget* sceneList_;
    QLabel* gridLabel_;
    EditingTable* grid_;
    SwatchStrip* swatches_;
    std::array<QScrollBar*, 4> sliders_{}; // sbCyan, sbMagenta, sbYellow, sbDimmer
    QCheckBox* allRowsBox_;
};

} // namespace ctl
