#include "gui/app/AboutDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/link/DeviceTypes.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"
#include "gui/app/Version.h"

namespace ctl {
namespace {

constexpr QSize kDesignSize(340, 210);

QString fromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNevjegy");
    setModal(true);
    nameCaption_ = makeLabel(this, "lSzoftverNev");
    versionCaption_ = makeLabel(this, "lSzoftverVerzio");
    distributorCaption_ = makeLabel(this, "lForgalmazo");
    webCaption_ = makeLabel(this, "lWebcim");
    emailCaption_ = makeLabel(this, "lEmailcim");
    nameValue_ = makeLabel(this, "lSzoftverNevAdat");
    versionValue_ = makeLabel(this, "lSzoftverVerzioAdat");
    distributorValue_ = makeLabel(this, "lForgalmazoAdat");
    webValue_ = makeLabel(this, "lWebcimAdat");
    emailValue_ = makeLabel(this, "lEmailcimAdat");
    QFont bold = nameValue_->font();
    bold.setBold(true);
    for (auto* value : {nameValue_, versionValue_, distributorValue_, webValue_, emailValue_})
        value->setFont(bold);

    notice_ = new QPlainTextEdit(this);
    notice_->setObjectName("mFelhivas");
    notice_->setReadOnly(true);
    notice_->setFixedHeight(48);

    auto* grid = new QGridLayout;
    const std::array<std::pair<QLabel*, QLabel*>, 5> rows = {{{nameCaption_, nameValue_},
                                                               {versionCaption_, versionValue_},
                                                               {distributorCaption_, distributorValue_},
                                                               {webCaption_, webValue_},
                                                               {emailCaption_, emailValue_}}};
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        grid->addWidget(rows[static_cast<std::size_t>(r)].first, r, 0);
        grid->addWidget(rows[static_cast<std::size_t>(r)].second, r, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(notice_);
    setFixedSize(kDesignSize);
}

void AboutDialog::showEvent(QShowEvent* event) {
    notice_->clear();
    notice_->appendPlainText(qtx(txtVisitHomepage));
    setWindowTitle(blankBefore(qtx(txtAbout)));
    nameCaption_->setText(withColon(txtSoftware));
    versionCaption_->setText(withColon(txtVersion));
    distributorCaption_->setText(withColon(txtDistributor));
    webCaption_->setText(withColon(txtWeb));
    emailCaption_->setText(withColon(txtEmail));
    const Distributor& d = distributor(kBuildDistributorRow);
    nameValue_->setText(qtx(txtController));
    versionValue_->setText(QString::fromStdString(versionText()));
    distributorValue_->setText(fromView(d.brand));
    webValue_->setText(fromView(d.web));
    emailValue_->setText(fromView(d.email));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
    // Labels pass their clicks on, so this catches the whole background.
    if (event->button() == Qt::LeftButton) accept();
    QDialog::mousePressEvent(event);
}

} // namespace ctl
