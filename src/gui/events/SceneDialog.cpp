/*
 * Edits the values of one scene at a time, directly in the model, with a grid, four sliders and a
 * swatch per row that all show the same frame. A grid cell is written when it is left, a slider as
 * it moves, and each path then refreshes the views it affects. The updating_ flag marks changes
 * made by the code itself, so that the grid and slider handlers do not write them back. Grid rows
 * and columns count from 0, while the editing functions and swatches count from 1.
 */
#include "gui/events/SceneDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/events/EditingText.h"
#include "core/events/SceneEditing.h"
#include "gui/app/UiText.h"
#include "gui/events/SwatchStrip.h"
#include "gui/widgets/EditingTable.h"

namespace ctl {
namespace {
// Names, labels, sliders_ and kSliderRoles are read with the same index, so their orders must
// agree.
constexpr const char* kSliderNames[] = {"sbCyan", "sbMagenta", "sbYellow", "sbDimmer"};
constexpr const char* kSliderLabels[] = {"C", "M", "Y", "DIM"};
} // namespace

SceneDialog::SceneDialog(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1Scene") {
    nameLabel_ = makeLabel(this, "lNev");
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("eValasztottSceneNev");
    nameEdit_->setMaxLength(static_cast<int>(kShowNameWidth));
    sceneListLabel_ = makeLabel(this, "lSceneVal");
    sceneList_ = new QListWidget(this);
    sceneList_->setObjectName("lbSceneVal");
    sceneList_->setFixedWidth(170);
    gridLabel_ = makeLabel(this, "lScene");
    grid_ = new EditingTable(this);
    grid_->setObjectName("sgScene");
    grid_->horizontalHeader()->setDefaultSectionSize(64);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->setMinimumSize(520, 360);
    swatches_ = new SwatchStrip(this);
    allRowsBox_ = new QCheckBox(this);
    allRowsBox_->setObjectName("cbAllCsatValtozas");

    auto* sliders = new QGridLayout;
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setObjectName(kSliderNames[i]);
        bar->setRange(0, 255);
        bar->setMinimumHeight(200);
        sliders_[i] = bar;
        sliders->addWidget(new QLabel(kSliderLabels[i], this), 0, static_cast<int>(i), Qt::AlignHCenter);
        sliders->addWidget(bar, 1, static_cast<int>(i), Qt::AlignHCenter);
        connect(bar, &QScrollBar::valueChanged, this, [this, i](int position) { sliderMoved(i, position); });
    }

    auto* left = new QVBoxLayout;
    left->addWidget(nameLabel_);
    left->addWidget(nameEdit_);
    left->addWidget(sceneListLabel_);
    left->addWidget(sceneList_);
    auto* middle = new QVBoxLayout;
    middle->addWidget(gridLabel_);
    middle->addWidget(grid_);
    middle->addWidget(allRowsBox_);
    auto* right = new QVBoxLayout;
    right->addLayout(sliders);
    right->addWidget(swatches_);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(middle, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    connect(sceneList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports -1 when no row is current, which must not become a scene index.
        if (row < 0) return;
        current_ = row;
        showScene();
    });
    connect(nameEdit_, &QLineEdit::editingFinished, this, &SceneDialog::nameLeft);
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int previousColumn) {
        // While fillGrid() or sliderMoved() moves the current cell, the cell being left must not
        // be committed.
        if (updating_) return;
        // The left cell is committed before the sliders are read, so they show the frame with the
        // new value in it. Both indexes are -1 when there was no current cell before.
        if (previousRow >= 0 && previousColumn >= 0) cellLeft(previousRow, previousColumn);
        if (row >= 0) {
            markCurrentRow();
            setSliders();
        }
    });
    connect(swatches_, &SwatchStrip::swatchPressed, this, [this](int row) {
        // Swatch 3 selects grid row 2 and keeps the column, or takes column 0 if no cell is
        // current. The move triggers currentCellChanged, which commits the cell being left.
        grid_->setCurrentCell(row - 1, std::max(0, grid_->currentColumn()));
    });
}

// A reference into the model, so writing through it changes the show being edited at once.
SceneFrame& SceneDialog::frame() { return model().sceneFrames[current_]; }

void SceneDialog::activate() {
    nameLabel_->setText(qtx(txtName2));
    sceneListLabel_->setText(qtx(txtSelectScene));
    gridLabel_->setText("Scene");
    allRowsBox_->setText(qtx(txtModifyAllChannels));
    allRowsBox_->setChecked(false);
    current_ = 0;
    setListItems(sceneList_, model().sceneNames);
    {
        // The signal would show the scene a second time, and would not come at all if row 0 was
        // already current. It is blocked, and showScene() is called explicitly.
        const QSignalBlocker blocker(sceneList_);
        sceneList_->setCurrentRow(0);
    }
    showScene();
}

// The grid is filled first, because the swatches take their number from its rows and the sliders
// follow its current row.
void SceneDialog::showScene() {
    nameEdit_->setText(editText(model().sceneNames[current_]));
    fillGrid();
    colourSwatches();
    setSliders();
}

void SceneDialog::fillGrid() {
    const ShowUnit& unit = model().unit;
    const int rows = sceneGridUnitRows(unit.channelCount);
    // The current cell is noted before resizing, which can move or drop it, and set again at the
    // end.
    const int row = std::max(0, grid_->currentRow());
    const int column = std::max(0, grid_->currentColumn());
    // A plain flag, not a counter: it is false when this method returns, so a caller cannot keep
    // it set across the call.
    updating_ = true;
    grid_->setColumnCount(unit.channelCount);
    grid_->setRowCount(rows);
    QStringList headers;
    for (int c = 0; c < unit.channelCount; ++c) headers << qs(unit.channelNames[c]);
    grid_->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < unit.channelCount; ++c) {
            const QString text = QString::number(frame()[frameIndex(unit.channelCount, r + 1, c + 1)]);
            // Existing items are reused and only cells new to the grid get one, which the table
            // then owns.
            if (auto* item = grid_->item(r, c)) {
                item->setText(text);
            } else {
                grid_->setItem(r, c, new QTableWidgetItem(text));
            }
        }
    }
    // Clamped to the new size: with row 9 noted and 4 rows left, row 3 becomes current.
    grid_->setCurrentCell(std::min(row, rows - 1), std::min(column, unit.channelCount - 1));
    updating_ = false;
    // The handler that normally marks the row was muted above, so it is done here.
    markCurrentRow();
}

// The third row is labelled "*3*" while current. With no current row, -1 + 1 passes 0 to the
// swatches, which is no row number.
void SceneDialog::markCurrentRow() {
    QStringList labels;
    const int current = grid_->currentRow();
    for (int r = 0; r < grid_->rowCount(); ++r) {
        const QString label = QString::number(r + 1);
        labels << (r == current ? "*" + label + "*" : label);
    }
    grid_->setVerticalHeaderLabels(labels);
    swatches_->setCurrentRow(current + 1);
}

void SceneDialog::colourSwatches() {
    std::vector<Rgb> colours;
    for (int r = 1; r <= grid_->rowCount(); ++r) colours.push_back(swatchColour(frame(), model().unit, r));
    swatches_->setColours(std::move(colours));
}

void SceneDialog::setSliders() {
    // Without a current cell the first row is used: max(0, -1) + 1 = 1.
    const int row = std::max(0, grid_->currentRow()) + 1;
    updating_ = true;
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        // A role that yields no position for this unit leaves its slider where it is.
        if (auto position = sliderPosition(frame(), model().unit, row, kSliderRoles[i])) sliders_[i]->setValue(*position);
    }
    updating_ = false;
}

void SceneDialog::cellLeft(int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    if (!item) return;
    const bool all = allRowsBox_->isChecked();
    // The editing function decides whether the text is taken; if it returns false, nothing is
    // redrawn.
    if (!commitCellText(frame(), model().unit.channelCount, row + 1, column + 1, item->text().toStdString(), all)) return;
    // With the box ticked other rows have changed too, so the whole grid is read again.
    if (all) fillGrid();
    colourSwatches();
}

void SceneDialog::commitCurrentCell() {
    // The open editor must hand its text to the cell first, since cellLeft() reads the cell item
    // and not the editor.
    grid_->commitOpenEditor();
    if (grid_->currentRow() >= 0 && grid_->currentColumn() >= 0) cellLeft(grid_->currentRow(), grid_->currentColumn());
}

void SceneDialog::sliderMoved(std::size_t slider, int position) {
    if (updating_) return;
    // The slider moves the current cell to its channel: the cell being left is committed
    // first, as any other move of the selection commits it.
    commitCurrentCell();
    const int row = std::max(0, grid_->currentRow()) + 1;
    const auto channel = applySliderPosition(frame(), model().unit, row, kSliderRoles[slider], position,
                                             allRowsBox_->isChecked());
    // No channel means there is no cell to move to, so the grid stays as it is.
    if (!channel) return;
    // The old cell is already committed, and the grid still shows texts from before the slider's
    // change; the handler must not commit one of those.
    updating_ = true;
    grid_->setCurrentCell(row - 1, *channel - 1);
    updating_ = false;
    fillGrid();
    colourSwatches();
}

void SceneDialog::nameLeft() {
    // setText() clears the modified flag, so a name that was only shown is not written back
    // without its padding. Clearing it below makes a second call, such as OK after leaving the
    // box, do nothing.
    if (!nameEdit_->isModified()) return;
    nameEdit_->setModified(false);
    model().sceneNames[current_] = firstCharacters(nameEdit_->text().toStdString(), kShowNameWidth);
    // The number of names is unchanged, so the list is updated in place and keeps its current row.
    setListItems(sceneList_, model().sceneNames);
}

// Covers a name box that still has the focus and a grid cell still being typed in, neither of
// which has reported its end yet.
void SceneDialog::commitPendingEdits() {
    nameLeft();
    commitCurrentCell();
}

} // namespace ctl
