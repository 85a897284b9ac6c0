/*
 * Gives a failed transfer a short notice of where its line log was written, plus a button that
 * stores a copy elsewhere. The widget starts hidden, offerAfterFailure fills and shows it, and
 * withdraw hides it again. The log is borrowed through a plain pointer, so it has to outlive its
 * use here.
 */
#include "gui/transfer/LineLogOffer.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/common/MessageTexts.h"
#include "core/trace/SessionLineLog.h"

namespace ctl {
namespace {

QString mtx(MessageText id, std::initializer_list<std::string_view> args = {}) {
    return QString::fromStdString(Tx(id, args));
}

} // namespace

LineLogOffer::LineLogOffer(QWidget* parent) : QWidget(parent) {
    setObjectName("LineLogOffer");
    savedIn_ = new QLabel(this);
    savedIn_->setObjectName("lLineLogSavedIn");
    savedIn_->setWordWrap(true);
    savedIn_->setAlignment(Qt::AlignCenter);
    savedIn_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    save_ = new QPushButton(this);
    save_->setObjectName("btnSaveLineLog");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(savedIn_);
    layout->addWidget(save_, 0, Qt::AlignCenter);
    connect(save_, &QPushButton::clicked, this, &LineLogOffer::saveAs);
    hide();
}

void LineLogOffer::offerAfterFailure() {
    if (!log_ || !log_->recording()) {
        withdraw();
        return;
    }
    // Three results are possible: an error, whose message is shown; a path, shown as the place of
    // the log; or success without a path.
    const auto saved = log_->saveAfterFailure();
    if (!saved)
        savedIn_->setText(QString::fromStdString(saved.error().message));
    else if (*saved)
        savedIn_->setText(mtx(msgLineLogSavedIn, {**saved}));
    else
        savedIn_->clear(); // Off: nothing written by itself, the button saves it
    // With no text the label takes no room and the button stands alone.
    savedIn_->setVisible(!savedIn_->text().isEmpty());
    save_->setText(mtx(msgSaveLineLog));
    show();
}

void LineLogOffer::withdraw() { hide(); }

void LineLogOffer::saveAs() {
    if (!log_) return;
    const QString path = QFileDialog::getSaveFileName(this, mtx(msgLineLogCaption), QString(), mtx(msgLineLogFileFilter));
    // An empty path means the file dialog was cancelled, so the label keeps its text.
    if (path.isEmpty()) return;
    if (auto saved = log_->saveTo(path.toStdString()); !saved) {
        QMessageBox::warning(this, mtx(msgLineLogCaption), QString::fromStdString(saved.error().message));
        return;
    }
    savedIn_->setText(mtx(msgLineLogSavedIn, {path.toStdString()}));
}

} // namespace ctl
