// Time programs: the 999 names, the time of day and the event (lamp, scene or
// sequence), with a preview of the scene or sequence.
#pragma once

#include <QTimer>

#include "gui/events/EventDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ctl {

class SwatchStrip;

class TimeProgramDialog : public EventDialog {
    Q_OBJECT
public:
    explicit TimeProgramDialog(QWidget* parent = nullptr);

    QTimer* previewTimer() { return &previewTimer_; }

protected:
    void activate() override;
    void deactivate() override;
    void commitPendingEdits() override;

private:
    TimeProgramRecord& record() { return model().timePrograms[current_]; }
    void showProgram();
    void preview();
    void previewTick();
    void refreshEntry();
    void nameLeft();

    int current_ = 0;
    int previewStep_ = 0; // one counter for the whole dialog
    QTimer previewTimer_;
    QLabel* programListLabel_;
    QListWidget* programList_;
    QLabel* nameHeading_;
    QLabel* nameLabel_;
    QLineEdit* nameEdit_;
    QLabel* timeHeading_;
    QSpinBox* hour_;
    QLabel* hourLabel_;
    QSpinBox* minute_;
    QLabel* minuteLabel_;
    QSpinBox* second_;
    QLabel* secondLabel_;
    QLabel* eventHeading_;
    QRadioButton* lampEvent_;
    QRadioButton* sceneEvent_;
    QRadioButton* sequenceEvent_;
    QLabel* eventNameLabel_;
    QComboBox* eventItem_;
    SwatchStrip* swatches_;
};

} // namespace ctl
