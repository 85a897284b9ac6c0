#include "gui/app/DeviceInfoDialog.h"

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
    lines << QString();
}

} // namespace

QStringList deviceInformationLines() {
    QStringList lines;
    lines << QString::fromUtf8(distributor(kBuildDistributorRow).brand.data(),
                               static_cast<qsizetype>(distributor(kBuildDistributorRow).brand.size()));
    lines << QString();
    addDevice(lines, kEventEditorDeviceType, {txtSoftwareUpdate, txtAllData});
    addDevice(lines, kSecondInfoDeviceType, {txtSoftwareUpdate});
    return lines;
}

DeviceInfoDialog::DeviceInfoDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmInfo");
    setModal(true);
    titleLabel_ = new QLabel(this);
    titleLabel_->setObjectName("lFocim");
    infoBox_ = new QPlainTextEdit(this);
    infoBox_->setObjectName("mInfo");
    infoBox_->setReadOnly(true);
    infoBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName("btnMegsem");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel_);
    layout->addWidget(infoBox_);
    layout->addLayout(buttons);
    setFixedSize(kDesignSize);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void DeviceInfoDialog::showEvent(QShowEvent* event) {
    cancelButton_->setText(qtx(txtCancel));
    setWindowTitle(blankBefore(qtx(txtInfo)));
    titleLabel_->setText(qtx(txtCompatibleDevices));
    infoBox_->clear();
    // Each line appended on its own, so the box holds exactly these lines.
    for (const QString& line : deviceInformationLines()) infoBox_->appendPlainText(line);
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

} // namespace ctl
