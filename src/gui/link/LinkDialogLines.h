// What the two dialogs of the link (the contact dialog and the disconnect question)
// share: an application-modal dialog with only a title and a close box, and two bold,
// centred text lines "lSzov1" and "lSzov2" that wrap where a language needs it.
#pragma once

class QDialog;
class QLabel;

namespace ctl {

struct LinkDialogLines {
    QLabel* first;
    QLabel* second;
};

// Names and sets up `dialog` and creates its two lines (the caller lays them out).
LinkDialogLines setUpLinkDialog(QDialog& dialog, const char* objectName);

} // namespace ctl
