// Day, week, month and special programs: one dialog, run with the rows of its area.
// The program list, name, a source list (time programs or day programs) and the rows,
// with add and delete; the special program shows a date and one step instead of rows.
#pragma once

#include "core/events/CalendarEditing.h"
#include "gui/events/EventDialog.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace ctl {

class CalendarProgramDialog : public EventDialog {
    Q_OBJECT
public:
    CalendarProgramDialog(QWidget* parent, CalendarArea area, const char* objectName);

protected:
    void activate() override;
    void commitPendingEdits() override;

private:
    CalendarRecord& record() { return model().calendar(area_)[current_]; }
    void showProgram();
    void showRows(int selectRow);
    void addSelected();
    void nameLeft();

    CalendarArea area_;
    int current_ = 0;
    QLabel* lProgVal;
    QListWidget* lbProgVal;
    QLabel* lNev;
    QLabel* lElnevezes;
    QLineEdit* eValasztottNev;
    QLabel* lSourceVal;
    QListWidget* lbSource;
    QLabel* lLepesek;
    QListWidget* lbProgLepesVal = nullptr; // day, week, month
    QLineEdit* eSpecLep = nullptr;         // special
    QLabel* lHonap = nullptr;
    QComboBox* cbHonap = nullptr;
    QLabel* lNap = nullptr;
    QSpinBox* seNap = nullptr;
    QLabel* lEsemeny = nullptr;
    QPushButton* btnSceneHosszaad;
    QPushButton* btnSceneDelete;
};

class TfrmEsemTamOut1DayPr : public CalendarProgramDialog {
public:
    explicit TfrmEsemTamOut1DayPr(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Day, "frmEsemTamOut1DayPr") {}
};
class TfrmEsemTamOut1WeekPr : public CalendarProgramDialog {
public:
    explicit TfrmEsemTamOut1WeekPr(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Week, "frmEsemTamOut1WeekPr") {}
};
class TfrmEsemTamOut1MonthPr : public CalendarProgramDialog {
public:
    explicit TfrmEsemTamOut1MonthPr(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Month, "frmEsemTamOut1MonthPr") {}
};
class TfrmEsemTamOut1SpecPr : public CalendarProgramDialog {
public:
    explicit TfrmEsemTamOut1SpecPr(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Special, "frmEsemTamOut1SpecPr") {}
};

} // namespace ctl
