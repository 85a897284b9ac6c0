/*
 * Shows the brand and the supported devices with their functions in a modal, read-only box. The
 * constructor only creates and arranges the widgets; showEvent fills in all texts, so every
 * opening uses the current language and the size is fitted to it. deviceInformationLines builds
 * the content without touching the dialog.
 */
#include "gui/app/Info.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/link/DeviceTypes.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"

namespace ctl {
namespace {

constexpr QSize kDesignSize(340, 280);

// One supported device: " - " and its name, then one indented line per function.
void addDevice(QStringList& lines, std::int32_t deviceType, std::initializer_list<MainText> functions) {
    lines << QStringLiteral(" - ") + QString::fromStdString(OperationTypeName(deviceType));
    for (MainText f : functions) lines << QStringLiteral("       (") + qtx(f) + QLatin1Char(')');
    // The blank line ends the block and sets it apart from the next device; the last block has one
    // too.
    lines << QString();
}

} // namespace

QStringList deviceInformationLines() {
    QStringList lines;
    // The length is passed along, so the conversion does not depend on a terminating zero.
    lines << QString::fromUtf8(distributor(kBuildDistributorRow).brand.data(),
                               static_cast<qsizetype>(distributor(kBuildDistributorRow).brand.size()));
    lines << QString();
    addDevice(lines, kEventEditorDeviceType, {txtSoftwareUpdate, txtAllData});
    addDevice(lines, kSecondInfoDeviceType, {txtSoftwareUpdate});
    return lines;
}

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent) {
    setObjectName("frmInfo");
    setModal(true);
    lFocim = new QLabel(this);
    lFocim->setObjectName("lFocim");
    mInfo = new QPlainTextEdit(this);
    mInfo->setObjectName("mInfo");
    mInfo->setReadOnly(true);
    mInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnMegsem = new QPushButton(this);
    btnMegsem->setObjectName("btnMegsem");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnMegsem);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lFocim);
    layout->addWidget(mInfo);
    layout->addLayout(buttons);
    setFixedSize(kDesignSize);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInfo::showEvent(QShowEvent* event) {
    btnMegsem->setText(qtx(txtCancel));
    setWindowTitle(blankBefore(qtx(txtInfo)));
    lFocim->setText(qtx(txtCompatibleDevices));
    // The same dialog can be shown more than once; without this the lines would pile up below the
    // old ones.
    mInfo->clear();
    // Each line appended on its own, so the box holds exactly these lines.
    for (const QString& line : deviceInformationLines()) mInfo->appendPlainText(line);
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

} // namespace ctl
