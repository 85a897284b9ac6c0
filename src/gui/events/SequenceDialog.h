// Sequences: the 999 names, step time, dimmer and speed overrides, the step list built
// from the scenes, and a preview that walks the steps once a second.
#pragma once

#include <QTimer>

#include "gui/events/EventDialog.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace ctl {

class SwatchStrip;

class TfrmEsemTamOut1Sequence : public EventDialog {
    Q_OBJECT
public:
    explicit TfrmEsemTamOut1Sequence(QWidget* parent = nullptr);

    // The pointer refers to a member, so it stays valid as long as the dialog lives, and the
    // caller must not delete it.
    QTimer* previewTimer() { return &tmrSeq; }

protected:
    void activate() override;
    void deactivate() override;
    void commitPendingEdits() override;

private:
    // Looked up anew on each call, so it follows current_, which must be a valid index. A
    // reference kept across a change of current_ goes on naming the earlier sequence.
    SequenceRecord& record() { return model().sequences[current_]; }
    void showSequence();
    void showSteps(int selectStep);
    void previewScene(int sceneIndex);
    void previewSelectedStep();
    void addSelectedScene();
    void nameLeft();

    // Counts from 0, so the 999 sequences have the indexes 0 to 998.
    int current_ = 0;
    QTimer tmrSeq;
    // The widget pointers from here on have no initial value; the constructor has to set them
    // before anything reads them.
    QLabel* lSeqVal;
    QListWidget* lbSeqVal;
    QLabel* lAdatok;
    QLabel* lAdatokNev;
    QLineEdit* eValasztottSeqNev;
    QLabel* lAdatokLepesszam;
    QLineEdit* eSeqLepesszam;
    QLabel* lAdatokLepesido;
    QSpinBox* seSeqPerc;
    QLabel* lAdatokPerc;
    QSpinBox* seSeqMperc;
    QLabel* lAdatokMp;
    QSpinBox* seDimmer;
    QCheckBox* cbDimmerFellulir;
    QSpinBox* seSpeed;
    QCheckBox* cbSpeedFellulir;
    QLabel* lLepesek;
    QLabel* lLepesekSeq;
    QListWidget* lbSeqLepesVal;
    QLabel* lLepesekScene;
    QListWidget* lbSceneVal;
    QPushButton* btnSceneHosszaad;
    QPushButton* btnSceneUp;
    QPushButton* btnSceneDown;
    QPushButton* btnSceneDelete;
    SwatchStrip* shapes_;
    QLabel* lValSeqFuttats;
};

} // namespace ctl
