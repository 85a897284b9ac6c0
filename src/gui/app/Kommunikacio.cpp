/*
 * Asks for the port and baud rate in a modal dialog and hands the choice back without storing or
 * applying it. ask is the entry point: it sets both lists from the current values, remembers which
 * port entry is shown, runs the dialog and compares after "OK". The texts are set in showEvent,
 * while exec opens the window, so the final size already takes in the port entry added before.
 */
#include "gui/app/Kommunikacio.h"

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

// The order matters: showPort selects these entries by index and treats whatever lies beyond them
// as the extra line.
const QStringList kPorts = {"COM1", "COM2"};
const QStringList kBaudRates = {"9600", "19200", "38400", "57600"};
constexpr QSize kDesignSize(280, 140);

// The list entry shown for the configured rate: 57600 for any rate the list does not hold.
int baudIndexFor(std::int32_t rate) {
    // 19200 gives index 1. 115200 is not in the list and gives the index of 57600, so "OK" alone
    // then returns 57600.
    const int i = kBaudRates.indexOf(QString::number(rate));
    return i >= 0 ? i : kBaudRates.indexOf("57600");
}

} // namespace

TfrmKommunikacio::TfrmKommunikacio(QWidget* parent) : QDialog(parent) {
    setObjectName("frmKommunikacio");
    setModal(true);
    lPort = new QLabel(this);
    lPort->setObjectName("lPort");
    lBaudRate = new QLabel(this);
    lBaudRate->setObjectName("lBaudRate");
    cbPort = new QComboBox(this);
    cbPort->setObjectName("cbPort");
    cbPort->addItems(kPorts);
    cbPort->setSizeAdjustPolicy(QComboBox::AdjustToContents); // a long line name shows whole
    cbBaudRate = new QComboBox(this);
    cbBaudRate->setObjectName("cbBaudRate");
    cbBaudRate->addItems(kBaudRates);
    btnOk = new QPushButton(this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnMegsem = new QPushButton(this);
    btnMegsem->setObjectName("btnMegsem");

    auto* grid = new QGridLayout;
    grid->addWidget(lPort, 0, 0);
    grid->addWidget(cbPort, 0, 1);
    grid->addWidget(lBaudRate, 1, 0);
    grid->addWidget(cbBaudRate, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnMegsem);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(kDesignSize);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmKommunikacio::showEvent(QShowEvent* event) {
    setWindowTitle(qtx(txtCommSetup));
    lPort->setText(qtx(txtPort));
    lBaudRate->setText(qtx(txtSpeed));
    btnOk->setText(qtx(txtOk));
    btnMegsem->setText(qtx(txtCancel));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

// COM2 only for exactly "COM2", a line named directly as a third entry of its own, and
// COM1 for any other name.
void TfrmKommunikacio::showPort(const std::string& lineInUse) {
    while (cbPort->count() > kPorts.size()) cbPort->removeItem(cbPort->count() - 1);
    // Only the fixed entries are left at this point, so the extra line lands at index 2 and
    // repeated calls do not collect old names.
    if (namesLineDirectly(lineInUse)) {
        cbPort->addItem(QString::fromStdString(lineInUse));
        cbPort->setCurrentIndex(cbPort->count() - 1);
    } else {
        cbPort->setCurrentIndex(lineInUse == "COM2" ? 1 : 0);
    }
    cbPort->setMinimumWidth(cbPort->sizeHint().width()); // the whole name, never cut
}

std::optional<PortDialogAnswer> TfrmKommunikacio::ask(const PortSettings& current) {
    showPort(current.comPortName);
    cbBaudRate->setCurrentIndex(baudIndexFor(current.baudRate));
    // Taken after showPort and before exec, as the reference for portChanged. A name shown as COM1
    // for want of a better entry comes back as "COM1" with portChanged false, so only the flag
    // tells whether the user picked another port.
    const int shownPort = cbPort->currentIndex();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return PortDialogAnswer{{cbPort->currentText().toStdString(), cbBaudRate->currentText().toInt()},
                            cbPort->currentIndex() != shownPort};
}

} // namespace ctl
