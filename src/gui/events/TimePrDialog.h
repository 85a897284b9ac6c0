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

class TfrmEsemTamOut1TimePr : public EventDialog {
    Q_OBJECT
public:
    explicit TfrmEsemTamOut1TimePr(QWidget* parent = nullptr);

    QTimer* previewTimer() { return &tmrSeq; }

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
    QTimer tmrSeq;
    QLabel* lIdoprogVal;
    QListWidget* lbIdoProgVal;
    QLabel* lNev;
    QLabel* lElnevezes;
    QLineEdit* eValasztottNev;
    QLabel* lIdopont;
    QSpinBox* seIdoPrOra;
    QLabel* lOra;
    QSpinBox* seIdoPrPerc;
    QLabel* lPerc;
    QSpinBox* seIdoPrMPerc;
    QLabel* lMp;
    QLabel* lEsemeny;
    QRadioButton* rbEsemenyIzzo;
    QRadioButton* rbEsemenyScene;
    QRadioButton* rbEsemenySeq;
    QLabel* lEsemenyNev;
    QComboBox* cbEsemeny;
    SwatchStrip* shapes_;
};

} // namespace ctl
