/*
 * Edits the steps, step time and dimmer and speed overrides of one sequence at a time, writing to
 * the model as the controls report changes. Step commands change the record first and then go
 * through showSteps(), which rebuilds the list, selects a step and previews its scene on the
 * swatches. A timer walks through the steps once a second; it starts when a sequence is shown and
 * stops when the user clicks a step or scene, or the dialog closes.
 */
#include "gui/events/SequenceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/events/SceneEditing.h"
#include "core/events/SequenceEditing.h"
#include "core/events/ShowRecords.h"
#include "gui/app/UiText.h"
#include "gui/events/SwatchStrip.h"

namespace ctl {

SequenceDialog::SequenceDialog(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1Sequence") {
    previewTimer_.setObjectName("tmrSeq");
    previewTimer_.setInterval(1000);
    sequenceListLabel_ = makeLabel(this, "lSeqVal");
    sequenceList_ = makeList(this, "lbSeqVal", 170);
    dataHeading_ = makeLabel(this, "lAdatok");
    nameLabel_ = makeLabel(this, "lAdatokNev");
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("eValasztottSeqNev");
    nameEdit_->setMaxLength(static_cast<int>(kShowNameWidth));
    stepCountLabel_ = makeLabel(this, "lAdatokLepesszam");
    stepCount_ = new QLineEdit(this);
    stepCount_->setObjectName("eSeqLepesszam");
    // Shown only: showSteps() derives it from the step list.
    stepCount_->setReadOnly(true);
    stepTimeLabel_ = makeLabel(this, "lAdatokLepesido");
    minutes_ = makeSpin(this, "seSeqPerc", 0, kStepMinutesMax);
    minutesLabel_ = makeLabel(this, "lAdatokPerc");
    seconds_ = makeSpin(this, "seSeqMperc", 0, kStepSecondsMax);
    secondsLabel_ = makeLabel(this, "lAdatokMp");
    dimmer_ = makeSpin(this, "seDimmer", kDimmerOverrideMin, 255);
    // Starting value of the box; showSequence() replaces it only when a sequence overrides the
    // dimmer.
    dimmer_->setValue(255);
    dimmerOverride_ = new QCheckBox(this);
    dimmerOverride_->setObjectName("cbDimmerFellulir");
    speed_ = makeSpin(this, "seSpeed", 0, kSpeedOverrideMax);
    speedOverride_ = new QCheckBox(this);
    speedOverride_->setObjectName("cbSpeedFellulir");
    stepsHeading_ = makeLabel(this, "lLepesek");
    stepListLabel_ = makeLabel(this, "lLepesekSeq");
    stepList_ = makeList(this, "lbSeqLepesVal", 170);
    sceneListLabel_ = makeLabel(this, "lLepesekScene");
    sceneList_ = makeList(this, "lbSceneVal", 170);
    addButton_ = makeButton(this, "btnSceneHosszaad", "<<");
    upButton_ = makeButton(this, "btnSceneUp", QString::fromUtf8("▲"));
    downButton_ = makeButton(this, "btnSceneDown", QString::fromUtf8("▼"));
    deleteButton_ = makeButton(this, "btnSceneDelete", "X");
    swatches_ = new SwatchStrip(this);
    previewLabel_ = makeLabel(this, "lValSeqFuttats");

    auto* data = new QGridLayout;
    data->addWidget(dataHeading_, 0, 0, 1, 4);
    data->addWidget(nameLabel_, 1, 0);
    data->addWidget(nameEdit_, 1, 1, 1, 3);
    data->addWidget(stepCountLabel_, 2, 0);
    data->addWidget(stepCount_, 2, 1);
    data->addWidget(stepTimeLabel_, 3, 0);
    auto* time = new QHBoxLayout;
    time->addWidget(minutes_);
    time->addWidget(minutesLabel_);
    time->addWidget(seconds_);
    time->addWidget(secondsLabel_);
    data->addLayout(time, 3, 1, 1, 3);
    data->addWidget(new QLabel("Dimmer:", this), 4, 0);
    data->addWidget(dimmer_, 4, 1);
    data->addWidget(dimmerOverride_, 4, 2);
    data->addWidget(new QLabel("Speed:", this), 5, 0);
    data->addWidget(speed_, 5, 1);
    data->addWidget(speedOverride_, 5, 2);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (auto* b : {addButton_, upButton_, downButton_, deleteButton_}) moves->addWidget(b);
    moves->addStretch();
    auto* stepList = new QVBoxLayout;
    stepList->addWidget(stepListLabel_);
    stepList->addWidget(stepList_);
    auto* sceneList = new QVBoxLayout;
    sceneList->addWidget(sceneListLabel_);
    sceneList->addWidget(sceneList_);
    auto* steps = new QHBoxLayout;
    steps->addLayout(stepList);
    steps->addLayout(moves);
    steps->addLayout(sceneList);
    auto* middle = new QVBoxLayout;
    middle->addLayout(data);
    middle->addWidget(stepsHeading_);
    middle->addLayout(steps);
    middle->addWidget(previewLabel_);
    middle->addWidget(swatches_);
    auto* left = new QVBoxLayout;
    left->addWidget(sequenceListLabel_);
    left->addWidget(sequenceList_);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(middle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    connect(sequenceList_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A list without a current row reports -1, which must not become the sequence index.
        if (row < 0) return;
        current_ = row;
        showSequence();
        // start() on a running timer begins the interval anew, so the first step of the new
        // sequence stays for a full second.
        previewTimer_.start();
    });
    connect(sceneList_, &QListWidget::itemClicked, this, [this] {
        // Otherwise the next tick would replace the clicked scene with a step of the sequence. The
        // preview runs again when another sequence is selected or the dialog is reopened.
        previewTimer_.stop();
        previewScene(sceneList_->currentRow());
    });
    connect(sceneList_, &QListWidget::itemDoubleClicked, this, &SequenceDialog::addSelectedScene);
    connect(addButton_, &QPushButton::clicked, this, &SequenceDialog::addSelectedScene);
    connect(stepList_, &QListWidget::itemClicked, this, [this] {
        previewTimer_.stop();
        previewSelectedStep();
    });
    // The move returns the row to select afterwards, so the selection follows the step and the
    // button can be pressed repeatedly.
    connect(upButton_, &QPushButton::clicked, this,
            [this] { showSteps(moveStepUp(record(), stepList_->currentRow())); });
    connect(downButton_, &QPushButton::clicked, this,
            [this] { showSteps(moveStepDown(record(), stepList_->currentRow())); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        // Without a selected step there is nothing to delete.
        if (stepList_->currentRow() < 0) return;
        showSteps(deleteStep(record(), stepList_->currentRow()));
    });
    connect(nameEdit_, &QLineEdit::editingFinished, this, &SequenceDialog::nameLeft);
    connect(minutes_, &QSpinBox::valueChanged, this, [this](int minutes) {
        // Setting the minutes yields the seconds that go with them, so the seconds box is updated
        // from the result. It is blocked meanwhile, or its handler would write the same seconds to
        // the record again.
        const int seconds = setStepMinutes(record(), minutes);
        const QSignalBlocker blocker(seconds_);
        seconds_->setValue(seconds);
    });
    connect(seconds_, &QSpinBox::valueChanged, this, [this](int seconds) { setStepSeconds(record(), seconds); });
    // Uses clicked, which setChecked() does not emit, so loading a sequence into the box does not
    // write to the record.
    connect(dimmerOverride_, &QCheckBox::clicked, this,
            [this](bool ticked) { setDimmerOverride(record(), ticked, dimmer_->value()); });
    // Finishing the value box, by Enter or by leaving it, turns the override on. The tick is set
    // here to match, again without triggering the handler above.
    connect(dimmer_, &QSpinBox::editingFinished, this, [this] {
        setDimmerOverride(record(), true, dimmer_->value());
        dimmerOverride_->setChecked(true);
    });
    connect(speedOverride_, &QCheckBox::clicked, this,
            [this](bool ticked) { setSpeedOverride(record(), ticked, speed_->value()); });
    // Works as for the dimmer: a finished speed value also switches its override on.
    connect(speed_, &QSpinBox::editingFinished, this, [this] {
        setSpeedOverride(record(), true, speed_->value());
        speedOverride_->setChecked(true);
    });
    connect(&previewTimer_, &QTimer::timeout, this, [this] {
        const int next = nextPreviewStep(stepList_->currentRow(), stepList_->count());
        // A negative result means there is no step to go to, so the list and swatches stay as they
        // are.
        if (next < 0) return;
        // Selecting a row from code does not emit itemClicked, so the preview does not stop
        // itself.
        stepList_->setCurrentRow(next);
        previewSelectedStep();
    });
}

void SequenceDialog::activate() {
    sequenceListLabel_->setText(qtx(txtSelectSequence));
    dataHeading_->setText(qtx(txtData));
    nameLabel_->setText(qtx(txtName2));
    stepCountLabel_->setText(qtx(txtSceneNr));
    stepTimeLabel_->setText(qtx(txtStepTime));
    minutesLabel_->setText(qtx(txtMin));
    secondsLabel_->setText(qtx(txtSec));
    dimmerOverride_->setText(qtx(txtOverwrite));
    speedOverride_->setText(qtx(txtOverwrite));
    stepsHeading_->setText(qtx(txtSteps));
    stepListLabel_->setText(qtx(txtSequenceSteps));
    sceneListLabel_->setText(qtx(txtSelectScene));
    previewLabel_->setText(qtx(txtRunSelectedSequence));
    std::vector<std::string> names;
    for (const auto& record : model().sequences) names.push_back(recordName(record));
    setListItems(sequenceList_, names);
    setListItems(sceneList_, model().sceneNames);
    // Gives the add button a scene to append from the start. This list has no handler for row
    // changes, so no blocker is needed.
    sceneList_->setCurrentRow(0);
    current_ = 0;
    {
        // Blocked because the explicit showSequence() below does the work. The signal would repeat
        // it, or be missing if row 0 was current already.
        const QSignalBlocker blocker(sequenceList_);
        sequenceList_->setCurrentRow(0);
    }
    showSequence();
    previewTimer_.start();
}

// The dialog object lives on after closing, and a running timer would keep reading the model
// behind it. Called for OK and Cancel alike.
void SequenceDialog::deactivate() { previewTimer_.stop(); }

void SequenceDialog::showSequence() {
    // Taken as a whole before the controls change, so the values shown all come from one reading
    // of the record.
    const SequenceFields f = sequenceFields(record());
    nameEdit_->setText(editText(recordName(record())));
    // The time boxes write to the record on valueChanged, so filling them unblocked would edit the
    // sequence just by showing it. The check boxes need no blocker, as only their clicks are
    // handled.
    const QSignalBlocker b1(minutes_), b2(seconds_), b3(dimmer_), b4(speed_);
    minutes_->setValue(f.minutes);
    seconds_->setValue(f.seconds);
    // Without an override the box keeps its previous value, which is what ticking the override
    // would then apply.
    if (f.dimmerOverridden) dimmer_->setValue(f.dimmer);
    dimmerOverride_->setChecked(f.dimmerOverridden);
    // A stored speed above the limit is shown as the limit; the record itself is not changed by
    // this.
    if (f.speedOverridden) speed_->setValue(std::min(f.speed, kSpeedOverrideMax));
    speedOverride_->setChecked(f.speedOverridden);
    // Selects the first step, or none with -1 when the sequence is empty.
    showSteps(f.stepCount > 0 ? 0 : -1);
}

// Common end of each step change. The list is rebuilt from the record, the count is read from the
// rebuilt list, and the row is then set explicitly, since a list of a new length has lost its
// selection.
void SequenceDialog::showSteps(int selectStep) {
    setListItems(stepList_, sequenceStepTexts(record(), model().sceneNames));
    stepCount_->setText(QString::number(stepList_->count()));
    stepList_->setCurrentRow(selectStep);
    if (selectStep >= 0) previewSelectedStep();
}

void SequenceDialog::previewScene(int sceneIndex) { swatches_->setColours(scenePreview(model(), sceneIndex)); }

void SequenceDialog::previewSelectedStep() {
    const int step = stepList_->currentRow();
    const auto indexes = sequenceFields(record()).sceneIndexes;
    // The row is checked against the record, because it is -1 when no step is selected.
    if (step >= 0 && step < static_cast<int>(indexes.size())) previewScene(indexes[step]);
}

// Serves both the button and a double click on a scene. If appendStep() returns false, the list
// and its selection are left alone.
void SequenceDialog::addSelectedScene() {
    const int scene = sceneList_->currentRow();
    if (scene < 0 || !appendStep(record(), scene)) return;
    // The count is read before the list is rebuilt: with 3 steps so far it is 3, which is the row
    // of the new fourth step.
    showSteps(stepList_->count());
}

void SequenceDialog::nameLeft() {
    // Showing a sequence clears the modified flag, so only a name the user typed is stored, and a
    // second call for the same text does nothing.
    if (!nameEdit_->isModified()) return;
    nameEdit_->setModified(false);
    setSequenceName(record(), nameEdit_->text().toStdString());
    // The name is read back from the record, so the list shows it as stored and not as typed. Only
    // this item changes, which leaves the selection and the running preview alone.
    if (auto* item = sequenceList_->item(current_)) item->setText(qs(recordName(record())));
}

// Only the name is taken here; the other controls write to the record from their own handlers.
void SequenceDialog::commitPendingEdits() { nameLeft(); }

} // namespace ctl
