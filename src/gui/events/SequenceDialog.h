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

// Shared EventDialog hooks are overridden here; the list, field and preview handling is private
// and meets in current_ and record().
class SequenceDialog : public EventDialog {
    Q_OBJECT
public:
    explicit SequenceDialog(QWidget* parent = nullptr);

    // The dialog holds the timer by value and destroys it with itself, so callers must neither
    // delete the pointer nor keep it longer than the dialog.
    QTimer* previewTimer() { return &previewTimer_; }

protected:
    void activate() override;
    void deactivate() override;
    void commitPendingEdits() override;

private:
    // Looked up afresh on each call, so a reference taken earlier still means the old sequence
    // after current_ changes. current_ has to be a valid index into sequences.
    SequenceRecord& record() { return model().sequences[current_]; }
    void showSequence();
    void showSteps(int selectStep);
    void previewScene(int sceneIndex);
    void previewSelectedStep();
    void addSelectedScene();
    void nameLeft();

    // Zero-based: 0 selects the first sequence.
    int current_ = 0;
    QTimer previewTimer_;
    // The widget pointers have no initialisers here, so the constructor must set them before
    // anything reads them.
    QLabel* sequenceListLabel_;
    QListWidget* sequenceList_;
    QLabel* dataHeading_;
    QLabel* nameLabel_;
    QLineEdit* nameEdit_;
    QLabel* stepCountLabel_;
    QLineEdit* stepCount_;
    QLabel* stepTimeLabel_;
    QSpinBox* minutes_;
    QLabel* minutesLabel_;
    QSpinBox* seconds_;
    QLabel* secondsLabel_;
    QSpinBox* dimmer_;
    QCheckBox* dimmerOverride_;
    QSpinBox* speed_;
    QCheckBox* speedOverride_;
    QLabel* stepsHeading_;
    QLabel* stepListLabel_;
    QListWidget* stepList_;
    QLabel* sceneListLabel_;
    QListWidget* sceneList_;
    QPushButton* addButton_;
    QPushButton* upButton_;
    QPushButton* downButton_;
    QPushButton* deleteButton_;
    SwatchStrip* swatches_;
    QLabel* previewLabel_;
};

} // namespace ctl
