/*
 * Edits one time program at a time, chosen by current_, and shows a preview of the event it
 * triggers. Selecting a list row leads through showProgram, which fills the fields from the
 * record, then refreshes the list entry and restarts the preview. Changes to the time and the
 * event go into the record at once, while a typed name waits until its field is left or
 * commitPendingEdits is called. The timer runs only for a sequence preview and moves it on by one
 * step per tick.
 */
#include "gui/events/TimePrDialog.h"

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

// Radio buttons with the same parent exclude each other by default in Qt, so the three made here
// need no button group.
QRadioButton* makeRadio(QWidget* parent, const char* name, const char* text) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(name);
    return radio;
}

} // namespace

TfrmEsemTamOut1TimePr::TfrmEsemTamOut1TimePr(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1TimePr") {
    tmrSeq.setObjectName("tmrSeq");
    tmrSeq.setInterval(1000);
    lIdoprogVal = makeLabel(this, "lIdoprogVal");
    lbIdoProgVal = new QListWidget(this);
    lbIdoProgVal->setObjectName("lbIdoProgVal");
    lbIdoProgVal->setMinimumWidth(320);
    lNev = makeLabel(this, "lNev");
    lElnevezes = makeLabel(this, "lElnevezes");
    eValasztottNev = new QLineEdit(this);
    eValasztottNev->setObjectName("eValasztottNev");
    eValasztottNev->setMaxLength(static_cast<int>(kShowNameWidth));
    lIdopont = makeLabel(this, "lIdopont");
    seIdoPrOra = makeSpin(this, "seIdoPrOra", 0, 23);
    lOra = makeLabel(this, "lOra");
    seIdoPrPerc = makeSpin(this, "seIdoPrPerc", 0, 59);
    lPerc = makeLabel(this, "lPerc");
    seIdoPrMPerc = makeSpin(this, "seIdoPrMPerc", 0, 59);
    lMp = makeLabel(this, "lMp");
    lEsemeny = makeLabel(this, "lEsemeny");
    rbEsemenyIzzo = makeRadio(this, "rbEsemenyIzzo", "Lamp");
    rbEsemenyScene = makeRadio(this, "rbEsemenyScene", "Scene");
    rbEsemenySeq = makeRadio(this, "rbEsemenySeq", "Sequence");
    lEsemenyNev = makeLabel(this, "lEsemenyNev");
    cbEsemeny = new QComboBox(this);
    cbEsemeny->setObjectName("cbEsemeny");
    shapes_ = new SwatchStrip(this);

    auto* form = new QGridLayout;
    form->addWidget(lNev, 0, 0, 1, 6);
    form->addWidget(lElnevezes, 1, 0);
    form->addWidget(eValasztottNev, 1, 1, 1, 5);
    form->addWidget(lIdopont, 2, 0, 1, 6);
    form->addWidget(seIdoPrOra, 3, 0);
    form->addWidget(lOra, 3, 1);
    form->addWidget(seIdoPrPerc, 3, 2);
    form->addWidget(lPerc, 3, 3);
    form->addWidget(seIdoPrMPerc, 3, 4);
    form->addWidget(lMp, 3, 5);
    form->addWidget(lEsemeny, 4, 0, 1, 6);
    form->addWidget(rbEsemenyIzzo, 5, 0, 1, 2);
    form->addWidget(rbEsemenyScene, 5, 2, 1, 2);
    form->addWidget(rbEsemenySeq, 5, 4, 1, 2);
    form->addWidget(lEsemenyNev, 6, 0, 1, 2);
    form->addWidget(cbEsemeny, 6, 2, 1, 4);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(shapes_);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(lIdoprogVal);
    left->addWidget(lbIdoProgVal);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    connect(lbIdoProgVal, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that the list has no current item. Skipping it keeps current_ usable as an
        // index for record().
        if (row < 0) return;
        current_ = row;
        showProgram();
    });
    connect(eValasztottNev, &QLineEdit::editingFinished, this, &TfrmEsemTamOut1TimePr::nameLeft);
    // Builds one slot per time field from a plain setter function. The inner lambda copies the
    // setter and the dialog pointer, so it remains valid after the constructor's locals are gone.
    const auto timeChanged = [this](void (*set)(TimeProgramRecord&, int)) {
        return [this, set](int value) {
            set(record(), value);
            refreshEntry();
        };
    };
    connect(seIdoPrOra, &QSpinBox::valueChanged, this, timeChanged(&setHour));
    connect(seIdoPrPerc, &QSpinBox::valueChanged, this, timeChanged(&setMinute));
    connect(seIdoPrMPerc, &QSpinBox::valueChanged, this, timeChanged(&setSecond));
    // The whole program is shown again because the choices in cbEsemeny depend on the kind. The
    // clicked signal comes from the user's action and not from setChecked, so showProgram does not
    // trigger these handlers.
    const auto kindClicked = [this](EventKind kind) {
        return [this, kind] {
            chooseEventKind(record(), kind);
            showProgram();
        };
    };
    connect(rbEsemenyIzzo, &QRadioButton::clicked, this, kindClicked(EventKind::Lamp));
    connect(rbEsemenyScene, &QRadioButton::clicked, this, kindClicked(EventKind::Scene));
    connect(rbEsemenySeq, &QRadioButton::clicked, this, kindClicked(EventKind::Sequence));
    // Qt emits activated only for a choice by the user, so refilling the box in showProgram does
    // not write to the record.
    connect(cbEsemeny, &QComboBox::activated, this, [this](int item) {
        chooseEventItem(record(), item);
        refreshEntry();
        preview();
    });
    connect(&tmrSeq, &QTimer::timeout, this, &TfrmEsemTamOut1TimePr::previewTick);
}

void TfrmEsemTamOut1TimePr::activate() {
    lIdoprogVal->setText(qtx(txtSelectTimeProgram));
    lNev->setText(qtx(txtName2));
    lElnevezes->setText(qtx(txtName2));
    lIdopont->setText(qtx(txtTimepoint));
    lOra->setText(qtx(txtHour));
    lPerc->setText(qtx(txtMin));
    lMp->setText(qtx(txtSec));
    lEsemeny->setText(qtx(txtEvent));
    lEsemenyNev->setText(qtx(txtNameOfEvent));
    std::vector<std::string> entries;
    for (const auto& record : model().timePrograms) entries.push_back(timeProgramEntry(record));
    setListItems(lbIdoProgVal, entries);
    current_ = 0;
    {
        // Without the blocker a change of row would run showProgram through the list's handler,
        // and the call below would run it a second time.
        const QSignalBlocker blocker(lbIdoProgVal);
        lbIdoProgVal->setCurrentRow(0);
    }
    showProgram();
}

// Stops the ticks but leaves previewStep_ alone, so a later sequence preview goes on from the same
// counter.
void TfrmEsemTamOut1TimePr::deactivate() { tmrSeq.stop(); }

// Fills the fields from the record. It must run after each change of current_ or of the event
// kind, since the items of cbEsemeny belong to one kind only.
void TfrmEsemTamOut1TimePr::showProgram() {
    // QLineEdit::setText clears the modified flag, so nameLeft ignores this text until the user
    // types.
    eValasztottNev->setText(nameForEdit(recordName(record())));
    const TimeProgramFields f = showTimeProgram(record());
    {
        // The spin boxes write to the record on valueChanged. Unblocked, filling them would send
        // the shown values back into the record through the setters.
        const QSignalBlocker b1(seIdoPrOra), b2(seIdoPrPerc), b3(seIdoPrMPerc), b4(cbEsemeny);
        seIdoPrOra->setValue(f.hour);
        seIdoPrPerc->setValue(f.minute);
        seIdoPrMPerc->setValue(f.second);
        // Checking the matching button unchecks the former one, so the order of these three calls
        // does not matter.
        rbEsemenyIzzo->setChecked(f.kind == EventKind::Lamp);
        rbEsemenyScene->setChecked(f.kind == EventKind::Scene);
        rbEsemenySeq->setChecked(f.kind == EventKind::Sequence);
        QStringList items;
        if (f.kind == EventKind::Lamp) {
            items << qtx(txtOff) << qtx(txtOn);
        } else if (f.kind == EventKind::Scene) {
            for (const auto& name : model().sceneNames) items << nameForEdit(name);
        } else {
            for (const auto& sequence : model().sequences) items << nameForEdit(recordName(sequence));
        }
        cbEsemeny->clear();
        cbEsemeny->addItems(items);
        // An item past the end of the list leaves the box without a selection. With the two lamp
        // items, 1 selects the second, while 2 gives -1.
        cbEsemeny->setCurrentIndex(f.selectedItem < cbEsemeny->count() ? f.selectedItem : -1);
    }
    refreshEntry();
    preview();
}

void TfrmEsemTamOut1TimePr::refreshEntry() {
    // item() returns null for a row that does not exist, in which case there is no entry to
    // update.
    if (auto* item = lbIdoProgVal->item(current_)) item->setText(nameForEdit(timeProgramEntry(record())));
}

void TfrmEsemTamOut1TimePr::preview() {
    // Stopped first in every case, so that ticks of a previous sequence cannot replace the scene
    // or the empty strip chosen below.
    tmrSeq.stop();
    const TimePreview target = timePreview(record());
    if (target.kind == EventKind::Scene) {
        shapes_->setColours(scenePreview(model(), target.index));
    } else if (target.kind == EventKind::Sequence) {
        // The first tick is called directly; otherwise the old colours would stay for a second
        // until the timer fires.
        previewTick();
        tmrSeq.start();
    } else {
        shapes_->setColours({});
    }
}

void TfrmEsemTamOut1TimePr::previewTick() {
    // Target and steps are read again on each tick, so the preview follows changes made to the
    // record or the sequence since the timer started.
    const TimePreview target = timePreview(record());
    if (target.kind != EventKind::Sequence) return;
    const auto steps = sequenceFields(model().sequences[target.index]).sceneIndexes;
    // A sequence without steps previews nothing.
    if (steps.empty()) {
        shapes_->setColours({});
        return;
    }
    // The counter is not reset when another sequence is chosen, so it may come from a longer one.
    // The step count is passed along because the result is used directly as an index into steps
    // and must be below its size.
    previewStep_ = nextPreviewStep(previewStep_, static_cast<int>(steps.size()));
    shapes_->setColours(scenePreview(model(), steps[previewStep_]));
}

void TfrmEsemTamOut1TimePr::nameLeft() {
    // Only text typed by the user is stored. Clearing the flag before storing means that a second
    // editingFinished, for example on focus loss after Enter, does nothing.
    if (!eValasztottNev->isModified()) return;
    eValasztottNev->setModified(false);
    setTimeProgramName(record(), eValasztottNev->text().toStdString());
    refreshEntry();
}

// Covers a name that is still being typed, for which editingFinished has not been emitted yet.
void TfrmEsemTamOut1TimePr::commitPendingEdits() { nameLeft(); }

} // namespace ctl
