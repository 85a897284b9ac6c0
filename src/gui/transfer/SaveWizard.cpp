/*
 * Walks the user through choosing a group, an item, a target file and a comment, then reads the
 * data from the controller and reports the outcome. page_ holds the position: nextClicked and
 * backClicked change it, and showPage brings the widgets, the buttons and the hint into line with
 * it. The item list and the save both start here and end in a callback, itemListRead or saved,
 * which closes the shared transfer window. openFor has to run first, because it sets the device
 * and the groups that the other steps rely on.
 */
#include "gui/transfer/SaveWizard.h"


#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "core/common/MessageTexts.h"
#include "core/copy/LineRetry.h"
#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/link/IdentityCheck.h"
#include "core/link/SerialLink.h"
#include "core/copy/ItemLists.h"
#include "core/copy/SaveFileName.h"
#include "core/copy/SaveTexts.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"
#include "gui/transfer/FileTree.h"
#include "gui/transfer/LineLogOffer.h"
#include "gui/transfer/TransferWindow.h"
#include "gui/transfer/WizardFrame.h"

namespace ctl {
namespace {

// The width is a minimum that fitWidthToTitles may raise; the height stays fixed.
constexpr int kWidth = 420;
constexpr int kHeight = 363;
constexpr int kMaxFileNameLength = 64;

// The values are indexes into the stacked pages, so their order must match the list given to
// layOutWizardFrame. kPageCount has to stay last: it is 6 here and wraps "Again" from page 5 back
// to page 0.
enum Page { kGroupPage, kItemPage, kFilePage, kCommentPage, kSummaryPage, kOutcomePage, kPageCount };

// Hints by group, in SaveGroup order.
constexpr std::array<MainText, 7> kGroupHint = {
    txtAllKindOfControllerData,    txtOneOrAllUnitData,           txtShapesReadFromController,
    txtProgramsReadFromController, txtSequencesReadFromController, txtPresetsReadFromController,
    txtRecordsReadFromController};
// Shown while "copy all" is ticked. The first entry only keeps the positions aligned, since the
// item page is skipped for AllData.
constexpr std::array<MainText, 7> kAllItemsHint = {
    txtAllKindOfControllerData,       txtAllUnitDataWillSave,           txtAllShapesReadFromController,
    txtAllProgramReadFromController,  txtAllSequenceReadFromController, txtAllPresetsReadFromController,
    txtAllRecordsReadFromController};
constexpr std::array<MainText, 7> kOneItemHint = {
    txtAllKindOfControllerData,          txtSelectedUnitDataWillSave,          txtSelectedShapeReadFromController,
    txtSelectedProgramReadFromController, txtSelectedSequenceReadFromController, txtSelectedPresetReadFromController,
    txtSelectedRecordReadFromController};
constexpr std::array<MainText, 7> kEmptyListHint = {
    txtNoElementSelected,      txtNoInstalledUnit,        txtNoShapeInController, txtNoProgramInController,
    txtNoSequenceInController, txtNoPresetInController,   txtNoRecordInController};

// Turns a group into its index in the four hint tables. A new group needs an entry at the same
// position in each of them, because operator[] of std::array does not check the range.
std::size_t at(SaveGroup group) { return static_cast<std::size_t>(group); }

} // namespace

// saver_ works through read_, and members are initialised in the order of their declaration, so
// read_ has to be declared before saver_.
SaveWizard::SaveWizard(Connection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection), read_(connection.link()), saver_(read_, {}, &connection) {
    saver_.setRetries(kDefaultRetries); // a lost line is contacted again, the read goes on
    setUpWizardDialog(*this, "frmFajlOlvas");
    transferWindow_ = new TransferWindow(connection.link().scheduler(), this);
    buildPages();
    setFixedSize(kWidth, kHeight);
}

SaveWizard::~SaveWizard() = default;

// Creates the widgets and connects them once; most of their texts come later from setCaptions at
// each opening. The object names are set explicitly and differ from the member names, so renaming
// a member does not change them.
void SaveWizard::buildPages() {
    WizardFrame frame = createWizardFrame(*this);
    heading_ = frame.heading;
    hint_ = frame.hint;
    pages_ = frame.pages;

    // 0: the groups.
    auto* groupPage = new QWidget;
    groupList_ = new QComboBox(groupPage);
    groupList_->setObjectName("cbFajlTipus");
    // activated comes only from the user, so refilling the box in openFor does not run
    // groupChosen. It also comes when the same group is picked again, which drops the loaded list.
    connect(groupList_, &QComboBox::activated, this, [this](int) { groupChosen(); });
    auto* groupLayout = new QVBoxLayout(groupPage);
    groupLayout->addWidget(groupList_);
    groupLayout->addStretch();

    // 1: the item list.
    auto* itemPage = new QWidget;
    numberCaption_ = namedLabel(itemPage, "lSorsz");
    nameHeading_ = namedLabel(itemPage, "lNev");
    stepsCaption_ = namedLabel(itemPage, "lLepesSzam");
    itemList_ = new QListWidget(itemPage);
    itemList_->setObjectName("lbEgyedek1");
    itemList_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(itemList_, &QListWidget::itemClicked, this, [this] { itemClicked(); });
    copyAll_ = new QCheckBox(itemPage);
    copyAll_->setObjectName("lOsszesMasolas");
    // clicked, unlike toggled, is not emitted by setChecked. itemClicked and itemListRead can
    // therefore change the tick without running copyAllClicked, which would clear the selection.
    connect(copyAll_, &QCheckBox::clicked, this, [this] { copyAllClicked(); });
    // The captions stand over the columns of the fixed-pitch entries (" 3 - " + the name in
    // 16 characters + " ( 4)"): "Nr." over the number, "Name" over the name, "Scene nr."
    // over the step count, each starting where the list draws that column's first letter.
    const int letter = QFontMetrics(itemList_->font()).horizontalAdvance(QLatin1Char(' '));
    const int textStart =
        itemList_->frameWidth() + itemList_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, itemList_) + 1;
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    columns->setContentsMargins(textStart, 0, 0, 0);
    // Five letters cover the number part of an entry, such as " 3 - ".
    numberCaption_->setMinimumWidth(letter * 5);
    // The extra letter is the blank between the name and the bracket of the step count.
    nameHeading_->setMinimumWidth(letter * (kNameLength + 1));
    columns->addWidget(numberCaption_);
    columns->addWidget(nameHeading_);
    columns->addWidget(stepsCaption_);
    columns->addStretch(1);
    auto* itemLayout = new QVBoxLayout(itemPage);
    itemLayout->addLayout(columns);
    itemLayout->addWidget(itemList_, 1);
    itemLayout->addWidget(copyAll_);

    // 2: folder and file name.
    auto* filePage = new QWidget;
    // Only folders and drives are listed, so a node picked here is a folder that targetPath can
    // join with the file name.
    tree_ = new FileTree(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives, filePage);
    fileCaption_ = namedLabel(filePage, "lFajl");
    fileName_ = new QLineEdit(filePage);
    fileName_->setObjectName("eFajlNev");
    fileName_->setMaxLength(kMaxFileNameLength);
    // The name is also set from code on other pages, for example by groupChosen on page 0. The
    // page test keeps that from switching a Next button that follows another page's rule. On the
    // file page a name of blanks alone turns Next off.
    connect(fileName_, &QLineEdit::textChanged, this, [this] {
        if (page_ == kFilePage) nextButton_->setEnabled(!fileName_->text().trimmed().isEmpty());
    });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(fileCaption_);
    nameRow->addWidget(fileName_, 1);
    auto* fileLayout = new QVBoxLayout(filePage);
    fileLayout->addWidget(tree_, 1);
    fileLayout->addLayout(nameRow);

    // 3: the comment.
    auto* commentPage = new QWidget;
    comment_ = new QPlainTextEdit(commentPage);
    comment_->setObjectName("mMegjegyzes");
    (new QVBoxLayout(commentPage))->addWidget(comment_);

    // 4: the summary.
    auto* summaryPage = new QWidget;
    summaryGroupCaption_ = namedLabel(summaryPage, "lOsszCsoport");
    summaryGroup_ = namedLabel(summaryPage, "lOsszCsoportAdat");
    summaryItemCaption_ = namedLabel(summaryPage, "lOsszEsemeny");
    summaryItem_ = namedLabel(summaryPage, "lOsszEsemenyAdat");
    summaryPathCaption_ = namedLabel(summaryPage, "lOsszUtvonal");
    summaryPath_ = namedLabel(summaryPage, "lOsszUtvonalAdat");
    summaryPath_->setWordWrap(true);
    summaryCommentCaption_ = namedLabel(summaryPage, "lOsszMegj");
    summaryComment_ = new QPlainTextEdit(summaryPage);
    summaryComment_->setObjectName("mOsszMegj");
    summaryComment_->setReadOnly(true);
    auto* summary = new QGridLayout(summaryPage);
    summary->addWidget(summaryGroupCaption_, 0, 0, Qt::AlignTop);
    summary->addWidget(summaryGroup_, 0, 1);
    summary->addWidget(summaryItemCaption_, 1, 0, Qt::AlignTop);
    summary->addWidget(summaryItem_, 1, 1);
    summary->addWidget(summaryPathCaption_, 2, 0, Qt::AlignTop);
    summary->addWidget(summaryPath_, 2, 1);
    summary->addWidget(summaryCommentCaption_, 3, 0, Qt::AlignTop);
    summary->addWidget(summaryComment_, 3, 1);
    summary->setColumnStretch(1, 1);

    // 5: the outcome.
    auto* outcomePage = new QWidget;
    outcome_ = namedLabel(outcomePage, "lErtesito1");
    outcome_->setFont(heading_->font()); // bold, as the heading
    outcome_->setAlignment(Qt::AlignCenter);
    outcomeDetail_ = namedLabel(outcomePage, "lErtesito2");
    outcomeDetail_->setAlignment(Qt::AlignCenter);
    outcomeDetail_->setWordWrap(true);
    outcomeDetail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lineLogOffer_ = new LineLogOffer(outcomePage);
    auto* outcomeLayout = new QVBoxLayout(outcomePage);
    outcomeLayout->addStretch();
    outcomeLayout->addWidget(outcome_);
    outcomeLayout->addWidget(outcomeDetail_);
    outcomeLayout->addWidget(lineLogOffer_);
    outcomeLayout->addStretch();

    resumeButton_ = namedButton(this, "btnResume");
    resumeButton_->hide();
    frame.extra = resumeButton_;
    layOutWizardFrame(*this, frame, {groupPage, itemPage, filePage, commentPage, summaryPage, outcomePage});
    backButton_ = frame.back;
    nextButton_ = frame.next;
    cancelButton_ = frame.cancel;
    connect(backButton_, &QPushButton::clicked, this, &SaveWizard::backClicked);
    connect(nextButton_, &QPushButton::clicked, this, &SaveWizard::nextClicked);
    // Resuming goes straight to the outcome page without the overwrite question of nextClicked.
    // showPage has to come before save, because it clears the outcome texts and a save that fails
    // to start writes them at once.
    connect(resumeButton_, &QPushButton::clicked, this, [this] {
        page_ = kOutcomePage;
        showPage();
        save(true);
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts the wizard back to its first page for this controller. device_ and groups_ are set first,
// since the group box, the titles and the width are all derived from them.
void SaveWizard::openFor(const Identity& identity, const QString& startFolder) {
    device_ = {identity.gDeviceType, identity.gManufacturerCode};
    groups_ = offeredGroups(device_.deviceType);
    namesLoaded_ = false;
    list_.reset();
    page_ = kGroupPage;
    comment_->clear();
    copyAll_->setChecked(false);
    copyAll_->setEnabled(true);
    itemList_->clear();
    groupList_->clear();
    for (SaveGroup group : groups_) groupList_->addItem(QString::fromStdString(groupText(group)));
    // Adding the first entry to an empty combo box selects it. Index -1 undoes that, so the user
    // has to pick a group before Next is enabled.
    groupList_->setCurrentIndex(-1);
    fitWidthToTitles();
    tree_->setCurrentPath(startFolder);
    setCaptions();
    showPage();
    open();
}

void SaveWizard::setCaptions() {
    cancelButton_->setText(qtx(txtCancel));
    resumeButton_->setText(QString::fromStdString(Tx(msgResumeButton)));
    backButton_->setText("<< " + qtx(txtPrevious));
    fileCaption_->setText(withColon(txtFile));
    numberCaption_->setText(qtx(txtNr));
    nameHeading_->setText(qtx(txtName));
    stepsCaption_->setText(qtx(txtSceneNr));
    copyAll_->setText(qtx(txtCopyAll));
    summaryGroupCaption_->setText(withColon(txtGroup));
    summaryItemCaption_->setText(withColon(txtEvent));
    summaryPathCaption_->setText(withColon(txtPath));
    summaryCommentCaption_->setText(withColon(txtComment));
}

// Joins the parts with " - ": the command, the controller's name and, if given, the group. It
// takes the group as an argument so that fitWidthToTitles can measure titles of groups that are
// not selected.
QString SaveWizard::titleFor(std::optional<SaveGroup> group) const {
    QString title = qtx(txtDataCopyFromDevice) + " - " +
                    QString::fromStdString(DeviceDisplayName(device_.deviceType, device_.manufacturerCode));
    if (group) title += " - " + QString::fromStdString(groupText(*group));
    return title;
}

void SaveWizard::setTitle(bool withGroup) { setWindowTitle(titleFor(withGroup ? group() : std::nullopt)); }

// The design width, or wider where a title of this controller's groups needs it: the
// width stays the same on every page.
void SaveWizard::fitWidthToTitles() {
    // If the widest title needs 510 the wizard becomes 510 wide; if it needs 380 it keeps 420.
    int width = std::max(kWidth, titleWidth(titleFor(std::nullopt)));
    for (SaveGroup g : groups_) width = std::max(width, titleWidth(titleFor(g)));
    setFixedSize(width, kHeight);
}

// The box is filled from groups_ in the same order, so its index is also the index into groups_.
// Without a choice the index is -1 and the result is empty; callers that dereference it rely on
// Next being off in that case.
std::optional<SaveGroup> SaveWizard::group() const {
    const int index = groupList_->currentIndex();
    if (index < 0 || index >= static_cast<int>(groups_.size())) return std::nullopt;
    return groups_[static_cast<std::size_t>(index)];
}

// An empty group compares unequal to AllData, so without a group the tick alone decides.
bool SaveWizard::allItems() const { return group() == SaveGroup::AllData || copyAll_->isChecked(); }

// Translates the selected row into the controller's own number: with entry numbers 2, 5 and 9, row
// 1 gives 5. The current row outlives clearSelection, so the item must also be selected. The row
// is tested first because currentItem() is null when there is no current row.
std::optional<int> SaveWizard::chosenNumber() const {
    const int row = itemList_->currentRow();
    if (allItems() || row < 0 || row >= static_cast<int>(entryNumbers_.size()) || !itemList_->currentItem()->isSelected()) {
        return std::nullopt;
    }
    return entryNumbers_[static_cast<std::size_t>(row)];
}

// The overwrite question, the summary, the search for a kept read and the save request all take
// the path from here, so they agree on one file.
QString SaveWizard::targetPath() const {
    const QString folder = tree_->currentPath();
    return QDir(folder).filePath(fileName_->text());
}

// Sets the heading and the hint from page_ and the current state. It has to be called again after
// a change of the group, the list, the selection or the tick.
void SaveWizard::setHint() {
    const auto g = group();
    QString hint;
    switch (page_) {
    case kGroupPage:
        heading_->setText(qtx(txtSelectGroup));
        if (groups_.empty()) {
            hint = QString::fromStdString(noGroupReason(device_.deviceType));
        } else {
            hint = g ? qtx(kGroupHint[at(*g)]) : qtx(txtNoGroupSelected);
        }
        break;
    case kItemPage:
        heading_->setText(qtx(txtSelectItem));
        if (!g) break;
        // The failure is tested before namesLoaded_, because a failed read leaves namesLoaded_
        // false and would otherwise show an empty hint.
        if (listFailed_) {
            hint = QString::fromStdString(St(SaveText::ControllerSilent));
        } else if (!namesLoaded_) {
            hint.clear();
        } else if (itemList_->count() == 0) {
            hint = qtx(kEmptyListHint[at(*g)]);
        } else if (copyAll_->isChecked()) {
            hint = qtx(kAllItemsHint[at(*g)]);
        } else if (chosenNumber()) {
            hint = qtx(kOneItemHint[at(*g)]);
        } else {
            hint = qtx(txtNoElementSelected);
        }
        break;
    case kFilePage:
        heading_->setText(qtx(txtSelectPathAndFilename));
        hint = qtx(txtDataWillSaveOnPath);
        break;
    case kCommentPage:
        heading_->setText(qtx(txtYouCouldWriteComments));
        hint = qtx(txtCommentHelpsIdentify);
        break;
    case kSummaryPage:
        heading_->setText(qtx(txtSummary));
        hint = qtx(txtCheckDataPressSave);
        // The offer appears under the same condition as the resume button, with the bytes already
        // held and the total.
        if (const auto kept = keptRead()) {
            hint += "\n" + QString::fromStdString(Tx(msgResumeOffer, {std::to_string(kept->bytes),
                                                                      std::to_string(kept->total)}));
        }
        break;
    default:
        heading_->setText(qtx(txtNotification));
        hint = qtx(txtClickAgainOrCancel);
        break;
    }
    hint_->setPlainText(hint);
}

// A loaded list belongs to one group, so it is dropped here and enterItemPage fetches the new one.
// The file name set below is provisional; enterFilePage replaces it.
void SaveWizard::groupChosen() {
    nextButton_->setEnabled(group().has_value());
    namesLoaded_ = false;
    list_.reset();
    setHint();
    if (group()) fileName_->setText(QString::fromStdString(groupText(*group())) + ".bin");
}

void SaveWizard::nextClicked() {
    if (page_ == kSummaryPage) {
        // A "Yes" counts for one save only; without this reset it would carry over to another
        // target.
        replaceConfirmed_ = false;
        if (QFileInfo::exists(targetPath())) {
            QMessageBox question(QMessageBox::Question, windowTitle(),
                                 QDir::toNativeSeparators(targetPath()) + "\n" + QString::fromStdString(St(SaveText::OverwriteQuestion)),
                                 QMessageBox::NoButton, this);
            question.setObjectName("overwriteQuestion");
            QPushButton* yes = question.addButton(qtx(txtYes), QMessageBox::YesRole);
            // "No" is the default button, so Return does not overwrite. Any answer but "Yes"
            // leaves the wizard on the summary.
            question.setDefaultButton(question.addButton(qtx(txtNo), QMessageBox::NoRole));
            question.exec();
            if (question.clickedButton() != yes) return;
            replaceConfirmed_ = true;
        }
        // The page changes before the save starts, since showPage clears the texts that saved
        // fills in.
        page_ = kOutcomePage;
        showPage();
        save(false);
        return;
    }
    // From the outcome page this gives (5 + 1) % 6 = 0, the group page. The loaded list is kept,
    // so going on with the same group does not read it again.
    page_ = (page_ + 1) % kPageCount;
    // AllData has no items to choose from: page 0 leads to page 2, and backClicked makes the same
    // jump the other way.
    if (page_ == kItemPage && group() == SaveGroup::AllData) page_ = kFilePage;
    showPage();
}

void SaveWizard::backClicked() {
    if (page_ <= kGroupPage) return;
    --page_;
    if (page_ == kItemPage && group() == SaveGroup::AllData) page_ = kGroupPage;
    showPage();
}

// Brings the window into line with page_, which the caller has already set.
void SaveWizard::showPage() {
    pages_->setCurrentIndex(page_);
    nextButton_->setText(page_ == kSummaryPage ? qtx(txtSave) : page_ == kOutcomePage ? qtx(txtAgain) : nextText());
    backButton_->setVisible(page_ != kGroupPage && page_ != kOutcomePage);
    resumeButton_->hide();
    // Next is enabled for all pages first and then restricted by the page's own step, so this line
    // has to stay before the switch.
    nextButton_->setEnabled(true);
    switch (page_) {
    case kGroupPage:
        nextButton_->setEnabled(group().has_value());
        setTitle(false);
        break;
    case kItemPage: enterItemPage(); break;
    case kFilePage: enterFilePage(); break;
    case kCommentPage: comment_->setFocus(); break;
    case kSummaryPage: enterSummaryPage(); break;
    default: outcome_->clear(); outcomeDetail_->clear(); lineLogOffer_->withdraw(); break;
    }
    // The hint comes after the switch because entering the item page changes the flags it is built
    // from.
    setHint();
}

// Needs a chosen group, which the disabled Next button on page 0 ensures. A list that is already
// loaded is kept, so coming back from the file page causes no second read.
void SaveWizard::enterItemPage() {
    setTitle(true);
    if (namesLoaded_) {
        updateNextOnItemPage();
        return;
    }
    itemList_->clear();
    entryNumbers_.clear();
    listFailed_ = false;
    // Next stays off until itemListRead has a list to choose from.
    nextButton_->setEnabled(false);
    // Numbered lists are made at once; the controller's lists are read in the transfer window.
    if (itemListSource(device_.deviceType, *group()) != ItemListSource::Numbered) transferWindow_->openTransfer({});
    // The list arrives through the callback. A read that cannot start passes its error to the same
    // function, so both kinds of failure end in one place.
    auto started = saver_.fetchItemList(device_, *group(), *transferWindow_,
                                        [this](const Result<GroupItemList>& list) { itemListRead(list); });
    if (!started) itemListRead(started.error());
}

// Takes over the list or its error. The window is closed first in either case, even for numbered
// lists, which did not open it.
void SaveWizard::itemListRead(const Result<GroupItemList>& list) {
    transferWindow_->closeTransferWindow();
    if (!list) {
        // namesLoaded_ stays false, so entering the page again tries another read.
        listFailed_ = true;
        updateNextOnItemPage();
        setHint();
        hint_->appendPlainText(QString::fromStdString(list.error().message));
        return;
    }
    list_ = *list;
    // Row i of the list widget stands for entryNumbers_[i]; chosenNumber depends on both being
    // filled from the same list in the same order.
    entryNumbers_ = list_->entryNumbers();
    for (const std::string& text : list_->entryTexts()) itemList_->addItem(QString::fromStdString(text));
    namesLoaded_ = true;
    // Where no single item may be chosen, the box is ticked and locked. Otherwise it keeps the
    // user's last setting.
    const bool together = !itemChoiceOffered(device_.deviceType, *group());
    copyAll_->setChecked(together ? true : copyAll_->isChecked());
    copyAll_->setEnabled(!together);
    itemList_->clearSelection();
    updateNextOnItemPage();
    setHint();
}

// An empty list keeps Next off even when "copy all" is ticked, because there would be nothing to
// save.
void SaveWizard::updateNextOnItemPage() {
    const bool empty = itemList_->count() == 0;
    nextButton_->setEnabled(!listFailed_ && !empty && (chosenNumber() || copyAll_->isChecked()));
}

void SaveWizard::itemClicked() {
    if (!copyAll_->isEnabled()) { // the 32U programs are saved only together
        itemList_->clearSelection();
        return;
    }
    // Picking an item replaces "copy all", so the two choices exclude each other. The tick goes
    // first, since chosenNumber returns nothing while it is set.
    copyAll_->setChecked(false);
    setHint();
    updateNextOnItemPage();
}

// Ticking the box removes the selection. Unticking it selects nothing, so Next goes off until an
// item is clicked.
void SaveWizard::copyAllClicked() {
    if (copyAll_->isChecked()) itemList_->clearSelection();
    setHint();
    updateNextOnItemPage();
}

// Proposes a name from the group and, for a single item, from its name, its number and whether
// other entries share that name. For all items the proposal rests on the group alone.
void SaveWizard::enterFilePage() {
    std::optional<ProposedItem> item;
    if (group() != SaveGroup::AllData && !copyAll_->isChecked() && list_ && chosenNumber()) {
        const int n = *chosenNumber();
        item = ProposedItem{list_->entryName(n).value_or(""), n, list_->nameShared(n)};
    }
    fileName_->setText(QString::fromStdString(proposedFileName(*group(), item)));
}

void SaveWizard::enterSummaryPage() {
    resumeButton_->setVisible(keptRead().has_value());
    summaryGroup_->setText(QString::fromStdString(groupText(*group())));
    // currentItem() is not null here: without "all items", the item page lets the user on only
    // with a selected entry.
    summaryItem_->setText(allItems() ? qtx(txtAllData) : itemList_->currentItem()->text());
    summaryPath_->setText(QDir::toNativeSeparators(targetPath()));
    summaryComment_->setPlainText(comment_->toPlainText());
}

// Finds a partial read that this save could continue. It must lie at the same target and match in
// group, item and controller. A kept read of item 3 is not offered when item 5 or all items are
// chosen, because its bytes belong to other data.
std::optional<ReadJournal> SaveWizard::keptRead() const {
    const auto g = group();
    if (!g) return std::nullopt;
    auto kept = DeviceToFile::keptRead(targetPath().toStdString());
    // An empty value stands for all items, so it matches only a kept read that has no item either.
    const std::optional<int> item = allItems() ? std::nullopt : chosenNumber();
    if (!kept || kept->group != *g || kept->item != item) return std::nullopt;
    if (controllerDifference(kept->identity, connection_.identity())) return std::nullopt;
    return kept;
}

// Save, or with `resume` go on from the partial files (their comment lines are the
// first read's, kept in its header).
void SaveWizard::save(bool resume) {
    SaveRequest request{device_, *group(), std::nullopt, {}, targetPath().toStdString()};
    request.resume = resume;
    request.commentFromJournal = resume;
    // Only a file the user agreed to overwrite is replaced; one that appears during the
    // read is kept, and the data goes to a .recovered file beside it.
    request.existing = replaceConfirmed_ ? ExistingTarget::Replace : ExistingTarget::Keep;
    // The item stays empty for a whole group. Otherwise readItem turns the chosen number into what
    // the request expects.
    if (!allItems() && list_ && chosenNumber()) request.item = list_->readItem(*chosenNumber());
    const QString comment = comment_->toPlainText();
    // Splitting an empty text would still give one empty line, hence the test. Blank lines within
    // a comment are kept: "a", an empty line and "b" give three entries.
    if (!comment.isEmpty() && !resume) {
        for (const QString& line : comment.split('\n')) request.comment.push_back(line.toStdString());
    }
    // Opened before the save starts and closed in saved. The callback lets the window stop the
    // running save.
    transferWindow_->openTransfer([this] { saver_.cancel(); });
    auto started = saver_.save(request, *transferWindow_, [this](const SaveOutcome& outcome) { saved(outcome); });
    // A save that did not start is reported as a failed write through the same function, so the
    // window closes and saveFinished is still emitted.
    if (!started) {
        SaveOutcome failed;
        failed.kind = SaveOutcome::Kind::WriteFailed;
        failed.detail = started.error().message;
        saved(failed);
    }
}

// Fills the outcome page. The detail text grows by lines: first the reason for a lost controller
// or an unwritten file, then a notice, then the kept part. Other kinds add no reason of their own.
void SaveWizard::saved(const SaveOutcome& outcome) {
    transferWindow_->closeTransferWindow();
    outcome_->setText(qtx(outcome.saved() ? txtDataHadSaved : txtDataSavingInterrupted));
    QString reason;
    if (outcome.kind == SaveOutcome::Kind::Lost) {
        reason = QString::fromStdString(St(SaveText::ControllerSilent)) + "\n" + QString::fromStdString(outcome.detail);
    } else if (outcome.kind == SaveOutcome::Kind::WriteFailed) {
        reason = QString::fromStdString(St(SaveText::FileNotWritten)) + "\n" + QString::fromStdString(outcome.detail);
    }
    if (!outcome.notice.empty()) reason += (reason.isEmpty() ? "" : "\n") + QString::fromStdString(outcome.notice);
    // With 4096 of 16384 bytes kept, the text names both numbers and the path of the partial file.
    // With 0 bytes the line is left out.
    if (outcome.keptBytes > 0) {
        reason += (reason.isEmpty() ? "" : "\n") +
                  QString::fromStdString(Tx(msgPartialKeptWindow, {std::to_string(outcome.keptBytes),
                                                                   std::to_string(outcome.totalBytes),
                                                                   partialPathOf(targetPath().toStdString())}));
    }
    outcomeDetail_->setText(reason);
    // The line log is offered only when the controller was lost; a file that could not be written
    // brings no offer.
    if (outcome.kind == SaveOutcome::Kind::Lost) {
        lineLogOffer_->offerAfterFailure();
    } else {
        lineLogOffer_->withdraw();
    }
    // Emitted last, so a receiver finds the outcome page complete.
    emit saveFinished(outcome.saved());
}

// The offer widget is made in the constructor, so the log can be set as soon as the wizard exists.
void SaveWizard::setLineLog(const SessionLineLog* log) { lineLogOffer_->setLineLog(log); }

} // namespace ctl
