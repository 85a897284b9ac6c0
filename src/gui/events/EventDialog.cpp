/*
 * Runs one modal editing round on a show model that the caller owns: edit() stores the model, lets
 * the subclass fill its controls and blocks until the dialog closes. OK lets the subclass take
 * unfinished input before it accepts, while Cancel only rejects, and edit() restores nothing
 * itself but reports which of the two it was. The free functions build named widgets and turn
 * stored names into list or edit box text.
 */
#include "gui/events/EventDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "gui/app/UiText.h"

namespace ctl {

EventDialog::EventDialog(QWidget* parent, const char* objectName) : QDialog(parent) {
    setObjectName(objectName);
    setModal(true);
    okButton_ = makeButton(this, "btnOk", "OK");
    cancelButton_ = makeButton(this, "btnMegsem", qtx(txtCancel));
    connect(okButton_, &QPushButton::clicked, this, [this] {
        commitPendingEdits();
        accept();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool EventDialog::edit(ShowModel& model, const QString& title) {
    // activate() reads model(), which dereferences this pointer, so it is set first.
    model_ = &model;
    setWindowTitle(title);
    cancelButton_->setText(qtx(txtCancel));
    activate();
    // The same dialog object can be shown many times; a lasting connection would be added at each
    // showing and deactivate() would run once more each time.
    connect(this, &QDialog::finished, this, [this] { deactivate(); }, Qt::SingleShotConnection);
    const int result = exec();
    return result == QDialog::Accepted;
}

QHBoxLayout* EventDialog::buttonRow() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(okButton_);
    row->addWidget(cancelButton_);
    return row;
}

QLabel* makeLabel(QWidget* parent, const char* objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

QSpinBox* makeSpin(QWidget* parent, const char* objectName, int min, int max) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
    spin->setRange(min, max);
    return spin;
}

QListWidget* makeList(QWidget* parent, const char* objectName, int minimumWidth) {
    auto* list = new QListWidget(parent);
    list->setObjectName(objectName);
    list->setMinimumWidth(minimumWidth);
    return list;
}

QPushButton* makeButton(QWidget* parent, const char* objectName, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

void setListItems(QListWidget* list, const std::vector<std::string>& items) {
    const QSignalBlocker blocker(list);
    // With equal counts only changed texts are touched, so the selected row survives too.
    // Otherwise clear() drops the selection, silently because of the blocker, and the caller has
    // to select a row again.
    if (list->count() == static_cast<int>(items.size())) {
        for (int i = 0; i < list->count(); ++i) {
            const QString text = listText(items[i]);
            if (list->item(i)->text() != text) list->item(i)->setText(text);
        }
        return;
    }
    list->clear();
    for (const auto& item : items) list->addItem(listText(item));
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString listText(const std::string& name) {
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '\0', ' ');
    return qs(shown);
}

// Only the end is trimmed: "Red 1" followed by two NULs gives "Red 1", and a name of nothing but
// padding gives an empty text.
QString editText(const std::string& name) {
    std::size_t used = name.size();
    while (used > 0 && (name[used - 1] == ' ' || name[used - 1] == '\0')) --used;
    return listText(name.substr(0, used));
}

} // namespace ctl
