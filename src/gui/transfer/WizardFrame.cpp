#include "gui/transfer/WizardFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gui/app/UiText.h"

namespace ctl {

void setUpWizardDialog(QDialog& dialog, const char* objectName) {
    dialog.setObjectName(objectName);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

WizardFrame createWizardFrame(QDialog& dialog) {
    WizardFrame frame;
    frame.heading = namedLabel(&dialog, "lVezerSzov");
    QFont bold = frame.heading->font();
    bold.setBold(true);
    frame.heading->setFont(bold);
    frame.hint = new QPlainTextEdit(&dialog);
    frame.hint->setObjectName("mListaMagyarazat");
    frame.hint->setReadOnly(true);
    frame.hint->setFixedHeight(56);
    frame.pages = new QStackedWidget(&dialog);
    frame.pages->setObjectName("Notebook1");
    return frame;
}

QVBoxLayout* layOutWizardFrame(QDialog& dialog, WizardFrame& frame, std::initializer_list<QWidget*> pages) {
    for (QWidget* page : pages) frame.pages->addWidget(page);
    // Made after the pages so that Tab reaches the buttons last.
    frame.back = namedButton(&dialog, "btnVissza");
    frame.next = namedButton(&dialog, "btnTovabb");
    frame.cancel = namedButton(&dialog, "btnMegsem");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(frame.back);
    buttons->addStretch();
    buttons->addWidget(frame.next);
    buttons->addWidget(frame.cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(frame.heading);
    layout->addWidget(frame.pages, 1);
    layout->addWidget(frame.hint);
    layout->addLayout(buttons);
    return layout;
}

QLabel* namedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QPushButton* namedButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

QString nextText() { return qtx(txtNext) + " >>"; }
QString previousText() { return "<< " + qtx(txtPrevious); }

} // namespace ctl
