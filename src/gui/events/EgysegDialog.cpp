/*
 * Edits the unit record of the show in place. activate() copies the record into the controls, and
 * each control writes its part back through its own signal. The role lists depend on both the
 * channel count and the channel names, so a change to either one ends in fillRoleLists(). The
 * count and the names are stored only when their field is left, and commitPendingEdits() collects
 * what is still open.
 */
#include "gui/events/EgysegDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/app/UiText.h"

namespace ctl {
namespace {

struct RoleControl {
    UnitRole role;
    const char* objectName;
    const char* label;
};
// The position is used twice, as the index into roleLists_ and as the grid row. The six entries
// take rows 0 to 5, and the two lamp values follow in rows 6 and 7.
constexpr RoleControl kRoleControls[] = {{UnitRole::Cyan, "cbCyan", "Cyan"},       {UnitRole::Magenta, "cbMagenta", "Magenta"},
                                         {UnitRole::Yellow, "cbYellow", "Yellow"}, {UnitRole::Dimmer, "cbDimmer", "Dimmer"},
                                         {UnitRole::Speed, "cbSpeed", "Speed"},    {UnitRole::Lamp, "cbLamp", "Lamp"}};


} // namespace

TfrmEsemTamOut1Egyseg::TfrmEsemTamOut1Egyseg(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1Egyseg") {
    lCsatSzam = makeLabel(this, "lCsatSzam");
    lCsatSzam2 = makeLabel(this, "lCsatSzam2");
    seCsatSzam = makeSpin(this, "seCsatSzam", 1, kShowMaxChannels);
    lCsatNevek = makeLabel(this, "lCsatNevek");
    lSpecialis = makeLabel(this, "lSpecialis");
    lBeLampOn = makeLabel(this, "lBeLampOn");
    lKiLampOn = makeLabel(this, "lKiLampOn");
    seLampBe = makeSpin(this, "seLampBe", 0, 255);
    seLampKi = makeSpin(this, "seLampKi", 0, 255);

    auto* names = new QGridLayout;
    for (int c = 0; c < kShowMaxChannels; ++c) {
        auto* edit = new QLineEdit(this);
        // Two digits with a leading zero: c = 0 gives "eCsatNev01", c = 9 gives "eCsatNev10".
        edit->setObjectName(QString("eCsatNev%1").arg(c + 1, 2, 10, QChar('0')));
        edit->setMaxLength(static_cast<int>(kChannelNameWidth));
        edit->setFixedWidth(80);
        eCsatNev[c] = edit;
        // Eight names go below each other, and each block takes two columns, number and field. For
        // c = 13 the block is 13 / 8 = 1, so the number is in column 2, the field in column 3, and
        // the row is 13 % 8 = 5.
        const int column = (c / 8) * 2;
        names->addWidget(new QLabel(QString::number(c + 1) + ".", this), c % 8, column);
        names->addWidget(edit, c % 8, column + 1);
        // All fields share one handler, which looks at every name and so need not know which field
        // was left.
        connect(edit, &QLineEdit::editingFinished, this, &TfrmEsemTamOut1Egyseg::namesLeft);
    }

    auto* roles = new QGridLayout;
    for (std::size_t i = 0; i < roleLists_.size(); ++i) {
        auto* list = new QComboBox(this);
        list->setObjectName(kRoleControls[i].objectName);
        list->setMaxVisibleItems(17);
        list->setMinimumWidth(140);
        roleLists_[i] = {kRoleControls[i].role, list};
        roles->addWidget(new QLabel(kRoleControls[i].label, this), static_cast<int>(i), 0);
        roles->addWidget(list, static_cast<int>(i), 1);
        // A copy for the lambda, which outlives this pass of the loop.
        const UnitRole role = kRoleControls[i].role;
        // The list index is stored directly as the role's channel. Only a choice by the user sends
        // `activated`; refilling the list does not.
        connect(list, &QComboBox::activated, this, [this, role](int index) { roleChannel(model().unit, role) = index; });
    }
    roles->addWidget(lBeLampOn, 6, 0);
    roles->addWidget(seLampBe, 6, 1);
    roles->addWidget(lKiLampOn, 7, 0);
    roles->addWidget(seLampKi, 7, 1);

    auto* count = new QHBoxLayout;
    count->addWidget(lCsatSzam);
    count->addWidget(seCsatSzam);
    count->addWidget(lCsatSzam2);
    count->addStretch();
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(lCsatNevek);
    left->addLayout(names);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(lSpecialis);
    right->addLayout(roles);
    right->addStretch();
    body->addLayout(left);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    // Waits until the field is left. While "12" is typed the value passes through 1, and reacting
    // to that would already change the count in the unit.
    connect(seCsatSzam, &QSpinBox::editingFinished, this, &TfrmEsemTamOut1Egyseg::channelCountLeft);
    // The lamp values feed no other control here, so they are written on each change.
    connect(seLampBe, &QSpinBox::valueChanged, this, [this](int v) { model().unit.lampOnValue = v; });
    connect(seLampKi, &QSpinBox::valueChanged, this, [this](int v) { model().unit.lampOffValue = v; });
}

void TfrmEsemTamOut1Egyseg::activate() {
    lCsatSzam->setText(qtx(txtChannelCount));
    lCsatSzam2->setText(qtx(txtChannelCount));
    lCsatNevek->setText(qtx(txtChannelsName));
    lSpecialis->setText(qtx(txtSpecial));
    lBeLampOn->setText(qtx(txtOn));
    lKiLampOn->setText(qtx(txtOff));
    const ShowUnit& unit = model().unit;
    {
        // Loading must not look like an edit: without the blockers the lamp boxes would write back
        // into the unit while it is being read.
        const QSignalBlocker b1(seCsatSzam), b2(seLampBe), b3(seLampKi);
        seCsatSzam->setValue(unit.channelCount);
        seLampBe->setValue(unit.lampOnValue);
        seLampKi->setValue(unit.lampOffValue);
    }
    // setText() also resets each field's modified flag, which namesLeft() relies on.
    for (int c = 0; c < kShowMaxChannels; ++c) eCsatNev[c]->setText(nameForEdit(unit.channelNames[c]));
    fillRoleLists();
}

// Rebuilds the six lists from one shared set of items and then selects each role's channel again,
// because clear() loses the selection. Call it after the unit has changed, since it reads only the
// model and not the input fields.
void TfrmEsemTamOut1Egyseg::fillRoleLists() {
    QStringList items;
    for (const auto& item : roleListItems(model().unit)) items << qs(item);
    for (const auto& [role, list] : roleLists_) {
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(items);
        // A role above the channel count shows "-" and keeps its stored channel.
        list->setCurrentIndex(effectiveRoleChannel(model().unit, role));
    }
}

void TfrmEsemTamOut1Egyseg::channelCountLeft() {
    // Leaving the field without a change keeps the lists as they are.
    if (seCsatSzam->value() == model().unit.channelCount) return;
    setChannelCount(model().unit, seCsatSzam->value());
    fillRoleLists();
}

// Collects the texts of all fields and stores them in one call, but only if at least one was
// edited.
void TfrmEsemTamOut1Egyseg::namesLeft() {
    bool modified = false;
    std::array<std::string, kShowMaxChannels> texts;
    for (int c = 0; c < kShowMaxChannels; ++c) {
        texts[c] = eCsatNev[c]->text().toStdString();
        // Reading and clearing the flag go together for every field, so the loop must not stop at
        // the first edited one; a flag left set would cause another store later.
        modified = modified || eCsatNev[c]->isModified();
        eCsatNev[c]->setModified(false);
    }
    if (!modified) return;
    setChannelNames(model().unit, texts);
    fillRoleLists();
}

// Both calls return early when nothing is open, so a repeated call changes nothing.
void TfrmEsemTamOut1Egyseg::commitPendingEdits() {
    channelCountLeft();
    namesLeft();
}

} // namespace ctl
