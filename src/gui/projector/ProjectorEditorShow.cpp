// Showing the profile: every control of the projector editor filled from the profile
// and the editing rules (row enabling, shown roles, the preset page, name colours).
#include "gui/projector/ProjectorEditorWindow.h"

#include "core/app/ProjectorTexts.h"
#include "core/projector/ProfileEditing.h"
#include "gui/widgets/EditingTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>

namespace ctl {
namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// QLineEdit::setText() moves the cursor to the end and clears the undo history, so a box that
// already holds the text is left alone.
void setTextIfChanged(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

// Replaces a list's items only when they changed, so that an open list is not reset.
void showList(QComboBox* list, const QStringList& items, int selected) {
    QStringList now;
    for (int i = 0; i < list->count(); ++i) now << list->itemText(i);
    if (now != items) {
        list->clear();
        list->addItems(items);
    }
    // The callers put "-" first, so the upper bound is at least 0. A channel past the end falls
    // back to the last item: 12 in a list of "-" and 8 channels selects 8.
    list->setCurrentIndex(std::clamp(selected, 0, int(items.size()) - 1));
}

void showValue(QSpinBox* box, int value, bool enabled) {
    box->setValue(value);
    box->setEnabled(enabled);
}

} // namespace

// Copies the session's profile into the controls. While showing_ is set, the handlers that also
// hear changes made by the program ignore them. The former value is restored, not false, because
// the show methods call each other and an inner one must not lift the outer one's guard.
void ProjectorEditorWindow::showProfile() {
    const bool wasShowing = showing_;
    showing_ = true;
    const ProjectorProfile& p = session_.profile();
    setTextIfChanged(nameEdit_, q(p.name));
    if (manufacturerEdit_) setTextIfChanged(manufacturerEdit_, q(p.manufacturer));
    channelCount_->setValue(p.channelCount);
    if (comment_) {
        QStringList lines;
        for (const auto& line : p.comment) lines << q(line);
        const QString text = lines.join(QLatin1Char('\n'));
        if (comment_->toPlainText() != text) comment_->setPlainText(text);
    }
    // The tabs come first: currentChannel() reads them, and both the bold row and the preset page
    // depend on it.
    showChannelLists();
    showChannelRows();
    showFunctions();
    showSliders();
    showPresetPage();
    showing_ = wasShowing;
}

// Goes through every row the model has, not just the channels in use, so that lowering the count
// also empties and disables the rows beyond it.
void ProjectorEditorWindow::showChannelRows() {
    const ProjectorProfile& p = session_.profile();
    const int current = currentChannel();
    for (int ch = 1; ch <= limits_.maxChannels; ++ch) {
        QLineEdit* name = channelNameEdits_[std::size_t(ch - 1)];
        QComboBox* role = roleLists_[std::size_t(ch - 1)];
        const bool inUse = channelRowEnabled(p, ch);
        // Names beyond the count are shown empty but kept: the digi 32U and genius files
        // still hold every slot's name as stored, the digi 64U file fills those slots with 0xFF.
        setTextIfChanged(name, inUse ? q(p.channelNames[std::size_t(ch - 1)]) : QString());
        name->setEnabled(inUse);
        // The text colour tells whether the channel has a slider, so the slider handlers redraw
        // these rows too. Bold marks the channel whose tab is open.
        const QString colour = channelHasSlider(p, ch) ? QStringLiteral("maroon")
                                                       : q(std::string(traits_.unassignedNameColour));
        name->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; font-weight: %3; }")
                                .arg(colour, inUse ? QStringLiteral("white") : QStringLiteral("red"),
                                     ch == current ? QStringLiteral("bold") : QStringLiteral("normal")));

        const SpecialRole shown = shownRole(p, ch);
        const auto found = std::find(traits_.offeredRoles.begin(), traits_.offeredRoles.end(), shown);
        const QSignalBlocker block(role);
        // A role that this model's list does not offer shows as the first item; the profile is not
        // changed by that.
        role->setCurrentIndex(found == traits_.offeredRoles.end() ? 0 : int(found - traits_.offeredRoles.begin()));
        role->setEnabled(specialListEnabled(p, ch));
    }
}

// Tabs are added and removed at the end, so the others keep their places. Removing the open tab
// changes the current index, and showing_ keeps that from redrawing the page halfway.
void ProjectorEditorWindow::showChannelLists() {
    const bool wasShowing = showing_;
    showing_ = true;
    const ProjectorProfile& p = session_.profile();
    const int selected = channelTabs_->currentIndex();
    while (channelTabs_->count() > p.channelCount) channelTabs_->removeTab(channelTabs_->count() - 1);
    while (channelTabs_->count() < p.channelCount) channelTabs_->addTab(QString());
    for (int ch = 1; ch <= p.channelCount; ++ch) channelTabs_->setTabText(ch - 1, q(channelItemText(p, ch)));
    // With tab 12 open and the count cut to 8, index 11 becomes 7 and channel 8 is shown. The
    // index -1 of an empty tab bar becomes 0.
    channelTabs_->setCurrentIndex(std::clamp(selected, 0, p.channelCount - 1));
    showing_ = wasShowing;
}

void ProjectorEditorWindow::showFunctions() {
    const bool wasShowing = showing_;
    showing_ = true;
    const ProjectorProfile& p = session_.profile();
    // With "-" at index 0, a list index equals the channel number and 0 stands for no channel, so
    // the handlers can pass the index on as it is.
    QStringList channels{QStringLiteral("-")};
    for (int ch = 1; ch <= p.channelCount; ++ch) channels << q(channelItemText(p, ch));

    const int blackout = shownChannel(p, p.blackoutChannel);
    // Tested before the value is used as an index, because the mark for all channels is not the
    // number of one channel.
    const bool allChannels = blackout == kBlackoutAllChannels;
    blackoutChannelLabel_->setText(allChannels ? q(Tx(ptxForAllChannels))
                        : blackout ? q(p.channelNames[std::size_t(blackout - 1)])
                                   : QStringLiteral("-"));
    // Without a channel the boxes show 0 and are disabled, while the profile keeps its stored
    // values; showing_ stops valueChanged from writing that 0 back.
    showValue(blackoutOpen_, blackout ? p.blackoutOpen : 0, blackout != 0);
    showValue(blackoutClosed_, blackout ? p.blackoutClosed : 0, blackout != 0);
    if (blackoutAll_) blackoutAll_->setChecked(allChannels);

    const int lamp = shownChannel(p, p.lampChannel);
    showList(lampChannel_, channels, lamp);
    showValue(lampOn_, lamp ? p.lampOn : 0, lamp != 0);
    showValue(lampOff_, lamp ? p.lampOff : 0, lamp != 0);
    const int reset = shownChannel(p, p.resetChannel);
    showList(resetChannel_, channels, reset);
    showValue(resetActive_, reset ? p.resetActive : 0, reset != 0);
    if (strobeChannel_) {
        const int strobe = shownChannel(p, p.strobeChannel);
        showList(strobeChannel_, channels, strobe);
        showValue(strobeActive_, strobe ? p.strobeActive : 0, strobe != 0);
    }
    showing_ = wasShowing;
}

void ProjectorEditorWindow::showSliders() {
    const ProjectorProfile& p = session_.profile();
    QStringList items{QStringLiteral("-")};
    for (int ch = 1; ch <= p.channelCount; ++ch) items << q(sliderItemText(p, ch));
    for (std::size_t s = 0; s < sliderLists_.size(); ++s) showList(sliderLists_[s], items, p.sliderChannels[s]);
}

// Filling the cells raises cellChanged, which presetCellChanged() would take for typing and store
// in the profile if showing_ were not set.
void ProjectorEditorWindow::showPresetPage() {
    const bool wasShowing = showing_;
    showing_ = true;
    const int channel = currentChannel();
    if (percentBox_) percentBox_->setChecked(session_.profile().percentDisplay[std::size_t(channel - 1)]);
    const std::vector<PresetRow> rows = showPresetList(session_.profile(), channel);
    presetGrid_->setRowCount(int(rows.size()));
    auto cell = [this](int row, int column, const QString& text, bool editable) {
        QTableWidgetItem* item = presetGrid_->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            presetGrid_->setItem(row, column, item);
        }
        item->setText(text);
        // Only the end of the range and the name can be edited; the row number and the start are
        // for display.
        item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        cell(r, 0, QString::number(r + 1) + QLatin1Char('.'), false);
        cell(r, 1, q(rows[std::size_t(r)].start), false);
        cell(r, 2, q(rows[std::size_t(r)].rangeTo), true);
        cell(r, 3, q(rows[std::size_t(r)].name), true);
    }
    showing_ = wasShowing;
}

} // namespace ctl
