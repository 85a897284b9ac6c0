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
    QLabel* programListLabel_;
    QListWidget* programList_;
    QLabel* nameHeading_;
    QLabel* nameLabel_;
    QLineEdit* nameEdit_;
    QLabel* sourceLabel_;
    QListWidget* sourceList_;
    QLabel* rowsHeading_;
    QListWidget* rowList_ = nullptr; // day, week, month
    QLineEdit* specialStep_ = nullptr;         // special
    QLabel* monthLabel_ = nullptr;
    QComboBox* month_ = nullptr;
    QLabel* dayLabel_ = nullptr;
    QSpinBox* day_ = nullptr;
    QLabel* eventLabel_ = nullptr;
    QPushButton* addButton_;
    QPushButton* deleteButton_;
};

class DayProgramDialog : public CalendarProgramDialog {
public:
    explicit DayProgramDialog(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Day, "frmEsemTamOut1DayPr") {}
};
class WeekProgramDialog : public CalendarProgramDialog {
public:
    explicit WeekProgramDialog(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Week, "frmEsemTamOut1WeekPr") {}
};
class MonthProgramDialog : public CalendarProgramDialog {
public:
    explicit MonthProgramDialog(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Month, "frmEsemTamOut1MonthPr") {}
};
class SpecialProgramDialog : public CalendarProgramDialog {
public:
    explicit SpecialProgramDialog(QWidget* parent = nullptr)
        : CalendarProgramDialog(parent, CalendarArea::Special, "frmEsemTamOut1SpecPr") {}
};

} // namespace ctl
