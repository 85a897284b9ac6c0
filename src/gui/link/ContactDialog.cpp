/*
 * Shows how a contact attempt run by a Connection is going, with a moving square while it is busy.
 * establish stores the connection and opens the dialog; showEvent then resets the display and
 * starts the contact, passing the dialog along to receive the states. The button and reject()
 * share cancelClicked, which aborts a running contact before closing. The connection is not owned
 * and has to outlive its use here.
 */
#include "gui/link/ContactDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "core/link/Connection.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"
#include "gui/link/LinkDialogLines.h"

namespace ctl {
namespace {

constexpr int kDialogWidth = 410; // the square travels over left edges 160..240
constexpr int kSquareSize = 10;
// Centres the square in the dialog: (410 - 10) / 2 = 200, also the middle of its range.
constexpr int kSquareStartLeft = 200;

QColor colourOf(LineColour colour) { return colour == LineColour::Red ? QColor(Qt::red) : QColor(Qt::blue); }

} // namespace

ContactDialog::ContactDialog(QWidget* parent) : QDialog(parent) {
    const LinkDialogLines lines = setUpLinkDialog(*this, "frmKapcsFelv");
    line1_ = lines.first;
    line2_ = lines.second;
    detail_ = new QLabel(this);
    detail_->setObjectName("lDetail");
    detail_->setAlignment(Qt::AlignCenter);
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    detail_->hide();

    // An empty widget that reserves a row in the layout. The square itself stays out of the
    // layout, which would otherwise set its position; placeSquare takes the height from this row.
    squareTrack_ = new QWidget(this);
    squareTrack_->setFixedHeight(kSquareSize + 6);
    square_ = new QFrame(this);
    square_->setObjectName("sLineGomboc");
    square_->setFixedSize(kSquareSize, kSquareSize);
    square_->setAutoFillBackground(true);
    QPalette squarePalette = square_->palette();
    squarePalette.setColor(QPalette::Window, QColor(Qt::blue));
    square_->setPalette(squarePalette);

    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName("btnMegsem");
    cancelButton_->setMinimumWidth(90);
    cancelButton_->setDefault(true);
    connect(cancelButton_, &QPushButton::clicked, this, &ContactDialog::cancelClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    layout->addWidget(detail_);
    layout->addWidget(squareTrack_);
    layout->addStretch(); // a taller dialog (a long cause) keeps its lines together
    layout->addLayout(buttons);
    setFixedWidth(kDialogWidth);

    animationTimer_ = new QTimer(this);
    animationTimer_->setInterval(ContactAnimation::kIntervalMs);
    connect(animationTimer_, &QTimer::timeout, this, &ContactDialog::animationTick);
}

void ContactDialog::establish(Connection& connection) {
    // Must be set before open(), which leads to showEvent, where the contact is started. open()
    // returns at once and does not wait for the result.
    connection_ = &connection;
    open();
}

void ContactDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return; // restored from the task bar: nothing starts again
    // Activation: a fresh start every time the dialog opens.
    animation_ = ContactAnimation{};
    placeSquare(kSquareStartLeft);
    detail_->clear();
    detail_->hide();
    // Comes last because a state may be reported before startContact returns, and the reset above
    // would then wipe out its detail text.
    if (connection_) (void)connection_->startContact(*this); // a failure is shown by showContactState
}

void ContactDialog::hideEvent(QHideEvent* event) {
    setBusy(false);
    QDialog::hideEvent(event);
}

void ContactDialog::showContactState(const ContactDialogState& state) {
    setWindowTitle(QString::fromStdString(state.caption));
    line1_->setText(QString::fromStdString(state.line1));
    line2_->setText(QString::fromStdString(state.line2));
    for (QLabel* line : {line1_, line2_}) setTextColour(line, colourOf(state.colour));
    detail_->setText(QString::fromStdString(state.detail));
    // Hidden when empty, so that the label takes up no room in the layout.
    detail_->setVisible(!state.detail.empty());
    button_ = state.button;
    cancelButton_->setText(qtx(state.button == ContactDialogState::Button::Abort ? txtAbort : txtClose));
    square_->setVisible(state.busy);
    squareTrack_->setVisible(state.busy);
    setBusy(state.busy);
    // Fitted after the texts and visibility are set, since these decide how much room is needed.
    fitToTexts(*this, {kDialogWidth, 0});
    placeSquare(square_->x()); // its row may have moved
}

void ContactDialog::closeContactDialog() {
    setBusy(false);
    // Ends with the result Accepted, whereas cancelClicked ends with Rejected.
    QDialog::accept();
}

// Escape and the window's close button arrive here, so they abort a running contact just as the
// button does.
void ContactDialog::reject() { cancelClicked(); }

void ContactDialog::cancelClicked() {
    // "Abort" ends the polling (which closes the dialog); "Close" follows a failure,
    // after which nothing runs any more.
    if (button_ == ContactDialogState::Button::Abort && connection_ && connection_->contactRunning()) {
        connection_->abortContact();
    }
    // abortContact may already have closed the dialog, and a second reject would emit its finished
    // signal again. The call is qualified because a plain reject() would come straight back to
    // this method.
    if (isVisible()) {
        setBusy(false);
        QDialog::reject();
    }
}

void ContactDialog::setBusy(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
        // Starting a running timer begins its interval anew, so frequent busy reports would hold
        // the square back.
        if (!animationTimer_->isActive()) animationTimer_->start();
    } else {
        unsetCursor();
        animationTimer_->stop();
    }
}

void ContactDialog::animationTick() {
    // Without a value from next() the square stays where it is.
    if (const auto left = animation_.next()) placeSquare(*left);
}

void ContactDialog::placeSquare(int left) {
    // Track and square are both children of the dialog and share its coordinates. The track is 16
    // high: with its top at 60 the centre is 67, so the square starts at 62 and ends at 71, inside
    // the row.
    const int top = squareTrack_->geometry().center().y() - kSquareSize / 2;
    square_->move(left, top);
    square_->raise();
}

} // namespace ctl
