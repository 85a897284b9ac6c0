/*
 * The widgets are built once in the constructor with no words in them; showEvent fills in the
 * texts each time the dialog appears. A change of language between two showings therefore needs no
 * rebuild. The captions come from the text table, the values from the version and from one row of
 * the distributor table, and the size is fitted last.
 */
#include "gui/app/Nevjegy.h"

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

// Both the fixed size set at construction and the starting size that every showing passes to
// fitToTexts.
constexpr QSize kDesignSize(340, 210);

// A string_view need not end in a zero byte, so the length is passed along with the pointer.
QString fromView(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The label belongs to `parent`, which deletes it; callers keep a plain pointer.
QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TfrmNevjegy::TfrmNevjegy(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNevjegy");
    setModal(true);
    lSzoftverNev = makeLabel(this, "lSzoftverNev");
    lSzoftverVerzio = makeLabel(this, "lSzoftverVerzio");
    lForgalmazo = makeLabel(this, "lForgalmazo");
    lWebcim = makeLabel(this, "lWebcim");
    lEmailcim = makeLabel(this, "lEmailcim");
    lSzoftverNevAdat = makeLabel(this, "lSzoftverNevAdat");
    lSzoftverVerzioAdat = makeLabel(this, "lSzoftverVerzioAdat");
    lForgalmazoAdat = makeLabel(this, "lForgalmazoAdat");
    lWebcimAdat = makeLabel(this, "lWebcimAdat");
    lEmailcimAdat = makeLabel(this, "lEmailcimAdat");
    // Starts from the label's own font, so family and size stay and only the weight changes.
    QFont bold = lSzoftverNevAdat->font();
    bold.setBold(true);
    for (auto* value : {lSzoftverNevAdat, lSzoftverVerzioAdat, lForgalmazoAdat, lWebcimAdat, lEmailcimAdat})
        value->setFont(bold);

    mFelhivas = new QPlainTextEdit(this);
    mFelhivas->setObjectName("mFelhivas");
    mFelhivas->setReadOnly(true);
    mFelhivas->setFixedHeight(48);

    auto* grid = new QGridLayout;
    // The position of a pair is its grid row: the version pair is entry 1 and lands in row 1,
    // caption in column 0, value in column 1.
    const std::array<std::pair<QLabel*, QLabel*>, 5> rows = {{{lSzoftverNev, lSzoftverNevAdat},
                                                               {lSzoftverVerzio, lSzoftverVerzioAdat},
                                                               {lForgalmazo, lForgalmazoAdat},
                                                               {lWebcim, lWebcimAdat},
                                                               {lEmailcim, lEmailcimAdat}}};
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        grid->addWidget(rows[static_cast<std::size_t>(r)].first, r, 0);
        grid->addWidget(rows[static_cast<std::size_t>(r)].second, r, 1);
    }
    // Spare width goes to the value column, which keeps the captions tight on the left.
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(12);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(mFelhivas);
    setFixedSize(kDesignSize);
}

void TfrmNevjegy::showEvent(QShowEvent* event) {
    // appendPlainText adds a paragraph, so without the clear a second showing would hold the
    // sentence twice.
    mFelhivas->clear();
    mFelhivas->appendPlainText(qtx(txtVisitHomepage));
    setWindowTitle(blankBefore(qtx(txtAbout)));
    lSzoftverNev->setText(withColon(txtSoftware));
    lSzoftverVerzio->setText(withColon(txtVersion));
    lForgalmazo->setText(withColon(txtDistributor));
    lWebcim->setText(withColon(txtWeb));
    lEmailcim->setText(withColon(txtEmail));
    const Distributor& d = distributor(kBuildDistributorRow);
    lSzoftverNevAdat->setText(qtx(txtController));
    lSzoftverVerzioAdat->setText(QString::fromStdString(versionText()));
    lForgalmazoAdat->setText(fromView(d.brand));
    lWebcimAdat->setText(fromView(d.web));
    lEmailcimAdat->setText(fromView(d.email));
    // Comes after the last setText, so that the new texts can count towards the size, and before
    // the base handler.
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

void TfrmNevjegy::mousePressEvent(QMouseEvent* event) {
    // Labels pass their clicks on, so this catches the whole background.
    if (event->button() == Qt::LeftButton) accept();
    // accept() hides the dialog and ends exec() but does not delete the object, so the base
    // handler can still run.
    QDialog::mousePressEvent(event);
}

} // namespace ctl
