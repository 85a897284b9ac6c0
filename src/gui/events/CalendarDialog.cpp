/*
 * One dialog class edits four kinds of program; the area given at construction selects the
 * headings, the source list and whether steps appear as rows or as a date with a single step.
 * activate() loads the lists and starts at the first program, and showProgram() and showRows()
 * redraw from the record at current_. Edits go straight into that record through the signal
 * handlers, except the name, which is stored when its field is left.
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
// Indexed by the numeric value of CalendarArea, so the entries must stay in the order of that
// enum: day, week, month, special.
const AreaLook kLooks[] = {
    {"lNapiPrVal", txtSelectDayProgram, "lbIdoProgVal", "lIdoprogVal", txtSelectTimeProgram},
    {"lHetiProgVal", txtSelectWeekProgram, "lbNapiProgVal", "lNapiprogVal", txtSelectDayProgram},
    {"lHaviProgVal", txtSelectMonthProgram, "lbNapiProgVal", "lNapiprogVal", txtSelectDayProgram},
    {"lspecProgVal", txtSelectSpecProgram, "lbNapiProgVal", "lNapiprogVal", txtSelectDayProgram},
};


} // namespace

// The area decides which widgets exist. Pointers that belong to the other kind keep their null
// default, and later methods test them to tell a special program from one with rows.
CalendarProgramDialog::CalendarProgramDialog(QWidget* parent, CalendarArea area, const char* objectName)
    : EventDialog(parent, objectName), area_(area) {
    const AreaLook& look = kLooks[static_cast<int>(area)];
    const bool special = area == CalendarArea::Special;
    const bool day = area == CalendarArea::Day;
    lProgVal = makeLabel(this, look.programHeadingName);
    lbProgVal = makeList(this, "lbProgVal", 170);
    lNev = makeLabel(this, "lNev");
    lElnevezes = makeLabel(this, "lElnevezes");
    eValasztottNev = new QLineEdit(this);
    eValasztottNev->setObjectName("eValasztottNev");
    eValasztottNev->setMaxLength(static_cast<int>(kShowNameWidth));
    lSourceVal = makeLabel(this, look.sourceHeadingName);
    // The day program gets the larger size, 320 against 170, for its source of time programs.
    lbSource = makeList(this, look.sourceName, day ? 320 : 170);
    lLepesek = makeLabel(this, special ? "lLepes" : "lLepesek");
    btnSceneHosszaad = makeButton(this, "btnSceneHosszaad", "<<");
    btnSceneDelete = makeButton(this, "btnSceneDelete", "X");

    auto* rows = new QVBoxLayout;
    if (special) {
        lHonap = makeLabel(this, "lHonap");
        cbHonap = new QComboBox(this);
        cbHonap->setObjectName("cbHonap");
        for (auto month : kMonthNames) cbHonap->addItem(QString::fromUtf8(month.data(), static_cast<int>(month.size())));
        lNap = makeLabel(this, "lNap");
        // The range is 1 to 31 whatever month is chosen.
        seNap = makeSpin(this, "seNap", 1, 31);
        lEsemeny = makeLabel(this, "lEsemeny");
        eSpecLep = new QLineEdit(this);
        eSpecLep->setObjectName("eSpecLep");
        eSpecLep->setReadOnly(true);
        auto* date = new QGridLayout;
        date->addWidget(lHonap, 0, 0);
        date->addWidget(cbHonap, 0, 1);
        date->addWidget(lNap, 1, 0);
        date->addWidget(seNap, 1, 1);
        rows->addLayout(date);
        rows->addWidget(lLepesek);
        rows->addWidget(lEsemeny);
        rows->addWidget(eSpecLep);
        rows->addStretch();
        // QComboBox::activated reports only choices made by the user, so filling the box from code
        // does not write to the record.
        connect(cbHonap, &QComboBox::activated, this, [this](int month) { setSpecialMonth(record(), month); });
        // valueChanged, unlike activated, also fires when code sets the value; showProgram()
        // therefore blocks it while loading a date.
        connect(seNap, &QSpinBox::valueChanged, this, [this](int dayOfMonth) { setSpecialDay(record(), dayOfMonth); });
    } else {
        lbProgLepesVal = makeList(this, "lbProgLepesVal", day ? 320 : 200);
        rows->addWidget(lLepesek);
        rows->addWidget(lbProgLepesVal);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSceneHosszaad);
    buttons->addWidget(btnSceneDelete);
    buttons->addStretch();
    auto* programs = new QVBoxLayout;
    programs->addWidget(lProgVal);
    programs->addWidget(lbProgVal);
    auto* source = new QVBoxLayout;
    source->addWidget(lSourceVal);
    source->addWidget(lbSource);
    auto* name = new QHBoxLayout;
    name->addWidget(lElnevezes);
    name->addWidget(eValasztottNev);
    auto* middle = new QVBoxLayout;
    middle->addWidget(lNev);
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

    // Row -1 means that the list has no current entry; current_ then keeps its last valid index.
    connect(lbProgVal, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0) return;
        current_ = row;
        showProgram();
    });
    // The signal comes when the field loses focus or Enter is pressed. A click on another program
    // moves the focus first, so the name is still stored under the old current_.
    connect(eValasztottNev, &QLineEdit::editingFinished, this, &CalendarProgramDialog::nameLeft);
    connect(btnSceneHosszaad, &QPushButton::clicked, this, &CalendarProgramDialog::addSelected);
    connect(lbSource, &QListWidget::itemDoubleClicked, this, &CalendarProgramDialog::addSelected);
    connect(btnSceneDelete, &QPushButton::clicked, this, [this] {
        // A special program has no row list, and its single step is addressed as row 0.
        const int row = lbProgLepesVal ? lbProgLepesVal->currentRow() : 0;
        showRows(clearRow(record(), area_, row));
    });
}

// Sets the texts in the current language, refills both lists from the model and goes back to
// program 0. The lists must be filled before a row can be selected in them.
void CalendarProgramDialog::activate() {
    const AreaLook& look = kLooks[static_cast<int>(area_)];
    lProgVal->setText(qtx(look.programHeading));
    lSourceVal->setText(qtx(look.sourceHeading));
    lNev->setText(qtx(txtName2));
    lElnevezes->setText(withColon(txtName2));
    lLepesek->setText(qtx(area_ == CalendarArea::Special ? txtStep : txtSteps));
    if (area_ == CalendarArea::Special) {
        lHonap->setText(qtx(txtMonth));
        lNap->setText(qtx(txtDay));
        lEsemeny->setText(qtx(txtEvent));
    }
    setListItems(lbProgVal, calendarProgramNames(model(), area_));
    std::vector<std::string> source;
    // Day programs are put together from time programs; week, month and special programs are put
    // together from day programs.
    if (area_ == CalendarArea::Day) {
        for (const auto& record : model().timePrograms) source.push_back(timeProgramEntry(record));
    } else {
        source = calendarProgramNames(model(), CalendarArea::Day);
    }
    setListItems(lbSource, source);
    lbSource->setCurrentRow(0);
    current_ = 0;
    {
        // Keeps the row handler quiet, as showProgram() is called directly below. That call also
        // covers the case where row 0 was already current and no signal would come.
        const QSignalBlocker blocker(lbProgVal);
        lbProgVal->setCurrentRow(0);
    }
    showProgram();
}

void CalendarProgramDialog::showProgram() {
    // setText() clears the field's modified flag, so nameLeft() does not take a loaded name for an
    // edit.
    eValasztottNev->setText(nameForEdit(recordName(record())));
    if (area_ == CalendarArea::Special) {
        const SpecialDate date = specialDate(record());
        // Without the blockers, setting the day would send valueChanged and write back to the
        // record that is just being read.
        const QSignalBlocker b1(seNap), b2(cbHonap);
        seNap->setValue(date.day);
        cbHonap->setCurrentIndex(date.monthIndex);
    }
    showRows(0);
}

// Redraws the steps after a load or an edit. `selectRow` matters only where a row list exists; a
// special program shows its one step as text and returns early.
void CalendarProgramDialog::showRows(int selectRow) {
    if (eSpecLep) {
        eSpecLep->setText(nameForEdit(specialStepText(record(), model())));
        return;
    }
    setListItems(lbProgLepesVal, calendarRowTexts(record(), area_, model()));
    lbProgLepesVal->setCurrentRow(selectRow);
}

// Serves both the "<<" button and a double click in the source list. addToRow() changes the record
// and returns the row to select next, which showRows() then marks.
void CalendarProgramDialog::addSelected() {
    const int row = lbProgLepesVal ? lbProgLepesVal->currentRow() : 0;
    const int source = lbSource->currentRow();
    // An empty list, or one without a current entry, gives -1, and then nothing is added.
    if (row < 0 || source < 0) return;
    showRows(addToRow(record(), area_, row, source));
}

// Does nothing for a field that was only visited. The flag is cleared before storing, so a second
// call for the same edit returns at once.
void CalendarProgramDialog::nameLeft() {
    if (!eValasztottNev->isModified()) return;
    eValasztottNev->setModified(false);
    setCalendarName(record(), eValasztottNev->text().toStdString());
    // The list entry is read back from the record rather than from the field, so it shows what was
    // really stored.
    if (auto* item = lbProgVal->item(current_)) item->setText(nameForEdit(recordName(record())));
}

// Stores a name that was typed but not yet left. The other controls write to the record through
// their own signals and need nothing here.
void CalendarProgramDialog::commitPendingEdits() { nameLeft(); }

} // namespace ctl
