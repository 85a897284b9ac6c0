/*
 * Steps the user through saving data from the connected controller to a .bin file on the PC:
 * group, item or all items, folder and name, comment, summary, outcome. page_ holds the position;
 * btnTovabbClick and btnVisszaClick change it and call showPage, which prepares the page's widgets
 * and refreshes the hint. Item lists and the save itself go through saver_, which answers through
 * itemListRead and saved. gNamesLoaded and list_ keep a read list until a group is picked or the
 * wizard reopens. openFor has to run first, because it sets device_ and groups_.
 */
#include "gui/transfer/FajlOlvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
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
#include <QTreeView>
#include <QVBoxLayout>
#include <array>

#include "core/link/DeviceTypes.h"
#include "core/link/SerialLink.h"
#include "core/read/SaveFileName.h"
#include "core/read/SaveTexts.h"
#include "gui/app/UiText.h"
#include "gui/transfer/TransferWindow.h"
#include "gui/transfer/WizardFrame.h"

namespace ctl {
namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 363;
// Counts the file name with its extension, not the folder.
constexpr int kMaxFileNameLength = 64;

// The order matters twice: the values are the page indexes in Notebook1, and Next and Back step
// through them by adding or subtracting one.
enum Page { kGroupPage, kItemPage, kFilePage, kCommentPage, kSummaryPage, kOutcomePage, kPageCount };

// Hints by group, in SaveGroup order.
constexpr std::array<MainText, 7> kGroupHint = {
    txtAllKindOfControllerData,    txtOneOrAllUnitData,           txtShapesReadFromController,
    txtProgramsReadFromController, txtSequencesReadFromController, txtPresetsReadFromController,
    txtRecordsReadFromController};
// This table and the two below serve the item page, which AllData skips; their first entry keeps
// the other groups at the right index.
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

// Index of a group in the hint tables; a new SaveGroup value needs an entry in each of them.
std::size_t at(SaveGroup group) { return static_cast<std::size_t>(group); }

} // namespace

TfrmFajlOlvas::TfrmFajlOlvas(SerialLink& link, QWidget* parent)
    : QDialog(parent), read_(link), saver_(read_) {
    setUpWizardDialog(*this, "frmFajlOlvas");
    transferWindow_ = new TransferWindow(this);
    buildPages();
    setFixedSize(kWidth, kHeight);
}

TfrmFajlOlvas::~TfrmFajlOlvas() = default;

void TfrmFajlOlvas::buildPages() {
    WizardFrame frame = createWizardFrame(*this);
    lVezerSzov = frame.heading;
    mListaMagyarazat = frame.hint;
    Notebook1 = frame.pages;

    // 0: the groups.
    auto* groupPage = new QWidget;
    cbFajlTipus = new QComboBox(groupPage);
    cbFajlTipus->setObjectName("cbFajlTipus");
    // activated fires only on a user's choice, so refilling the box in openFor does not run
    // cbFajlTipusChange.
    connect(cbFajlTipus, &QComboBox::activated, this, [this](int) { cbFajlTipusChange(); });
    auto* groupLayout = new QVBoxLayout(groupPage);
    groupLayout->addWidget(cbFajlTipus);
    groupLayout->addStretch();

    // 1: the item list.
    auto* itemPage = new QWidget;
    lSorsz = namedLabel(itemPage, "lSorsz");
    lNev = namedLabel(itemPage, "lNev");
    lLepesSzam = namedLabel(itemPage, "lLepesSzam");
    lbEgyedek1 = new QListWidget(itemPage);
    lbEgyedek1->setObjectName("lbEgyedek1");
    // Each entry is one string, so a fixed-pitch font is what keeps its parts lined up from row to
    // row.
    lbEgyedek1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(lbEgyedek1, &QListWidget::itemClicked, this, [this] { lbEgyedek1Click(); });
    lOsszesMasolas = new QCheckBox(itemPage);
    lOsszesMasolas->setObjectName("lOsszesMasolas");
    connect(lOsszesMasolas, &QCheckBox::clicked, this, [this] { lOsszesMasolasClick(); });
    auto* columns = new QHBoxLayout;
    columns->addWidget(lSorsz);
    columns->addWidget(lNev, 1);
    columns->addWidget(lLepesSzam);
    auto* itemLayout = new QVBoxLayout(itemPage);
    itemLayout->addLayout(columns);
    itemLayout->addWidget(lbEgyedek1, 1);
    itemLayout->addWidget(lOsszesMasolas);

    // 2: folder and file name.
    auto* filePage = new QWidget;
    folders_ = newFileSystemModel(this, QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    ShellTreeView1 = newFolderTree(filePage, folders_);
    lFajl = namedLabel(filePage, "lFajl");
    eFajlNev = new QLineEdit(filePage);
    eFajlNev->setObjectName("eFajlNev");
    eFajlNev->setMaxLength(kMaxFileNameLength);
    // The page test is needed because cbFajlTipusChange also writes this field while the group
    // page is showing, where Next depends on the group instead. A name of blanks only counts as
    // empty.
    connect(eFajlNev, &QLineEdit::textChanged, this, [this] {
        if (page_ == kFilePage) btnTovabb->setEnabled(!eFajlNev->text().trimmed().isEmpty());
    });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lFajl);
    nameRow->addWidget(eFajlNev, 1);
    auto* fileLayout = new QVBoxLayout(filePage);
    fileLayout->addWidget(ShellTreeView1, 1);
    fileLayout->addLayout(nameRow);

    // 3: the comment.
    auto* commentPage = new QWidget;
    mMegjegyzes = new QPlainTextEdit(commentPage);
    mMegjegyzes->setObjectName("mMegjegyzes");
    (new QVBoxLayout(commentPage))->addWidget(mMegjegyzes);

    // 4: the summary.
    auto* summaryPage = new QWidget;
    lOsszCsoport = namedLabel(summaryPage, "lOsszCsoport");
    lOsszCsoportAdat = namedLabel(summaryPage, "lOsszCsoportAdat");
    lOsszEsemeny = namedLabel(summaryPage, "lOsszEsemeny");
    lOsszEsemenyAdat = namedLabel(summaryPage, "lOsszEsemenyAdat");
    lOsszUtvonal = namedLabel(summaryPage, "lOsszUtvonal");
    lOsszUtvonalAdat = namedLabel(summaryPage, "lOsszUtvonalAdat");
    lOsszUtvonalAdat->setWordWrap(true);
    lOsszMegj = namedLabel(summaryPage, "lOsszMegj");
    mOsszMegj = new QPlainTextEdit(summaryPage);
    mOsszMegj->setObjectName("mOsszMegj");
    mOsszMegj->setReadOnly(true);
    auto* summary = new QGridLayout(summaryPage);
    summary->addWidget(lOsszCsoport, 0, 0, Qt::AlignTop);
    summary->addWidget(lOsszCsoportAdat, 0, 1);
    summary->addWidget(lOsszEsemeny, 1, 0, Qt::AlignTop);
    summary->addWidget(lOsszEsemenyAdat, 1, 1);
    summary->addWidget(lOsszUtvonal, 2, 0, Qt::AlignTop);
    summary->addWidget(lOsszUtvonalAdat, 2, 1);
    summary->addWidget(lOsszMegj, 3, 0, Qt::AlignTop);
    summary->addWidget(mOsszMegj, 3, 1);
    summary->setColumnStretch(1, 1);

    // 5: the outcome.
    auto* outcomePage = new QWidget;
    lErtesito1 = namedLabel(outcomePage, "lErtesito1");
    lErtesito1->setFont(lVezerSzov->font()); // bold, as the heading
    lErtesito1->setAlignment(Qt::AlignCenter);
    lErtesito2 = namedLabel(outcomePage, "lErtesito2");
    lErtesito2->setAlignment(Qt::AlignCenter);
    lErtesito2->setWordWrap(true);
    lErtesito2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* outcomeLayout = new QVBoxLayout(outcomePage);
    outcomeLayout->addStretch();
    outcomeLayout->addWidget(lErtesito1);
    outcomeLayout->addWidget(lErtesito2);
    outcomeLayout->addStretch();

    // The pages must be listed in the order of enum Page, since showPage uses page_ as the index.
    layOutWizardFrame(*this, frame, {groupPage, itemPage, filePage, commentPage, summaryPage, outcomePage});
    btnVissza = frame.back;
    btnTovabb = frame.next;
    btnMegsem = frame.cancel;
    connect(btnVissza, &QPushButton::clicked, this, &TfrmFajlOlvas::btnVisszaClick);
    connect(btnTovabb, &QPushButton::clicked, this, &TfrmFajlOlvas::btnTovabbClick);
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);
}

// Puts the wizard back to its first page for this controller and returns at once; the result is
// reported later by saveFinished. Folder, captions and groups are set on each opening, so one
// wizard object can serve different controllers one after another.
void TfrmFajlOlvas::openFor(const Identity& identity, const QString& startFolder) {
    device_ = {identity.gDeviceType, identity.gManufacturerCode};
    groups_ = offeredGroups(device_.deviceType);
    gNamesLoaded = false;
    list_.reset();
    page_ = kGroupPage;
    mMegjegyzes->clear();
    lOsszesMasolas->setChecked(false);
    lOsszesMasolas->setEnabled(true);
    lbEgyedek1->clear();
    cbFajlTipus->clear();
    // Filled in the order of groups_, because group() maps the box's index straight back to that
    // vector.
    for (SaveGroup group : groups_) cbFajlTipus->addItem(QString::fromStdString(groupText(group)));
    // Adding the first entry to an empty box selects it; -1 undoes that, so the user starts with
    // no group and Next disabled.
    cbFajlTipus->setCurrentIndex(-1);
    const QModelIndex folder = folders_->index(startFolder);
    ShellTreeView1->setCurrentIndex(folder);
    ShellTreeView1->scrollTo(folder);
    setCaptions();
    showPage();
    open();
}

// Sets the texts that stay the same on all pages. The caption of btnTovabb is left to showPage
// because it depends on the page.
void TfrmFajlOlvas::setCaptions() {
    btnMegsem->setText(qtx(txtCancel));
    btnVissza->setText("<< " + qtx(txtPrevious));
    lFajl->setText(withColon(txtFile));
    lSorsz->setText(qtx(txtNr));
    lNev->setText(qtx(txtName));
    lLepesSzam->setText(qtx(txtSceneNr));
    lOsszesMasolas->setText(qtx(txtCopyAll));
    lOsszCsoport->setText(withColon(txtGroup));
    lOsszEsemeny->setText(withColon(txtEvent));
    lOsszUtvonal->setText(withColon(txtPath));
    lOsszMegj->setText(withColon(txtComment));
}

void TfrmFajlOlvas::setTitle(bool withGroup) {
    QString title = qtx(txtDataCopyFromDevice) + " - " +
                    QString::fromStdString(DeviceDisplayName(device_.deviceType, device_.manufacturerCode));
    if (withGroup && group()) title += " - " + QString::fromStdString(groupText(*group()));
    setWindowTitle(title);
}

// Empty while nothing is selected (index -1) or the index lies outside groups_. Code past the
// group page dereferences the result without a test; that holds because Next there is enabled only
// with a group selected.
std::optional<SaveGroup> TfrmFajlOlvas::group() const {
    const int index = cbFajlTipus->currentIndex();
    if (index < 0 || index >= static_cast<int>(groups_.size())) return std::nullopt;
    return groups_[static_cast<std::size_t>(index)];
}

// AllData counts as all items whatever the check box says, since its item page is never shown.
// With no group selected the comparison is false and the check box alone decides.
bool TfrmFajlOlvas::allItems() const { return group() == SaveGroup::AllData || lOsszesMasolas->isChecked(); }

// Turns the selected row into the controller's own number: with entryNumbers_ 1, 4, 7, row 1 gives
// 4. Empty when all items are to be saved or no row is selected.
std::optional<int> TfrmFajlOlvas::chosenNumber() const {
    const int row = lbEgyedek1->currentRow();
    // clearSelection leaves the current row in place, so the row alone is not enough: after
    // clicking row 2, then ticking and unticking lOsszesMasolas, currentRow is still 2 but nothing
    // is selected.
    if (allItems() || row < 0 || row >= static_cast<int>(entryNumbers_.size()) || !lbEgyedek1->currentItem()->isSelected()) {
        return std::nullopt;
    }
    return entryNumbers_[static_cast<std::size_t>(row)];
}

QString TfrmFajlOlvas::targetPath() const {
    const QString folder = folders_->filePath(ShellTreeView1->currentIndex());
    return QDir(folder).filePath(eFajlNev->text());
}

// Sets heading and hint from the present state, so it has to be called after each change of page,
// group, list or selection. It replaces the whole hint text.
void TfrmFajlOlvas::setHint() {
    const auto g = group();
    QString hint;
    switch (page_) {
    case kGroupPage:
        lVezerSzov->setText(qtx(txtSelectGroup));
        if (groups_.empty()) {
            hint = QString::fromStdString(noGroupReason(device_.deviceType));
        } else {
            hint = g ? qtx(kGroupHint[at(*g)]) : qtx(txtNoGroupSelected);
        }
        break;
    case kItemPage:
        lVezerSzov->setText(qtx(txtSelectItem));
        if (!g) break;
        // The order of the tests counts: a failed read also leaves the list empty and gNamesLoaded
        // false, so it must be recognised before those two cases. An unread list gives a blank
        // hint rather than the one for an empty list.
        if (listFailed_) {
            hint = QString::fromStdString(St(SaveText::ControllerSilent));
        } else if (!gNamesLoaded) {
            hint.clear();
        } else if (lbEgyedek1->count() == 0) {
            hint = qtx(kEmptyListHint[at(*g)]);
        } else if (lOsszesMasolas->isChecked()) {
            hint = qtx(kAllItemsHint[at(*g)]);
        } else if (chosenNumber()) {
            hint = qtx(kOneItemHint[at(*g)]);
        } else {
            hint = qtx(txtNoElementSelected);
        }
        break;
    case kFilePage:
        lVezerSzov->setText(qtx(txtSelectPathAndFilename));
        hint = qtx(txtDataWillSaveOnPath);
        break;
    case kCommentPage:
        lVezerSzov->setText(qtx(txtYouCouldWriteComments));
        hint = qtx(txtCommentHelpsIdentify);
        break;
    case kSummaryPage:
        lVezerSzov->setText(qtx(txtSummary));
        hint = qtx(txtCheckDataPressSave);
        break;
    default:
        lVezerSzov->setText(qtx(txtNotification));
        hint = qtx(txtClickAgainOrCancel);
        break;
    }
    mListaMagyarazat->setPlainText(hint);
}

// A new choice of group makes the list read for the former one invalid; clearing gNamesLoaded
// makes enterItemPage fetch again.
void TfrmFajlOlvas::cbFajlTipusChange() {
    btnTovabb->setEnabled(group().has_value());
    gNamesLoaded = false;
    list_.reset();
    setHint();
    if (group()) eFajlNev->setText(QString::fromStdString(groupText(*group())) + ".bin");
}

// On the summary page this starts the save; on the others it goes one page forward. AllData has no
// items to choose from, so it goes from page 0 to 2.
void TfrmFajlOlvas::btnTovabbClick() {
    if (page_ == kSummaryPage) {
        // Cleared on each attempt, so a Yes given for an earlier file does not carry over to this
        // one.
        replaceConfirmed_ = false;
        if (QFileInfo::exists(targetPath())) {
            QMessageBox question(QMessageBox::Question, windowTitle(),
                                 QDir::toNativeSeparators(targetPath()) + "\n" + QString::fromStdString(St(SaveText::OverwriteQuestion)),
                                 QMessageBox::NoButton, this);
            question.setObjectName("overwriteQuestion");
            QPushButton* yes = question.addButton(qtx(txtYes), QMessageBox::YesRole);
            // No is the default button, so pressing Enter does not overwrite.
            question.setDefaultButton(question.addButton(qtx(txtNo), QMessageBox::NoRole));
            question.exec();
            // Closing the question without an answer counts as No: the wizard stays on the summary
            // page and nothing is read.
            if (question.clickedButton() != yes) return;
            replaceConfirmed_ = true;
        }
        // The outcome page is shown before save() because showPage clears its two labels. A save
        // that cannot start calls saved() at once, and its message would be wiped if the order
        // were reversed.
        page_ = kOutcomePage;
        showPage();
        save();
        return;
    }
    // The remainder serves "Again" on the outcome page: (5 + 1) % 6 is 0, the group page. The
    // group stays selected, and a list already loaded is used again.
    page_ = (page_ + 1) % kPageCount;
    if (page_ == kItemPage && group() == SaveGroup::AllData) page_ = kFilePage;
    showPage();
}

// Mirrors the skip in btnTovabbClick: with AllData, Back from page 2 first gives 1 and then goes
// on to 0.
void TfrmFajlOlvas::btnVisszaClick() {
    if (page_ <= kGroupPage) return;
    --page_;
    if (page_ == kItemPage && group() == SaveGroup::AllData) page_ = kGroupPage;
    showPage();
}

// Brings the widgets in line with page_, which the caller must have set beforehand.
void TfrmFajlOlvas::showPage() {
    Notebook1->setCurrentIndex(page_);
    btnTovabb->setText(page_ == kSummaryPage ? qtx(txtSave) : page_ == kOutcomePage ? qtx(txtAgain) : nextText());
    btnVissza->setVisible(page_ != kGroupPage && page_ != kOutcomePage);
    // Must come before the switch: the page's own code may disable the button again, as the item
    // page does while its list is being read.
    btnTovabb->setEnabled(true);
    switch (page_) {
    case kGroupPage:
        btnTovabb->setEnabled(group().has_value());
        setTitle(false);
        break;
    case kItemPage: enterItemPage(); break;
    case kFilePage: enterFilePage(); break;
    case kCommentPage: mMegjegyzes->setFocus(); break;
    case kSummaryPage: enterSummaryPage(); break;
    default: lErtesito1->clear(); lErtesito2->clear(); break;
    }
    setHint();
}

// Fetches the group's list on the first visit and reuses it afterwards. After a failed read
// gNamesLoaded is still false, so going Back and then Next tries again.
void TfrmFajlOlvas::enterItemPage() {
    setTitle(true);
    if (gNamesLoaded) {
        updateNextOnItemPage();
        return;
    }
    lbEgyedek1->clear();
    entryNumbers_.clear();
    listFailed_ = false;
    // Stays disabled until itemListRead has a result; without a list there is nothing to choose.
    btnTovabb->setEnabled(false);
    // Numbered lists are made at once; the controller's lists are read in the transfer window.
    if (itemListSource(device_.deviceType, *group()) != ItemListSource::Numbered) transferWindow_->openTransfer({});
    auto started = saver_.fetchItemList(device_, *group(), *transferWindow_,
                                        [this](const Result<GroupItemList>& list) { itemListRead(list); });
    // A fetch that cannot start takes the same path as one that fails later, so the window is
    // closed and the failure shown in one place.
    if (!started) itemListRead(started.error());
}

void TfrmFajlOlvas::itemListRead(const Result<GroupItemList>& list) {
    transferWindow_->closeTransferWindow();
    if (!list) {
        listFailed_ = true;
        updateNextOnItemPage();
        setHint();
        // Has to follow setHint, which would otherwise replace the appended message.
        mListaMagyarazat->appendPlainText(QString::fromStdString(list.error().message));
        return;
    }
    list_ = *list;
    // Numbers and texts come from the same list and must stay in the same order, because
    // chosenNumber uses the row as index into entryNumbers_.
    entryNumbers_ = list_->entryNumbers();
    for (const std::string& text : list_->entryTexts()) lbEgyedek1->addItem(QString::fromStdString(text));
    gNamesLoaded = true;
    const bool together = !itemChoiceOffered(device_.deviceType, *group());
    // Where single items are not offered, the box is ticked and locked; otherwise it keeps its
    // state. The locked box is also what lbEgyedek1Click tests to refuse a selection.
    lOsszesMasolas->setChecked(together ? true : lOsszesMasolas->isChecked());
    lOsszesMasolas->setEnabled(!together);
    lbEgyedek1->clearSelection();
    updateNextOnItemPage();
    setHint();
}

// Next needs a loaded list with at least one entry, and either a selected row or the tick for all.
// An empty list keeps it disabled even when the box is ticked.
void TfrmFajlOlvas::updateNextOnItemPage() {
    const bool empty = lbEgyedek1->count() == 0;
    btnTovabb->setEnabled(!listFailed_ && !empty && (chosenNumber() || lOsszesMasolas->isChecked()));
}

void TfrmFajlOlvas::lbEgyedek1Click() {
    if (!lOsszesMasolas->isEnabled()) { // the 32U programs are saved only together
        lbEgyedek1->clearSelection();
        return;
    }
    // Choosing one item and copying all exclude each other. The box must be cleared before setHint
    // and updateNextOnItemPage, as chosenNumber is empty while it is ticked. setChecked does not
    // emit clicked, so lOsszesMasolasClick is not run.
    lOsszesMasolas->setChecked(false);
    setHint();
    updateNextOnItemPage();
}

// Ticking drops the selected row. Unticking does not bring it back, so Next stays disabled until a
// row is clicked.
void TfrmFajlOlvas::lOsszesMasolasClick() {
    if (lOsszesMasolas->isChecked()) lbEgyedek1->clearSelection();
    setHint();
    updateNextOnItemPage();
}

// Proposes a file name from the group and, when a single item is chosen, from its name and number
// too. An item without a name is passed on with an empty one.
void TfrmFajlOlvas::enterFilePage() {
    std::optional<ProposedItem> item;
    if (group() != SaveGroup::AllData && !lOsszesMasolas->isChecked() && list_ && chosenNumber()) {
        const int n = *chosenNumber();
        item = ProposedItem{list_->entryName(n).value_or(""), n, list_->nameShared(n)};
    }
    eFajlNev->setText(QString::fromStdString(proposedFileName(*group(), item)));
}

void TfrmFajlOlvas::enterSummaryPage() {
    lOsszCsoportAdat->setText(QString::fromStdString(groupText(*group())));
    // currentItem is set here: without all items, the item page lets the user go on only with a
    // selected row.
    lOsszEsemenyAdat->setText(allItems() ? qtx(txtAllData) : lbEgyedek1->currentItem()->text());
    lOsszUtvonalAdat->setText(QDir::toNativeSeparators(targetPath()));
    mOsszMegj->setPlainText(mMegjegyzes->toPlainText());
}

// Collects the choices of all pages into one request and starts the save; the result arrives in
// saved(). request.item stays empty when all items are wanted.
void TfrmFajlOlvas::save() {
    SaveRequest request{device_, *group(), std::nullopt, {}, targetPath().toStdString()};
    // Only a file the user agreed to overwrite is replaced; one that appears during the
    // read is kept, and the data goes to a .recovered file beside it.
    request.existing = replaceConfirmed_ ? ExistingTarget::Replace : ExistingTarget::Keep;
    if (!allItems() && list_ && chosenNumber()) request.item = list_->readItem(*chosenNumber());
    const QString comment = mMegjegyzes->toPlainText();
    // Splitting an empty text would give one empty line, so no comment has to stay an empty list.
    // Blank lines inside a comment are kept: "a", blank, "b" gives three entries.
    if (!comment.isEmpty()) {
        for (const QString& line : comment.split('\n')) request.comment.push_back(line.toStdString());
    }
    transferWindow_->openTransfer([this] { saver_.cancel(); });
    auto started = saver_.save(request, *transferWindow_, [this](const SaveOutcome& outcome) { saved(outcome); });
    // A save that cannot start is reported as an outcome too, so the transfer window is closed and
    // saveFinished is emitted in this case as well.
    if (!started) saved({SaveOutcome::Kind::WriteFailed, started.error().message});
}

// Ends each save, whether it finished, failed or never started. An outcome that is neither Lost
// nor WriteFailed leaves the second label empty, and the first one alone tells whether the data
// was saved.
void TfrmFajlOlvas::saved(const SaveOutcome& outcome) {
    transferWindow_->closeTransferWindow();
    lErtesito1->setText(qtx(outcome.saved() ? txtDataHadSaved : txtDataSavingInterrupted));
    QString reason;
    if (outcome.kind == SaveOutcome::Kind::Lost) {
        reason = QString::fromStdString(St(SaveText::ControllerSilent)) + "\n" + QString::fromStdString(outcome.detail);
    } else if (outcome.kind == SaveOutcome::Kind::WriteFailed) {
        reason = QString::fromStdString(St(SaveText::FileNotWritten)) + "\n" + QString::fromStdString(outcome.detail);
    }
    lErtesito2->setText(reason);
    emit saveFinished(outcome.saved());
}

} // namespace ctl
