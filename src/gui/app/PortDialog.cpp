/*
 * Lets the user pick a line and a baud rate, starting from the current values. ask() brings both
 * lists to those values, runs the dialog modally and turns the final selection into an answer. The
 * port list is adjusted at each call, since its third entry depends on the line in use, while
 * captions are renewed at each showing. Nothing is stored or applied here; that is left to the
 * caller.
 */
#include "gui/app/PortDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/Settings.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"

namespace ctl {
namespace {

const QStringList kPorts = {"COM1", "COM2"};
const QStringList kBaudRates = {"9600", "19200", "38400", "57600"};
constexpr QSize kDesignSize(280, 140);

// The list entry shown for the configured rate: 57600 for any rate the list does not hold.
int baudIndexFor(std::int32_t rate) {
    // Compares whole texts: 19200 gives index 1, while 115200 gives -1 and so falls back to index
    // 3, the entry 57600.
    const int i = kBaudRates.indexOf(QString::number(rate));
    return i >= 0 ? i : kBaudRates.indexOf("57600");
}

} // namespace

PortDialog::PortDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmKommunikacio");
    setModal(true);
    portCaption_ = new QLabel(this);
    portCaption_->setObjectName("lPort");
    baudRateCaption_ = new QLabel(this);
    baudRateCaption_->setObjectName("lBaudRate");
    portList_ = new QComboBox(this);
    portList_->setObjectName("cbPort");
    portList_->addItems(kPorts);
    portList_->setSizeAdjustPolicy(QComboBox::AdjustToContents); // a long line name shows whole
    baudRateList_ = new QComboBox(this);
    baudRateList_->setObjectName("cbBaudRate");
    baudRateList_->addItems(kBaudRates);
    okButton_ = new QPushButton(this);
    okButton_->setObjectName("btnOk");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName("btnMegsem");

    auto* grid = new QGridLayout;
    grid->addWidget(portCaption_, 0, 0);
    grid->addWidget(portList_, 0, 1);
    grid->addWidget(baudRateCaption_, 1, 0);
    grid->addWidget(baudRateList_, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(kDesignSize);

    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void PortDialog::showEvent(QShowEvent* event) {
    setWindowTitle(qtx(txtCommSetup));
    portCaption_->setText(qtx(txtPort));
    baudRateCaption_->setText(qtx(txtSpeed));
    okButton_->setText(qtx(txtOk));
    cancelButton_->setText(qtx(txtCancel));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

// COM2 only for exactly "COM2", a line named directly as a third entry of its own, and
// COM1 for any other name.
void PortDialog::showPort(const std::string& lineInUse) {
    while (portList_->count() > kPorts.size()) portList_->removeItem(portList_->count() - 1);
    // By now the loop has removed an entry added by an earlier call, so the list holds just COM1
    // and COM2, and a line named directly lands at index 2.
    if (namesLineDirectly(lineInUse)) {
        portList_->addItem(QString::fromStdString(lineInUse));
        portList_->setCurrentIndex(portList_->count() - 1);
    } else {
        portList_->setCurrentIndex(lineInUse == "COM2" ? 1 : 0);
    }
    portList_->setMinimumWidth(portList_->sizeHint().width()); // the whole name, never cut
}

// Closing with "OK" returns what the lists show, which can differ from `current` even if the user
// touched nothing: a rate of 115200 is shown, and handed back, as 57600.
std::optional<PortDialogAnswer> PortDialog::ask(const PortSettings& current) {
    showPort(current.comPortName);
    baudRateList_->setCurrentIndex(baudIndexFor(current.baudRate));
    // Taken after showPort() has made its selection and before the user can act, as the reference
    // for portChanged.
    const int shownPort = portList_->currentIndex();
    if (exec() != QDialog::Accepted) return std::nullopt;
    // portChanged compares list positions, not names. With COM1 shown and COM2 chosen, 1 != 0
    // gives true; choosing another entry and then going back gives false. A new baud rate alone
    // leaves it false.
    return PortDialogAnswer{{portList_->currentText().toStdString(), baudRateList_->currentText().toInt()},
                            portList_->currentIndex() != shownPort};
}

} // namespace ctl
