// What the eight editing dialogs of the event editor share: the working model they
// edit while shown, the title, the OK and "Cancel" buttons, and list helpers. Each
// dialog only shows the core's editing rules and forwards the user's actions to them.
#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

#include "core/events/ShowModel.h"

class QHBoxLayout;
class QListWidget;
class QPushButton;
class QLabel;
class QSpinBox;

namespace ctl {

class EventDialog : public QDialog {
    Q_OBJECT
public:
    EventDialog(QWidget* parent, const char* objectName);

    // Shows the dialog modally on `model` with `title` (gDialogTitle); true for OK.
    bool edit(ShowModel& model, const QString& title);

    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

protected:
    // Fills every control from the model; called each time the dialog is shown.
    virtual void activate() = 0;
    // The dialog is closing (timers stop).
    virtual void deactivate() {}
    // OK was pressed: take what the focused edit holds, as leaving it would.
    virtual void commitPendingEdits() {}

    ShowModel& model() { return *model_; }
    // A row with the OK and "Cancel" buttons, right-aligned.
    QHBoxLayout* buttonRow();

    QPushButton* okButton_;
    QPushButton* cancelButton_;

private:
    ShowModel* model_ = nullptr;
};

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text = {});
QSpinBox* makeSpin(QWidget* parent, const char* objectName, int min, int max);
QListWidget* makeList(QWidget* parent, const char* objectName, int minimumWidth);
// A button that Enter does not press (Enter leaves an edit in these dialogs).
QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& text);
// Replaces a list's items, keeping the scroll position when the count is the same.
void setListItems(QListWidget* list, const std::vector<std::string>& items);
QString qs(const std::string& text);
// A stored name (or an entry text holding one) as a list shows it: the NUL bytes of
// never-named records as blanks, the padding kept.
QString listText(const std::string& name);
// A stored name as its edit box shows it: without the blanks and NUL bytes that pad it,
// so that the box has room for typing (the name is padded again when it is stored).
QString editText(const std::string& name);

} // namespace ctl
