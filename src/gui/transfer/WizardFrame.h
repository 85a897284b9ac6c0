// The frame both copy wizards share: the bold heading line, the page stack, the hint box
// under it and the Back / Next / Cancel row, with the object names their captions and
// tests look up, plus the small widget helpers both build their pages with.
#pragma once

#include <QString>
#include <initializer_list>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace ctl {

struct WizardFrame {
    QLabel* heading = nullptr;        // "lVezerSzov", bold
    QPlainTextEdit* hint = nullptr;   // "mListaMagyarazat", read-only
    QStackedWidget* pages = nullptr;  // "Notebook1"
    QPushButton* back = nullptr;      // "btnVissza"
    QPushButton* next = nullptr;      // "btnTovabb"
    QPushButton* cancel = nullptr;    // "btnMegsem"
    // Set before layOutWizardFrame: a button of the wizard's own, placed before Next.
    QPushButton* extra = nullptr;
};

// Names the dialog and makes it an application-modal tool window.
void setUpWizardDialog(QDialog& dialog, const char* objectName);
// Creates the heading, the hint box and the page stack as children of `dialog`.
WizardFrame createWizardFrame(QDialog& dialog);
// Adds `pages` in page order, creates the buttons and lays the frame out in `dialog`.
QVBoxLayout* layOutWizardFrame(QDialog& dialog, WizardFrame& frame, std::initializer_list<QWidget*> pages);

QLabel* namedLabel(QWidget* parent, const char* name);
QPushButton* namedButton(QWidget* parent, const char* name);

QString nextText();     // "Next >>"
QString previousText(); // "<< Previous"

} // namespace ctl
