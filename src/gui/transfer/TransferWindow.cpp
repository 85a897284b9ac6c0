/*
 * Shows a running copy in a small dialog and hands a cancel request back through a stored
 * callback. The texts of a transfer open the window if it is not yet visible; progress states then
 * arrive, and each is remembered but painted only when the throttle admits it. Closing paints the
 * remembered state, so the figures end on the last one received. Whether a cancel request counts
 * is read from the Cancel button itself: it must be visible and enabled, and a callback must be
 * set.
 */
#include "gui/transfer/TransferWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/copy/TransferProgress.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"
#include "gui/link/LinkDialogLines.h"

namespace ctl {
namespace {

// The size the window starts with, handed to fitToTexts again whenever the lines or the reason for
// no Cancel change.
constexpr int kWidth = 414;
constexpr int kHeight = 162;

QLabel* namedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TransferWindow::TransferWindow(const Scheduler& clock, QWidget* parent) : QDialog(parent), throttle_(clock) {
    const LinkDialogLines lines = setUpLinkDialog(*this, "frmTransferWindow");
    line1_ = lines.first;
    line2_ = lines.second;
    line1_->setObjectName("lElsoSor");
    line2_->setObjectName("lMasodikSor");
    dataCaption_ = namedLabel(this, "lAdat");
    progress_ = namedLabel(this, "lHarmadikSor");
    estimateCaption_ = namedLabel(this, "lBecsultIdo");
    remainingTime_ = namedLabel(this, "lBecsHatrIdo");
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName("btnMegsem");
    cancelButton_->setMinimumWidth(90);
    connect(cancelButton_, &QPushButton::clicked, this, &TransferWindow::cancelPressed);
    noCancel_ = namedLabel(this, "lNoCancel");
    noCancel_->setAlignment(Qt::AlignCenter);
    noCancel_->setWordWrap(true);
    noCancel_->hide();

    auto* figures = new QGridLayout;
    figures->addWidget(dataCaption_, 0, 0, Qt::AlignRight);
    figures->addWidget(progress_, 0, 1);
    figures->addWidget(estimateCaption_, 1, 0, Qt::AlignRight);
    figures->addWidget(remainingTime_, 1, 1);
    figures->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    layout->addLayout(figures);
    // Takes up the spare height, so the button row stays at the bottom whether or not the reason
    // above it is shown.
    layout->addStretch();
    layout->addWidget(noCancel_);
    layout->addLayout(buttons);
    setFixedSize(kWidth, kHeight);
}

void TransferWindow::openTransfer(std::function<void()> onCancel) {
    onCancel_ = std::move(onCancel);
    prepare();
    open();
}

// Clears what an earlier transfer left behind, as the same window serves again: a Cancel button
// disabled by a press, the reason text and the old figures.
void TransferWindow::prepare() {
    throttle_.reset();
    dataCaption_->setText(qtx(txtDataColon));
    estimateCaption_->setText(qtx(txtEstimatedTime));
    cancelButton_->setText(qtx(txtCancel));
    cancelButton_->setEnabled(true);
    noCancel_->clear();
    noCancel_->hide();
    progress_->clear();
    remainingTime_->setText(QString::fromStdString(remainingTimeText({})));
}

void TransferWindow::showTransferTexts(const std::string& title, const std::string& line1, const std::string& line2) {
    if (!isVisible()) {
        prepare();
        open();
    }
    // Needed here as well as in prepare(), which is skipped when the window is already open and a
    // further transfer merely changes its texts.
    throttle_.reset();
    setWindowTitle(QString::fromStdString(title));
    line1_->setText(QString::fromStdString(line1));
    line2_->setText(QString::fromStdString(line2));
    fitToTexts(*this, QSize(kWidth, kHeight));
}

void TransferWindow::showTransferProgress(const TransferProgressState& progress) {
    // Stored before the throttle is asked, so a state it holds back is still there for
    // closeTransferWindow() to paint.
    last_ = progress;
    if (throttle_.admit(progress)) paint(progress);
}

void TransferWindow::paint(const TransferProgressState& progress) {
    ++repaints_;
    progress_->setText(QString::fromStdString(progressText(progress)));
    remainingTime_->setText(QString::fromStdString(remainingTimeText(progress)));
}

void TransferWindow::setCancelVisible(bool visible) {
    cancelButton_->setVisible(visible);
    cancelButton_->setEnabled(true);
}

void TransferWindow::explainNoCancel(const std::string& reason) {
    noCancel_->setText(QString::fromStdString(reason));
    noCancel_->setVisible(!reason.empty());
    fitToTexts(*this, QSize(kWidth, kHeight));
}

// Once: a copy ends with the byte being handed over, which may take a moment.
void TransferWindow::cancelPressed() {
    if (!cancelButton_->isVisible() || !cancelButton_->isEnabled() || !onCancel_) return;
    // Disabled before the callback runs, so a second press or Escape, even from within the
    // callback, stops at the check above. prepare(), setCancelVisible() and showRetrying() enable
    // it again.
    cancelButton_->setEnabled(false);
    onCancel_();
}

void TransferWindow::setBusy(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

void TransferWindow::closeTransferWindow() {
    if (isVisible()) paint(last_); // the last state, whatever the throttle held back
    unsetCursor();
    // Closes through accept() because reject() is overridden here to mean Cancel and would leave
    // the window open.
    if (isVisible()) QDialog::accept();
}

// Cancel is offered while the controller is contacted again, whatever the transfer.
void TransferWindow::showRetrying(const std::string& text) {
    line2_->setText(QString::fromStdString(text));
    noCancel_->hide();
    cancelButton_->setVisible(true);
    cancelButton_->setEnabled(true);
    fitToTexts(*this, QSize(kWidth, kHeight));
}

// QDialog sends both Escape and the close box here. The base version is not called, so the window
// stays up until closeTransferWindow() ends it.
void TransferWindow::reject() { cancelPressed(); }

} // namespace ctl
