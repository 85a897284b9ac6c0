/*
 * Edits the settings of the model's one unit. Role channels and lamp values go into the model as
 * soon as they change, while the channel count and names wait until their field is left or
 * commitPendingEdits runs. A change to either of those rebuilds the role lists, whose items are
 * made from the unit. activate loads the model into the widgets and keeps that from counting as an
 * edit.
 */
#include "gui/events/UnitDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/app/UiText.h"

namespace ctl {
namespace {

// One row of the role grid: the role, its combo box's object name and the label shown beside it.
struct RoleControl {
    UnitRole role;
    const char* objectName;
    const char* label;
};
// The constructor reads one entry per slot of roleLists_, so there must be at least six. Their
// order is also the order on screen, in grid rows 0 to 5; the lamp values follow in rows 6 and 7.
constexpr RoleControl kRoleControls[] = {{UnitRole::Cyan, "cbCyan", "Cyan"},       {UnitRole::Magenta, "cbMagenta", "Magenta"},
                                         {UnitRole::Yellow, "cbYellow", "Yellow"}, {UnitRole::Dimmer, "cbDimmer", "Dimmer"},
                                         {UnitRole::Speed, "cbSpeed", "Speed"},    {UnitRole::Lamp, "cbLamp", "Lamp"}};


} // namespace

UnitDialog::UnitDialog(QWidget* parent) : EventDialog(parent, "frmEsemTamOut1Egyseg") {
    countLabel_ = makeLabel(this, "lCsatSzam");
    channelCount_ = makeSpin(this, "seCsatSzam", 1, kShowMaxChannels);
    namesHeading_ = makeLabel(this, "lCsatNevek");
    rolesHeading_ = makeLabel(this, "lSpecialis");
    lampOnLabel_ = makeLabel(this, "lBeLampOn");
    lampOffLabel_ = makeLabel(this, "lKiLampOn");
    lampOn_ = makeSpin(this, "seLampBe", 0, 255);
    lampOff_ = makeSpin(this, "seLampKi", 0, 255);

    auto* names = new QGridLayout;
    for (int c = 0; c < kShowMaxChannels; ++c) {
        auto* edit = new QLineEdit(this);
        // The number is one-based and padded to two digits: c = 0 gives eCsatNev01, c = 9 gives
        // eCsatNev10.
        edit->setObjectName(QString("eCsatNev%1").arg(c + 1, 2, 10, QChar('0')));
        edit->setMaxLength(static_cast<int>(kChannelNameWidth));
        edit->setFixedWidth(80);
        nameEdits_[c] = edit;
        // Names run downwards in blocks of eight, and each block takes two grid columns, for
        // number and field. c = 10 has the label "11." in row 2, column 2, and its field in column
        // 3.
        const int column = (c / 8) * 2;
        names->addWidget(new QLabel(QString::number(c + 1) + ".", this), c % 8, column);
        names->addWidget(edit, c % 8, column + 1);
        connect(edit, &QLineEdit::editingFinished, this, &UnitDialog::namesLeft);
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
        // Copied for the lambda, which runs long after the loop has ended. The item's index is
        // stored as the channel itself, and fillRoleLists selects by the same number, so the order
        // of roleListItems carries meaning.
        const UnitRole role = kRoleControls[i].role;
        connect(list, &QComboBox::activated, this, [this, role](int index) { roleChannel(model().unit, role) = index; });
    }
    roles->addWidget(lampOnLabel_, 6, 0);
    roles->addWidget(lampOn_, 6, 1);
    roles->addWidget(lampOffLabel_, 7, 0);
    roles->addWidget(lampOff_, 7, 1);

    // One "Channel count" label before the box: a second one after it read as
    // "Channel count [n] Channel count".
    auto* count = new QHBoxLayout;
    count->addWidget(countLabel_);
    count->addWidget(channelCount_);
    count->addStretch();
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(namesHeading_);
    left->addLayout(names);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(rolesHeading_);
    right->addLayout(roles);
    right->addStretch();
    body->addLayout(left);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(body);
    layout->addLayout(buttonRow());

    // Waits for the end of editing, because typing 16 could otherwise pass a count of 1 to
    // setChannelCount on the way.
    connect(channelCount_, &QSpinBox::editingFinished, this, &UnitDialog::channelCountLeft);
    connect(lampOn_, &QSpinBox::valueChanged, this, [this](int v) { model().unit.lampOnValue = v; });
    connect(lampOff_, &QSpinBox::valueChanged, this, [this](int v) { model().unit.lampOffValue = v; });
}

void UnitDialog::activate() {
    countLabel_->setText(qtx(txtChannelCount));
    namesHeading_->setText(qtx(txtChannelsName));
    rolesHeading_->setText(qtx(txtSpecial));
    lampOnLabel_->setText(qtx(txtOn));
    lampOffLabel_->setText(qtx(txtOff));
    const ShowUnit& unit = model().unit;
    {
        // The lamp boxes write to the model on valueChanged, so loading them unblocked would count
        // as a change.
        const QSignalBlocker b1(channelCount_), b2(lampOn_), b3(lampOff_);
        channelCount_->setValue(unit.channelCount);
        lampOn_->setValue(unit.lampOnValue);
        lampOff_->setValue(unit.lampOffValue);
    }
    // setText clears each field's modified flag, so namesLeft sees freshly loaded names as
    // unedited. Every field is filled, whatever the channel count.
    for (int c = 0; c < kShowMaxChannels; ++c) nameEdits_[c]->setText(editText(unit.channelNames[c]));
    fillRoleLists();
}

// Has to run after any change to the channel count or names, or the boxes would go on offering the
// old channels.
void UnitDialog::fillRoleLists() {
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

void UnitDialog::channelCountLeft() {
    // Leaving the box or committing without a change ends here and spares the rebuild of the
    // lists.
    if (channelCount_->value() == model().unit.channelCount) return;
    setChannelCount(model().unit, channelCount_->value());
    fillRoleLists();
}

// Shared by all the name fields. The loop has no early exit because setChannelNames takes the full
// set of texts and every modified flag has to be cleared; one edited field is enough to store them
// all.
void UnitDialog::namesLeft() {
    bool modified = false;
    std::array<std::string, kShowMaxChannels> texts;
    for (int c = 0; c < kShowMaxChannels; ++c) {
        texts[c] = nameEdits_[c]->text().toStdString();
        modified = modified || nameEdits_[c]->isModified();
        nameEdits_[c]->setModified(false);
    }
    if (!modified) return;
    setChannelNames(model().unit, texts);
    fillRoleLists();
}

void UnitDialog::commitPendingEdits() {
    // The count goes first, so the names are stored in a unit that already has its new channel
    // count.
    channelCountLeft();
    namesLeft();
}

} // namespace ctl
