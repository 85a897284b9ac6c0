/*
 * Edits the day, week, month or special programs of the show model, with the area fixed at
 * construction. activate() fills the lists and selects the first program; from then on current_
 * decides which record the handlers read and write. Changes to rows and date go into the record at
 * once, while a typed name waits until its box is left or commitPendingEdits() runs. After a
 * change of rows the display is rebuilt from the record, so it shows what was really stored.
 */
#include "gui/events/CalendarDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/events/ShowRecords.h"
#include "core/events/TimeProgramEditing.h"
#include "gui/app/UiText.h"

namespace ctl {
namespace {

// What differs per area: the program list's heading and its object name, and the source.
struct AreaLook {
    const char* programHeadingName;
    MainText programHeading;
    const char* sourceName;
    const char* sourceHeadingName;
    MainText sourceHeading;
};
// Indexed by the area cast to int, so the order of the rows must match the values of CalendarArea.
// Day programs draw on time programs, the other three on day programs.
const AreaLook kLooks[] = {
    {"lNapiPrVal", txtSelectDayProgram, "lbIdoProgVal", "lIdoprogVal", txtSelectTimeProgram},
    {"lHetiProgVal", txtSelectWeekProgram, "lbNapiProgVal", "lNapiprogVal", txtSelectDayProgram},
    {"lHaviProgVal", txtSelectMonthProgram, "lbNapiProgVal", "lNapiprogVal", txtSelectDayProgram},
    {"lspecProgVal", txtSelectSpecProgram, "lbNapiProgVal", "lNapiprogVal", txtSelectDayProgram},
};


} // namespace

// The special area gets a date and a single step line, the others a row list. The pointers of the
// variant not built stay null, and later code tests rowList_ or specialStep_ to tell the two
// apart.
CalendarProgramDialog::CalendarProgramDialog(QWidget* parent, CalendarArea area, const char* objectName)
    : EventDialog(parent, objectName), area_(area) {
    const AreaLook& look = kLooks[static_cast<int>(area)];
    const bool special = area == CalendarArea::Special;
    const bool day = area == CalendarArea::Day;
    programListLabel_ = makeLabel(this, look.programHeadingName);
    programList_ = makeList(this, "lbProgVal", 170);
    nameHeading_ = makeLabel(this, "lNev");
    nameLabel_ = makeLabel(this, "lElnevezes");
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("eValasztottNev");
    nameEdit_->setMaxLength(static_cast<int>(kShowNameWidth));
    sourceLabel_ = makeLabel(this, look.sourceHeadingName);
    sourceList_ = makeList(this, look.sourceName, day ? 320 : 170);
    rowsHeading_ = makeLabel(this, special ? "lLepes" : "lLepesek");
    addButton_ = makeButton(this, "btnSceneHosszaad", "<<");
    deleteButton_ = makeButton(this, "btnSceneDelete", "X");

    auto* rows = new QVBoxLayout;
    if (special) {
        monthLabel_ = makeLabel(this, "lHonap");
        month_ = new QComboBox(this);
        month_->setObjectName("cbHonap");
        // The length is passed along because the text is taken as data and size, without relying
        // on a terminating zero.
        for (auto month : kMonthNames) month_->addItem(QString::fromUtf8(month.data(), static_cast<int>(month.size())));
        dayLabel_ = makeLabel(this, "lNap");
        day_ = makeSpin(this, "seNap", 1, 31);
        eventLabel_ = makeLabel(this, "lEsemeny");
        specialStep_ = new QLineEdit(this);
        specialStep_->setObjectName("eSpecLep");
        specialStep_->setReadOnly(true);
        auto* date = new QGridLayout;
        date->addWidget(monthLabel_, 0, 0);
        date->addWidget(month_, 0, 1);
        date->addWidget(dayLabel_, 1, 0);
        date->addWidget(day_, 1, 1);
        rows->addLayout(date);
        rows->addWidget(rowsHeading_);
        rows->addWidget(eventLabel_);
        rows->addWidget(specialStep_);
        rows->addStretch();
        // activated comes from a choice by the user, not from setCurrentIndex(), whereas the spin
        // box's valueChanged below also fires on setValue(). Both handlers call record() when they
        // run, so they write to the program selected at that moment.
        connect(month_, &QComboBox::activated, this, [this](int month) { setSpecialMonth(record(), month); });
        connect(day_, &QSpinBox::valueChanged, this, [this](int dayOfMonth) { setSpecialDay(record(), dayOfMonth); });
    } else {
        rowList_ = makeList(this, "lbProgLepesVal", day ? 320 : 200);
        rows->addWidget(rowsHeading_);
        rows->addWidget(rowList_);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(addButton_);
    buttons->addWidget(deleteButton_);
    buttons->addStretch();
    auto* programs = new QVBoxLayout;
    programs->addWidget(programListLabel_);
    programs->addWidget(programList_);
    auto* source = new QVBoxLayout;
    source->addWidget(sourceLabel_);
    source->addWidget(sourceList_);
    auto* name = new QHBoxLayout;
    name->addWidget(nameLabel_);
    name->addWidget(nameEdit_);
    auto* middle = new QVBoxLayout;
    middle->addWidget(nameHeading_);
    middle->addLayout(name);
    middle->addLayout(rows);
    auto* body = new QHBoxLayout;
    body->addLayout(programs);
    body->addLayout(middle);
    body->addLayout(buttons);
    body->addLayout(source);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    // Row -1 means that the list has no current row, as when it is emptied; current_ then keeps
    // its value, because record() uses it as an index.
    connect(programList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        current_ = row;
        showProgram();
    });
    connect(nameEdit_, &QLineEdit::editingFinished, this, &CalendarProgramDialog::nameLeft);
    connect(addButton_, &QPushButton::clicked, this, &CalendarProgramDialog::addSelected);
    connect(sourceList_, &QListWidget::itemDoubleClicked, this, &CalendarProgramDialog::addSelected);
    // The special program has no row list and counts as row 0. clearRow() changes the record and
    // returns the row to be selected afterwards.
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        const int row = rowList_ ? rowList_->currentRow() : 0;
        showRows(clearRow(record(), area_, row));
    });
}

// Sets the texts in the current language and reloads both lists from the model, then starts again
// at the first program.
void CalendarProgramDialog::activate() {
    const AreaLook& look = kLooks[static_cast<int>(area_)];
    programListLabel_->setText(qtx(look.programHeading));
    sourceLabel_->setText(qtx(look.sourceHeading));
    nameHeading_->setText(qtx(txtName2));
    nameLabel_->setText(withColon(txtName2));
    rowsHeading_->setText(qtx(area_ == CalendarArea::Special ? txtStep : txtSteps));
    if (area_ == CalendarArea::Special) {
        monthLabel_->setText(qtx(txtMonth));
        dayLabel_->setText(qtx(txtDay));
        eventLabel_->setText(qtx(txtEvent));
    }
    setListItems(programList_, calendarProgramNames(model(), area_));
    std::vector<std::string> source;
    if (area_ == CalendarArea::Day) {
        for (const auto& record : model().timePrograms) source.push_back(timeProgramEntry(record));
    } else {
        source = calendarProgramNames(model(), CalendarArea::Day);
    }
    setListItems(sourceList_, source);
    // Preselects an entry so that the add button has a source straight away. In an empty list the
    // current row remains -1, which addSelected() ignores.
    sourceList_->setCurrentRow(0);
    current_ = 0;
    {
        // Keeps the selection from calling showProgram() through the row handler. The explicit
        // call below does it exactly once, even if row 0 was current already.
        const QSignalBlocker blocker(programList_);
        programList_->setCurrentRow(0);
    }
    showProgram();
}

void CalendarProgramDialog::showProgram() {
    // setText() also clears the modified flag, so merely showing a program doesn't make nameLeft()
    // write its name back.
    nameEdit_->setText(editText(recordName(record())));
    if (area_ == CalendarArea::Special) {
        const SpecialDate date = specialDate(record());
        // Without the blocker on the day box, showing a date would write to the record. A stored
        // day of 0, for instance, would be raised to the box's minimum of 1 and saved, just by
        // selecting the program.
        const QSignalBlocker b1(day_), b2(month_);
        day_->setValue(date.day);
        month_->setCurrentIndex(date.monthIndex);
    }
    showRows(0);
}

// The special program has a single step, so `selectRow` is ignored for it.
void CalendarProgramDialog::showRows(int selectRow) {
    if (specialStep_) {
        specialStep_->setText(listText(specialStepText(record(), model())));
        return;
    }
    setListItems(rowList_, calendarRowTexts(record(), area_, model()));
    rowList_->setCurrentRow(selectRow);
}

// Serves both the "<<" button and a double click in the source list. Nothing happens unless a
// target row and a source entry are selected; addToRow() returns the row to select next.
void CalendarProgramDialog::addSelected() {
    const int row = rowList_ ? rowList_->currentRow() : 0;
    const int source = sourceList_->currentRow();
    if (row < 0 || source < 0) return;
    showRows(addToRow(record(), area_, row, source));
}

// Works on current_, so it has to run before another program becomes current, or the name would go
// to the wrong record.
void CalendarProgramDialog::nameLeft() {
    if (!nameEdit_->isModified()) return;
    // Cleared first, so that Enter followed by leaving the box stores the name once.
    nameEdit_->setModified(false);
    setCalendarName(record(), nameEdit_->text().toStdString());
    // The list entry is read back from the record rather than copied from the box, so it matches
    // the stored name.
    if (auto* item = programList_->item(current_)) item->setText(listText(recordName(record())));
}

// Picks up a name still being typed; the other inputs have already reached the record.
void CalendarProgramDialog::commitPendingEdits() { nameLeft(); }

} // namespace ctl
