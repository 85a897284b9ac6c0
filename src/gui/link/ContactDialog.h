// The contact dialog: shown modally while the contact with a controller is sought. It
// shows the connection's polling state (two centred lines, blue while working, red on
// failure with the cause below them), the moving square and the hourglass, and offers
// "Abort" (or "Close" after a failure). It closes itself when the contact is made.
#pragma once

#include <QDialog>

#include "core/link/Contact.h"
#include "core/link/LinkViews.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace ctl {

class Connection;

class ContactDialog final : public QDialog, public ContactView {
    Q_OBJECT
public:
    explicit ContactDialog(QWidget* parent = nullptr);

    // Opens the dialog (application-modal, without blocking); its activation starts
    // the contact on `connection`.
    void establish(Connection& connection);

    // ContactView
    void showContactState(const ContactDialogState& state) override;
    void closeContactDialog() override;

    // The close box and Escape act as the button does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void cancelClicked();
    void animationTick();
    void setBusy(bool busy);
    void placeSquare(int left);

    Connection* connection_ = nullptr;
    ContactDialogState::Button button_ = ContactDialogState::Button::Abort;
    ContactAnimation animation_;

    QLabel* line1_;
    QLabel* line2_;
    QLabel* detail_; // the cause of a failure, for a technician
    QWidget* squareTrack_; // keeps the row of the moving square free in the layout
    QFrame* square_;
    QPushButton* cancelButton_;
    QTimer* animationTimer_;
};

} // namespace ctl
