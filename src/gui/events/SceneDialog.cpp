/*
 * Edits one scene at a time, picked in the name list, and writes the changes straight into the
 * model. A typed cell is stored when the cursor leaves it and a slider movement at once; both then
 * refresh the swatches from the stored frame. The widgets also signal when the code itself changes
 * them, so updating_ and signal blockers keep a refresh from being taken for user input. Grid rows
 * and columns count from 0, while the core's editing functions count from 1.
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

namespace ctl {
namespace {
// One index serves these names, the labels, kSliderRoles and sliders_, so the four must keep the
// same order.
constexpr const char* kSliderNames[] = {"sbCyan", "sbMagenta", "sbYellow", "sbDimmer"};
constexpr const char* kSliderLabels[] = {"C", "M", "Y", "DIM"};
} // namespace

TfrmEsemTamOut1Scene::TfrmEsemTamOut1Scene(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1Scene") {
    lNev = makeLabel(this, "lNev");
    eValasztottSceneNev = new QLineEdit(this);
    eValasztottSceneNev->setObjectName("eValasztottSceneNev");
    eValasztottSceneNev->setMaxLength(static_cast<int>(kShowNameWidth));
    lSceneVal = makeLabel(this, "lSceneVal");
    lbSceneVal = new QListWidget(this);
    lbSceneVal->setObjectName("lbSceneVal");
    lbSceneVal->setFixedWidth(170);
    lScene = makeLabel(this, "lScene");
    sgScene = new QTableWidget(this);
    sgScene->setObjectName("sgScene");
    sgScene->horizontalHeader()->setDefaultSectionSize(64);
    sgScene->verticalHeader()->setDefaultSectionSize(22);
    sgScene->setMinimumSize(520, 360);
    shapes_ = new SwatchStrip(this);
    cbAllCsatValtozas = new QCheckBox(this);
    cbAllCsatValtozas->setObjectName("cbAllCsatValtozas");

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
    left->addWidget(lNev);
    left->addWidget(eValasztottSceneNev);
    left->addWidget(lSceneVal);
    left->addWidget(lbSceneVal);
    auto* middle = new QVBoxLayout;
    middle->addWidget(lScene);
    middle->addWidget(sgScene);
    middle->addWidget(cbAllCsatValtozas);
    auto* right = new QVBoxLayout;
    right->addLayout(sliders);
    right->addWidget(shapes_);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(middle, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    connect(lbSceneVal, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        current_ = row;
        showScene();
    });
    connect(eValasztottSceneNev, &QLineEdit::editingFinished, this, &TfrmEsemTamOut1Scene::nameLeft);
    connect(sgScene, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int previousColumn) {
        if (updating_) return;
        // The old cell is stored first, because with the checkbox ticked it may also change the
        // row the sliders are about to show.
        if (previousRow >= 0 && previousColumn >= 0) cellLeft(previousRow, previousColumn);
        if (row >= 0) {
            markCurrentRow();
            setSliders();
        }
    });
    connect(shapes_, &SwatchStrip::swatchPressed, this, [this](int row) {
        // Swatch 3 selects grid row 2. The move goes through currentCellChanged, which stores the
        // cell being left and sets the sliders.
        sgScene->setCurrentCell(row - 1, std::max(0, sgScene->currentColumn()));
    });
}

SceneFrame& TfrmEsemTamOut1Scene::frame() { return model().sceneFrames[current_]; }

void TfrmEsemTamOut1Scene::activate() {
    lNev->setText(qtx(txtName2));
    lSceneVal->setText(qtx(txtSelectScene));
    lScene->setText("Scene");
    cbAllCsatValtozas->setText(qtx(txtModifyAllChannels));
    cbAllCsatValtozas->setChecked(false);
    current_ = 0;
    setListItems(lbSceneVal, model().sceneNames);
    {
        // Setting row 0 raises no signal when it is already current, so showScene() is called
        // directly below; the blocker avoids a second run when it is not.
        const QSignalBlocker blocker(lbSceneVal);
        lbSceneVal->setCurrentRow(0);
    }
    showScene();
}

void TfrmEsemTamOut1Scene::showScene() {
    eValasztottSceneNev->setText(nameForEdit(model().sceneNames[current_]));
    fillGrid();
    colourSwatches();
    setSliders();
}

// Refills the grid from the current scene and keeps the cursor in place if that cell still exists.
// With the cursor on row 9 and only 5 rows now, it lands on row 4.
void TfrmEsemTamOut1Scene::fillGrid() {
    const ShowUnit& unit = model().unit;
    const int rows = sceneGridUnitRows(unit.channelCount);
    const int row = std::max(0, sgScene->currentRow());
    const int column = std::max(0, sgScene->currentColumn());
    // Resizing the grid and moving the cursor raise currentCellChanged; without the flag, old cell
    // text could be committed into the scene being shown.
    updating_ = true;
    sgScene->setColumnCount(unit.channelCount);
    sgScene->setRowCount(rows);
    QStringList headers;
    for (int c = 0; c < unit.channelCount; ++c) headers << qs(unit.channelNames[c]);
    sgScene->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < unit.channelCount; ++c) {
            const QString text = QString::number(frame()[frameIndex(unit.channelCount, r + 1, c + 1)]);
            if (auto* item = sgScene->item(r, c)) {
                item->setText(text);
            } else {
                sgScene->setItem(r, c, new QTableWidgetItem(text));
            }
        }
    }
    sgScene->setCurrentCell(std::min(row, rows - 1), std::min(column, unit.channelCount - 1));
    updating_ = false;
    markCurrentRow();
}

void TfrmEsemTamOut1Scene::markCurrentRow() {
    QStringList labels;
    const int current = sgScene->currentRow();
    for (int r = 0; r < sgScene->rowCount(); ++r) {
        const QString label = QString::number(r + 1);
        labels << (r == current ? "*" + label + "*" : label);
    }
    sgScene->setVerticalHeaderLabels(labels);
    // The strip counts rows from 1, so 0 is passed when the grid has no current row.
    shapes_->setCurrentRow(current + 1);
}

void TfrmEsemTamOut1Scene::colourSwatches() {
    std::vector<Rgb> colours;
    for (int r = 1; r <= sgScene->rowCount(); ++r) colours.push_back(swatchColour(frame(), model().unit, r));
    shapes_->setColours(std::move(colours));
}

// Grid row 2 is unit row 3; with no current row the first is used. A role that yields no position
// leaves its slider as it was.
void TfrmEsemTamOut1Scene::setSliders() {
    const int row = std::max(0, sgScene->currentRow()) + 1;
    updating_ = true;
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        if (auto position = sliderPosition(frame(), model().unit, row, kSliderRoles[i])) sliders_[i]->setValue(*position);
    }
    updating_ = false;
}

// Stores a cell's text and redraws only if commitCellText() returns true. With the checkbox ticked
// other cells may have changed too, so the whole grid is refilled.
void TfrmEsemTamOut1Scene::cellLeft(int row, int column) {
    const QTableWidgetItem* item = sgScene->item(row, column);
    if (!item) return;
    const bool all = cbAllCsatValtozas->isChecked();
    if (!commitCellText(frame(), model().unit.channelCount, row + 1, column + 1, item->text().toStdString(), all)) return;
    if (all) fillGrid();
    colourSwatches();
}

void TfrmEsemTamOut1Scene::sliderMoved(std::size_t slider, int position) {
    if (updating_) return;
    const int row = std::max(0, sgScene->currentRow()) + 1;
    const auto channel = applySliderPosition(frame(), model().unit, row, kSliderRoles[slider], position,
                                             cbAllCsatValtozas->isChecked());
    if (!channel) return;
    // The cursor goes to the returned channel first, because fillGrid() keeps it where it finds
    // it. Unmuted, this move would commit the old cell's text, which dates from before the slider
    // moved.
    updating_ = true;
    sgScene->setCurrentCell(row - 1, *channel - 1);
    updating_ = false;
    fillGrid();
    colourSwatches();
}

void TfrmEsemTamOut1Scene::nameLeft() {
    // Typing sets the modified flag, setText() clears it. Without this test, merely leaving the
    // edit would store a never-named record's blanks in place of its NUL bytes.
    if (!eValasztottSceneNev->isModified()) return;
    eValasztottSceneNev->setModified(false);
    model().sceneNames[current_] = firstCharacters(eValasztottSceneNev->text().toStdString(), kShowNameWidth);
    setListItems(lbSceneVal, model().sceneNames);
}

// The current cell has not been left when OK is pressed, so it is stored as if the cursor had
// moved away.
void TfrmEsemTamOut1Scene::commitPendingEdits() {
    nameLeft();
    if (sgScene->currentRow() >= 0 && sgScene->currentColumn() >= 0) cellLeft(sgScene->currentRow(), sgScene->currentColumn());
}

} // namespace ctl
