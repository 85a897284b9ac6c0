/*
 * Edits one sequence record at a time: its name, step time, dimmer and speed overrides, and its
 * list of scenes. Picking a sequence loads the record into the controls, and the controls write
 * back through the core's functions. A timer walks through the steps and shows their scenes on the
 * swatch strip until the user clicks a step or a scene. It may run only while the dialog is open,
 * so activate() starts it and deactivate() stops it.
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

TfrmEsemTamOut1Sequence::TfrmEsemTamOut1Sequence(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1Sequence") {
    tmrSeq.setObjectName("tmrSeq");
    // The preview moves on once a second, whatever step time the record holds.
    tmrSeq.setInterval(1000);
    lSeqVal = makeLabel(this, "lSeqVal");
    lbSeqVal = makeList(this, "lbSeqVal", 170);
    lAdatok = makeLabel(this, "lAdatok");
    lAdatokNev = makeLabel(this, "lAdatokNev");
    eValasztottSeqNev = new QLineEdit(this);
    eValasztottSeqNev->setObjectName("eValasztottSeqNev");
    eValasztottSeqNev->setMaxLength(static_cast<int>(kShowNameWidth));
    lAdatokLepesszam = makeLabel(this, "lAdatokLepesszam");
    eSeqLepesszam = new QLineEdit(this);
    eSeqLepesszam->setObjectName("eSeqLepesszam");
    eSeqLepesszam->setReadOnly(true);
    lAdatokLepesido = makeLabel(this, "lAdatokLepesido");
    seSeqPerc = makeSpin(this, "seSeqPerc", 0, kStepMinutesMax);
    lAdatokPerc = makeLabel(this, "lAdatokPerc");
    seSeqMperc = makeSpin(this, "seSeqMperc", 0, kStepSecondsMax);
    lAdatokMp = makeLabel(this, "lAdatokMp");
    seDimmer = makeSpin(this, "seDimmer", kDimmerOverrideMin, 255);
    seDimmer->setValue(255);
    cbDimmerFellulir = new QCheckBox(this);
    cbDimmerFellulir->setObjectName("cbDimmerFellulir");
    seSpeed = makeSpin(this, "seSpeed", 0, kSpeedOverrideMax);
    cbSpeedFellulir = new QCheckBox(this);
    cbSpeedFellulir->setObjectName("cbSpeedFellulir");
    lLepesek = makeLabel(this, "lLepesek");
    lLepesekSeq = makeLabel(this, "lLepesekSeq");
    lbSeqLepesVal = makeList(this, "lbSeqLepesVal", 170);
    lLepesekScene = makeLabel(this, "lLepesekScene");
    lbSceneVal = makeList(this, "lbSceneVal", 170);
    btnSceneHosszaad = makeButton(this, "btnSceneHosszaad", "<<");
    btnSceneUp = makeButton(this, "btnSceneUp", QString::fromUtf8("▲"));
    btnSceneDown = makeButton(this, "btnSceneDown", QString::fromUtf8("▼"));
    btnSceneDelete = makeButton(this, "btnSceneDelete", "X");
    shapes_ = new SwatchStrip(this);
    lValSeqFuttats = makeLabel(this, "lValSeqFuttats");

    auto* data = new QGridLayout;
    data->addWidget(lAdatok, 0, 0, 1, 4);
    data->addWidget(lAdatokNev, 1, 0);
    data->addWidget(eValasztottSeqNev, 1, 1, 1, 3);
    data->addWidget(lAdatokLepesszam, 2, 0);
    data->addWidget(eSeqLepesszam, 2, 1);
    data->addWidget(lAdatokLepesido, 3, 0);
    auto* time = new QHBoxLayout;
    time->addWidget(seSeqPerc);
    time->addWidget(lAdatokPerc);
    time->addWidget(seSeqMperc);
    time->addWidget(lAdatokMp);
    data->addLayout(time, 3, 1, 1, 3);
    data->addWidget(new QLabel("Dimmer:", this), 4, 0);
    data->addWidget(seDimmer, 4, 1);
    data->addWidget(cbDimmerFellulir, 4, 2);
    data->addWidget(new QLabel("Speed:", this), 5, 0);
    data->addWidget(seSpeed, 5, 1);
    data->addWidget(cbSpeedFellulir, 5, 2);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (auto* b : {btnSceneHosszaad, btnSceneUp, btnSceneDown, btnSceneDelete}) moves->addWidget(b);
    moves->addStretch();
    auto* stepList = new QVBoxLayout;
    stepList->addWidget(lLepesekSeq);
    stepList->addWidget(lbSeqLepesVal);
    auto* sceneList = new QVBoxLayout;
    sceneList->addWidget(lLepesekScene);
    sceneList->addWidget(lbSceneVal);
    auto* steps = new QHBoxLayout;
    steps->addLayout(stepList);
    steps->addLayout(moves);
    steps->addLayout(sceneList);
    auto* middle = new QVBoxLayout;
    middle->addLayout(data);
    middle->addWidget(lLepesek);
    middle->addLayout(steps);
    middle->addWidget(lValSeqFuttats);
    middle->addWidget(shapes_);
    auto* left = new QVBoxLayout;
    left->addWidget(lSeqVal);
    left->addWidget(lbSeqVal);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(middle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    connect(lbSeqVal, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        // current_ changes first, because showSequence() loads the record it selects. Starting the
        // timer again gives the first step a full second and resumes a preview that a click had
        // stopped.
        current_ = row;
        showSequence();
        tmrSeq.start();
    });
    connect(lbSceneVal, &QListWidget::itemClicked, this, [this] {
        // Stopped so that the next tick does not replace the scene just clicked. Picking another
        // sequence or reopening the dialog starts the timer again.
        tmrSeq.stop();
        previewScene(lbSceneVal->currentRow());
    });
    connect(lbSceneVal, &QListWidget::itemDoubleClicked, this, &TfrmEsemTamOut1Sequence::addSelectedScene);
    connect(btnSceneHosszaad, &QPushButton::clicked, this, &TfrmEsemTamOut1Sequence::addSelectedScene);
    connect(lbSeqLepesVal, &QListWidget::itemClicked, this, [this] {
        tmrSeq.stop();
        previewSelectedStep();
    });
    // The core changes the record and returns the row to select; showSteps() refreshes the list
    // before selecting it.
    connect(btnSceneUp, &QPushButton::clicked, this,
            [this] { showSteps(moveStepUp(record(), lbSeqLepesVal->currentRow())); });
    connect(btnSceneDown, &QPushButton::clicked, this,
            [this] { showSteps(moveStepDown(record(), lbSeqLepesVal->currentRow())); });
    connect(btnSceneDelete, &QPushButton::clicked, this, [this] {
        if (lbSeqLepesVal->currentRow() < 0) return;
        showSteps(deleteStep(record(), lbSeqLepesVal->currentRow()));
    });
    connect(eValasztottSeqNev, &QLineEdit::editingFinished, this, &TfrmEsemTamOut1Sequence::nameLeft);
    connect(seSeqPerc, &QSpinBox::valueChanged, this, [this](int minutes) {
        // The core returns the seconds to show with the new minutes. The blocker keeps them from
        // reaching setStepSeconds() as though the user had entered them.
        const int seconds = setStepMinutes(record(), minutes);
        const QSignalBlocker blocker(seSeqMperc);
        seSeqMperc->setValue(seconds);
    });
    connect(seSeqMperc, &QSpinBox::valueChanged, this, [this](int seconds) { setStepSeconds(record(), seconds); });
    // clicked, unlike toggled, is not raised by setChecked(), so ticking the box from code does
    // not write to the record.
    connect(cbDimmerFellulir, &QCheckBox::clicked, this,
            [this](bool ticked) { setDimmerOverride(record(), ticked, seDimmer->value()); });
    connect(seDimmer, &QSpinBox::editingFinished, this, [this] {
        setDimmerOverride(record(), true, seDimmer->value());
        cbDimmerFellulir->setChecked(true);
    });
    connect(cbSpeedFellulir, &QCheckBox::clicked, this,
            [this](bool ticked) { setSpeedOverride(record(), ticked, seSpeed->value()); });
    connect(seSpeed, &QSpinBox::editingFinished, this, [this] {
        setSpeedOverride(record(), true, seSpeed->value());
        cbSpeedFellulir->setChecked(true);
    });
    connect(&tmrSeq, &QTimer::timeout, this, [this] {
        // A negative result leaves the strip alone while the timer runs on, so steps added later
        // are still picked up. Selecting the row below does not raise itemClicked, so the preview
        // does not stop itself.
        const int next = nextPreviewStep(lbSeqLepesVal->currentRow(), lbSeqLepesVal->count());
        if (next < 0) return;
        lbSeqLepesVal->setCurrentRow(next);
        previewSelectedStep();
    });
}

void TfrmEsemTamOut1Sequence::activate() {
    lSeqVal->setText(qtx(txtSelectSequence));
    lAdatok->setText(qtx(txtData));
    lAdatokNev->setText(qtx(txtName2));
    lAdatokLepesszam->setText(qtx(txtSceneNr));
    lAdatokLepesido->setText(qtx(txtStepTime));
    lAdatokPerc->setText(qtx(txtMin));
    lAdatokMp->setText(qtx(txtSec));
    cbDimmerFellulir->setText(qtx(txtOverwrite));
    cbSpeedFellulir->setText(qtx(txtOverwrite));
    lLepesek->setText(qtx(txtSteps));
    lLepesekSeq->setText(qtx(txtSequenceSteps));
    lLepesekScene->setText(qtx(txtSelectScene));
    lValSeqFuttats->setText(qtx(txtRunSelectedSequence));
    std::vector<std::string> names;
    for (const auto& record : model().sequences) names.push_back(recordName(record));
    setListItems(lbSeqVal, names);
    setListItems(lbSceneVal, model().sceneNames);
    lbSceneVal->setCurrentRow(0);
    current_ = 0;
    {
        // Unblocked, the row handler could load the record here and the call below would load it
        // again. That call is still needed, since row 0 may already be current.
        const QSignalBlocker blocker(lbSeqVal);
        lbSeqVal->setCurrentRow(0);
    }
    showSequence();
    tmrSeq.start();
}

// Runs for OK and Cancel. A timer left running would go on reading the model through the stored
// pointer after edit() has returned, when the caller may have discarded it.
void TfrmEsemTamOut1Sequence::deactivate() { tmrSeq.stop(); }

void TfrmEsemTamOut1Sequence::showSequence() {
    const SequenceFields f = sequenceFields(record());
    eValasztottSeqNev->setText(nameForEdit(recordName(record())));
    // setValue() raises valueChanged, and the step time handlers write to the record; loading must
    // not do that.
    const QSignalBlocker b1(seSeqPerc), b2(seSeqMperc), b3(seDimmer), b4(seSpeed);
    seSeqPerc->setValue(f.minutes);
    seSeqMperc->setValue(f.seconds);
    // Without an override the box keeps its earlier number: after a sequence dimmed to 120, the
    // next one shows 120 unticked, and ticking it would store 120.
    if (f.dimmerOverridden) seDimmer->setValue(f.dimmer);
    cbDimmerFellulir->setChecked(f.dimmerOverridden);
    // A stored speed above the limit is shown as the limit; showing it leaves the record
    // unchanged.
    if (f.speedOverridden) seSpeed->setValue(std::min(f.speed, kSpeedOverrideMax));
    cbSpeedFellulir->setChecked(f.speedOverridden);
    showSteps(f.stepCount > 0 ? 0 : -1);
}

// Refreshes the step list from the record, then selects a row. The order matters, because a
// rebuild with a new count drops the selection. With -1 no step is selected and the strip keeps
// its last colours.
void TfrmEsemTamOut1Sequence::showSteps(int selectStep) {
    setListItems(lbSeqLepesVal, sequenceStepTexts(record(), model().sceneNames));
    eSeqLepesszam->setText(QString::number(lbSeqLepesVal->count()));
    lbSeqLepesVal->setCurrentRow(selectStep);
    if (selectStep >= 0) previewSelectedStep();
}

void TfrmEsemTamOut1Sequence::previewScene(int sceneIndex) { shapes_->setColours(scenePreview(model(), sceneIndex)); }

// The list row is the step's place in the record: with scene indexes 4, 7, 2, row 1 previews scene
// index 7. The range test also covers row -1, no selection.
void TfrmEsemTamOut1Sequence::previewSelectedStep() {
    const int step = lbSeqLepesVal->currentRow();
    const auto indexes = sequenceFields(record()).sceneIndexes;
    if (step >= 0 && step < static_cast<int>(indexes.size())) previewScene(indexes[step]);
}

void TfrmEsemTamOut1Sequence::addSelectedScene() {
    const int scene = lbSceneVal->currentRow();
    if (scene < 0 || !appendStep(record(), scene)) return;
    // The list has not been refreshed yet, so its count is the new step's row: with 3 steps
    // listed, the fourth gets row 3.
    showSteps(lbSeqLepesVal->count());
}

void TfrmEsemTamOut1Sequence::nameLeft() {
    // Leaving the edit without typing must not rewrite the record. Clearing the flag also keeps OK
    // from storing the same name again.
    if (!eValasztottSeqNev->isModified()) return;
    eValasztottSeqNev->setModified(false);
    setSequenceName(record(), eValasztottSeqNev->text().toStdString());
    if (auto* item = lbSeqVal->item(current_)) item->setText(qs(recordName(record())));
}

// The step list and the step time reach the record as they change, while a typed name waits until
// its edit is left.
void TfrmEsemTamOut1Sequence::commitPendingEdits() { nameLeft(); }

} // namespace ctl
