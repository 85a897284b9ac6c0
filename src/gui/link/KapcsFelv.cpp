/*
 * Shows the progress of a contact attempt and lets the user abort it. Opening the dialog triggers
 * showEvent, which resets the display and starts the contact on the stored connection with the
 * dialog as its view. The connection then reports through showContactState, which sets the texts,
 * the button's role and the busy state, or ends the dialog through closeContactDialog. A timer
 * moves the square while the state is busy.
 */
#include "gui/link/KapcsFelv.h"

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
// Centres the square in the dialog: (410 - 10) / 2 = 200.
constexpr int kSquareStartLeft = 200;

QColor colourOf(LineColour colour) { return colour == LineColour::Red ? QColor(Qt::red) : QColor(Qt::blue); }

} // namespace

TfrmKapcsFelv::TfrmKapcsFelv(QWidget* parent) : QDialog(parent) {
    const LinkDialogLines lines = setUpLinkDialog(*this, "frmKapcsFelv");
    lSzov1 = lines.first;
    lSzov2 = lines.second;
    lDetail = new QLabel(this);
    lDetail->setObjectName("lDetail");
    lDetail->setAlignment(Qt::AlignCenter);
    lDetail->setWordWrap(true);
    lDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lDetail->hide();

    squareTrack_ = new QWidget(this);
    squareTrack_->setFixedHeight(kSquareSize + 6);
    // A child of the dialog that is left out of the layout, so that placeSquare can move it
    // freely; squareTrack_ holds its row instead.
    sLineGomboc = new QFrame(this);
    sLineGomboc->setObjectName("sLineGomboc");
    sLineGomboc->setFixedSize(kSquareSize, kSquareSize);
    // Without this the frame would not paint the palette colour set below.
    sLineGomboc->setAutoFillBackground(true);
    QPalette squarePalette = sLineGomboc->palette();
    squarePalette.setColor(QPalette::Window, QColor(Qt::blue));
    sLineGomboc->setPalette(squarePalette);

    btnMegsem = new QPushButton(this);
    btnMegsem->setObjectName("btnMegsem");
    btnMegsem->setMinimumWidth(90);
    btnMegsem->setDefault(true);
    connect(btnMegsem, &QPushButton::clicked, this, &TfrmKapcsFelv::btnMegsemClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnMegsem);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(lSzov1);
    layout->addWidget(lSzov2);
    layout->addWidget(lDetail);
    layout->addWidget(squareTrack_);
    layout->addStretch(); // a taller dialog (a long cause) keeps its lines together
    layout->addLayout(buttons);
    setFixedWidth(kDialogWidth);

    tLineMozgatas = new QTimer(this);
    tLineMozgatas->setInterval(ContactAnimation::kIntervalMs);
    connect(tLineMozgatas, &QTimer::timeout, this, &TfrmKapcsFelv::tLineMozgatasTimer);
}

void TfrmKapcsFelv::establish(Connection& connection) {
    // Must be set before open(), because showing the dialog runs showEvent, which uses it. Only
    // the address is kept, so the connection has to outlive its use here.
    connection_ = &connection;
    open();
}

void TfrmKapcsFelv::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return; // restored from the task bar: nothing starts again
    // Activation: a fresh start every time the dialog opens.
    animation_ = ContactAnimation{};
    placeSquare(kSquareStartLeft);
    lDetail->clear();
    lDetail->hide();
    // Comes last, so that the resets above cannot wipe out a state reported during this call.
    if (connection_) (void)connection_->startContact(*this); // a failure is shown by showContactState
}

void TfrmKapcsFelv::hideEvent(QHideEvent* event) {
    setBusy(false);
    QDialog::hideEvent(event);
}

void TfrmKapcsFelv::showContactState(const ContactDialogState& state) {
    setWindowTitle(QString::fromStdString(state.caption));
    lSzov1->setText(QString::fromStdString(state.line1));
    lSzov2->setText(QString::fromStdString(state.line2));
    for (QLabel* line : {lSzov1, lSzov2}) setTextColour(line, colourOf(state.colour));
    lDetail->setText(QString::fromStdString(state.detail));
    lDetail->setVisible(!state.detail.empty());
    // Remembered for btnMegsemClick, which decides by it whether there is a contact to abort.
    button_ = state.button;
    btnMegsem->setText(qtx(state.button == ContactDialogState::Button::Abort ? txtAbort : txtClose));
    sLineGomboc->setVisible(state.busy);
    squareTrack_->setVisible(state.busy);
    setBusy(state.busy);
    // Runs after the texts and visibility are set, as both affect the size needed. The square
    // follows last, because it takes its height from the track's position.
    fitToTexts(*this, {kDialogWidth, 0});
    placeSquare(sLineGomboc->x()); // its row may have moved
}

void TfrmKapcsFelv::closeContactDialog() {
    setBusy(false);
    QDialog::accept();
}

// Replaces the default reject, so that Escape and the close box also abort a running contact.
void TfrmKapcsFelv::reject() { btnMegsemClick(); }

void TfrmKapcsFelv::btnMegsemClick() {
    // "Abort" ends the polling (which closes the dialog); "Close" follows a failure,
    // after which nothing runs any more.
    if (button_ == ContactDialogState::Button::Abort && connection_ && connection_->contactRunning()) {
        connection_->abortContact();
    }
    // Aborting may already have closed the dialog, and then nothing is left to do. The call below
    // names QDialog explicitly, because a plain reject() would come back to this method without
    // end.
    if (isVisible()) {
        setBusy(false);
        QDialog::reject();
    }
}

void TfrmKapcsFelv::setBusy(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
        // Starting an active QTimer restarts its interval, so frequent busy reports would keep
        // putting off the next move.
        if (!tLineMozgatas->isActive()) tLineMozgatas->start();
    } else {
        unsetCursor();
        tLineMozgatas->stop();
    }
}

void TfrmKapcsFelv::tLineMozgatasTimer() {
    // When next() yields no position, the square stays where it is.
    if (const auto left = animation_.next()) placeSquare(*left);
}

void TfrmKapcsFelv::placeSquare(int left) {
    // Centres the square on the track in dialog coordinates. A 16 pixel track at y 100 has its
    // centre at 107, which puts the square's top at 102.
    const int top = squareTrack_->geometry().center().y() - kSquareSize / 2;
    sLineGomboc->move(left, top);
    sLineGomboc->raise();
}

} // namespace ctl
