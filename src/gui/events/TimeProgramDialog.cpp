/*
 * Edits the model's time programs one at a time, directly in their records. Picking a list row
 * sets current_, and record() then leads each edit to that program. showProgram copies the record
 * into the widgets, refreshEntry rewrites its list row and preview fills the swatches. A scene is
 * painted once, a sequence is stepped by a timer, and a lamp event leaves the strip empty. The
 * name stays in its field until nameLeft stores it.
 */
#include "gui/events/TimeProgramDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/events/SceneEditing.h"
#include "core/events/SequenceEditing.h"
#include "core/events/ShowRecords.h"
#include "core/events/TimeProgramEditing.h"
#include "gui/app/UiText.h"
#include "gui/events/SwatchStrip.h"

namespace ctl {
namespace {

QRadioButton* makeRadio(QWidget* parent, const char* name, const char* text) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(name);
    return radio;
}

} // namespace

TimeProgramDialog::TimeProgramDialog(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1TimePr") {
    previewTimer_.setObjectName("tmrSeq");
    previewTimer_.setInterval(1000);
    programListLabel_ = makeLabel(this, "lIdoprogVal");
    programList_ = new QListWidget(this);
    programList_->setObjectName("lbIdoProgVal");
    programList_->setMinimumWidth(320);
    nameHeading_ = makeLabel(this, "lNev");
    nameLabel_ = makeLabel(this, "lElnevezes");
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("eValasztottNev");
    nameEdit_->setMaxLength(static_cast<int>(kShowNameWidth));
    timeHeading_ = makeLabel(this, "lIdopont");
    hour_ = makeSpin(this, "seIdoPrOra", 0, 23);
    hourLabel_ = makeLabel(this, "lOra");
    minute_ = makeSpin(this, "seIdoPrPerc", 0, 59);
    minuteLabel_ = makeLabel(this, "lPerc");
    second_ = makeSpin(this, "seIdoPrMPerc", 0, 59);
    secondLabel_ = makeLabel(this, "lMp");
    eventHeading_ = makeLabel(this, "lEsemeny");
    // The three buttons share one parent, so Qt makes them mutually exclusive without a button
    // group.
    lampEvent_ = makeRadio(this, "rbEsemenyIzzo", "Lamp");
    sceneEvent_ = makeRadio(this, "rbEsemenyScene", "Scene");
    sequenceEvent_ = makeRadio(this, "rbEsemenySeq", "Sequence");
    eventNameLabel_ = makeLabel(this, "lEsemenyNev");
    eventItem_ = new QComboBox(this);
    eventItem_->setObjectName("cbEsemeny");
    swatches_ = new SwatchStrip(this);

    auto* form = new QGridLayout;
    form->addWidget(nameHeading_, 0, 0, 1, 6);
    form->addWidget(nameLabel_, 1, 0);
    form->addWidget(nameEdit_, 1, 1, 1, 5);
    form->addWidget(timeHeading_, 2, 0, 1, 6);
    form->addWidget(hour_, 3, 0);
    form->addWidget(hourLabel_, 3, 1);
    form->addWidget(minute_, 3, 2);
    form->addWidget(minuteLabel_, 3, 3);
    form->addWidget(second_, 3, 4);
    form->addWidget(secondLabel_, 3, 5);
    form->addWidget(eventHeading_, 4, 0, 1, 6);
    form->addWidget(lampEvent_, 5, 0, 1, 2);
    form->addWidget(sceneEvent_, 5, 2, 1, 2);
    form->addWidget(sequenceEvent_, 5, 4, 1, 2);
    form->addWidget(eventNameLabel_, 6, 0, 1, 2);
    form->addWidget(eventItem_, 6, 2, 1, 4);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(swatches_);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(programListLabel_);
    left->addWidget(programList_);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    // Qt reports row -1 when no item is current, for instance after the list is cleared. Ignoring
    // it keeps current_ usable as an index for record(). A click on the list takes the focus from
    // the name field first, so nameLeft still stores the text under the old current_.
    connect(programList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        current_ = row;
        showProgram();
    });
    connect(nameEdit_, &QLineEdit::editingFinished, this, &TimeProgramDialog::nameLeft);
    // Builds a slot around one setter, so that the three time fields share the same steps. The
    // setter is captured by value because the slot outlives this call. Setting the hour box to 7
    // runs setHour(record(), 7) and then rewrites the list row.
    const auto timeChanged = [this](void (*set)(TimeProgramRecord&, int)) {
        return [this, set](int value) {
            set(record(), value);
            refreshEntry();
        };
    };
    connect(hour_, &QSpinBox::valueChanged, this, timeChanged(&setHour));
    connect(minute_, &QSpinBox::valueChanged, this, timeChanged(&setMinute));
    connect(second_, &QSpinBox::valueChanged, this, timeChanged(&setSecond));
    // The whole program is shown again because the choices in the event box depend on the kind.
    // clicked is not emitted by setChecked, so showProgram does not lead back here.
    const auto kindClicked = [this](EventKind kind) {
        return [this, kind] {
            chooseEventKind(record(), kind);
            showProgram();
        };
    };
    connect(lampEvent_, &QRadioButton::clicked, this, kindClicked(EventKind::Lamp));
    connect(sceneEvent_, &QRadioButton::clicked, this, kindClicked(EventKind::Scene));
    connect(sequenceEvent_, &QRadioButton::clicked, this, kindClicked(EventKind::Sequence));
    // activated reports the user's choice and not changes made by code, so refilling the box in
    // showProgram writes nothing to the record.
    connect(eventItem_, &QComboBox::activated, this, [this](int item) {
        chooseEventItem(record(), item);
        refreshEntry();
        preview();
    });
    connect(&previewTimer_, &QTimer::timeout, this, &TimeProgramDialog::previewTick);
}

void TimeProgramDialog::activate() {
    programListLabel_->setText(qtx(txtSelectTimeProgram));
    nameHeading_->setText(qtx(txtName2));
    nameLabel_->setText(qtx(txtName2));
    timeHeading_->setText(qtx(txtTimepoint));
    hourLabel_->setText(qtx(txtHour));
    minuteLabel_->setText(qtx(txtMin));
    secondLabel_->setText(qtx(txtSec));
    eventHeading_->setText(qtx(txtEvent));
    eventNameLabel_->setText(qtx(txtNameOfEvent));
    std::vector<std::string> entries;
    for (const auto& record : model().timePrograms) entries.push_back(timeProgramEntry(record));
    setListItems(programList_, entries);
    // Opens on the first program. showProgram is called directly, with the list's signal blocked,
    // because setting a row that is already current would emit nothing.
    current_ = 0;
    {
        const QSignalBlocker blocker(programList_);
        programList_->setCurrentRow(0);
    }
    showProgram();
}

// The sequence preview is the one thing here that runs without user input, so it has to be stopped
// explicitly.
void TimeProgramDialog::deactivate() { previewTimer_.stop(); }

void TimeProgramDialog::showProgram() {
    // setText also clears the field's modified flag, so nameLeft does not take a name that was
    // merely displayed for an edit.
    nameEdit_->setText(editText(recordName(record())));
    const TimeProgramFields f = showTimeProgram(record());
    {
        // Without the blockers, each setValue that changes a spin box would run its slot and write
        // to the record while the widgets are still half filled.
        const QSignalBlocker b1(hour_), b2(minute_), b3(second_), b4(eventItem_);
        hour_->setValue(f.hour);
        minute_->setValue(f.minute);
        second_->setValue(f.second);
        lampEvent_->setChecked(f.kind == EventKind::Lamp);
        sceneEvent_->setChecked(f.kind == EventKind::Scene);
        sequenceEvent_->setChecked(f.kind == EventKind::Sequence);
        QStringList items;
        // The item's position is what chooseEventItem receives, so the order matters: for a lamp,
        // 0 is off and 1 is on.
        if (f.kind == EventKind::Lamp) {
            items << qtx(txtOff) << qtx(txtOn);
        } else if (f.kind == EventKind::Scene) {
            for (const auto& name : model().sceneNames) items << listText(name);
        } else {
            for (const auto& sequence : model().sequences) items << listText(recordName(sequence));
        }
        eventItem_->clear();
        eventItem_->addItems(items);
        // A stored item beyond the end of the list shows as no selection. With the two lamp
        // entries, 1 selects "on", while 2 gives -1 and an empty box.
        eventItem_->setCurrentIndex(f.selectedItem < eventItem_->count() ? f.selectedItem : -1);
    }
    refreshEntry();
    preview();
}

void TimeProgramDialog::refreshEntry() {
    // item() returns null for a row the list does not have; there is then nothing to rewrite.
    if (auto* item = programList_->item(current_)) item->setText(listText(timeProgramEntry(record())));
}

void TimeProgramDialog::preview() {
    // Stopped first for each kind, so that a tick left from a sequence cannot follow once a scene
    // or lamp event is shown.
    previewTimer_.stop();
    const TimePreview target = timePreview(record());
    if (target.kind == EventKind::Scene) {
        swatches_->setColours(scenePreview(model(), target.index));
    } else if (target.kind == EventKind::Sequence) {
        // The timer first fires a full second after start(), so the first step is painted by hand.
        previewTick();
        previewTimer_.start();
    } else {
        swatches_->setColours({});
    }
}

void TimeProgramDialog::previewTick() {
    // The target is read again at each tick, so a change to the record takes effect at the next
    // step without restarting the timer.
    const TimePreview target = timePreview(record());
    if (target.kind != EventKind::Sequence) return;
    const auto steps = sequenceFields(model().sequences[target.index]).sceneIndexes;
    // A sequence without steps previews nothing.
    if (steps.empty()) {
        swatches_->setColours({});
        return;
    }
    // The counter is not reset when another program is chosen, so it may come from a longer
    // sequence. That is why the current step count is passed along: the result indexes steps
    // directly and must lie between 0 and size - 1.
    previewStep_ = nextPreviewStep(previewStep_, static_cast<int>(steps.size()));
    swatches_->setColours(scenePreview(model(), steps[previewStep_]));
}

void TimeProgramDialog::nameLeft() {
    // editingFinished also comes when the field is left untouched; the modified flag tells a real
    // edit from that. It is cleared before storing, so a later commitPendingEdits does not store
    // the same text twice.
    if (!nameEdit_->isModified()) return;
    nameEdit_->setModified(false);
    setTimeProgramName(record(), nameEdit_->text().toStdString());
    refreshEntry();
}

// The name is the one value that waits for its field to be left; the other widgets write to the
// record from their change signals.
void TimeProgramDialog::commitPendingEdits() { nameLeft(); }

} // namespace ctl
