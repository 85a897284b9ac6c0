/*
 * Runs a four-page wizard that copies one file from the PC into the connected controller: file,
 * place, summary, outcome. The Next button drives it, and its meaning follows page_: go on, start
 * the copy, or go round again with the same file. What the user picked lives in chosen_, while the
 * remembered row and the place and element numbers carry the destination from the place page to
 * the copy plan. Each exchange with the controller, be it a list read or the copy, first puts its
 * plan in chosen_ and then goes through one shared routine, which reports back in a callback. A
 * lost contact ends the wizard for good, leaving just a button that quits the application.
 */
#include "gui/transfer/Fajl.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/app/MessageTexts.h"
#include "core/files/FileReader.h"
#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/transfer/DataFileHeader.h"
#include "core/transfer/DataKind.h"
#include "core/upgrade/CopyPlan.h"
#include "core/upgrade/FileAcceptance.h"
#include "core/read/ItemLists.h"
#include "core/read/ReadJob.h"
#include "core/upgrade/InformationReads.h"
#include "core/upgrade/UnitLibraryDownload.h"
#include "core/upgrade/WizardPlaces.h"
#include "gui/app/UiText.h"
#include "gui/transfer/CopyRun.h"
#include "gui/transfer/TransferWindow.h"

namespace ctl {
namespace {

constexpr int kWidth = 412;
constexpr int kHeight = 352;
constexpr int kMaxFileNameLength = 64;
// The limit is 8 * 1,048,576 = 8,388,608 bytes. chooseFile reads no more than this into memory and
// refuses a file that goes on beyond it.
constexpr std::size_t kLargestFile = 8u << 20; // every image and data file is under 2 MB

// The values are indexes into Notebook1, so their order must match the order in which buildPages
// adds the pages. A new page has to be inserted at the same position in both.
enum Page { kFilePage, kPlacePage, kSummaryPage, kOutcomePage };

QLabel* namedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QPushButton* namedButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

QString nextText() { return qtx(txtNext) + " >>"; }
QString previousText() { return "<< " + qtx(txtPrevious); }
QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// State of one pass through the wizard, kept between pages and reused by "Again". path, file and
// accepted belong together: chooseFile sets them after all tests have passed and resetFilePage
// clears them, so a set accepted means that file holds the tested bytes.
struct TfrmFajl::Chosen {
    QString path;
    std::vector<std::uint8_t> file;
    std::optional<AcceptedFile> accepted;
    PlaceList list = PlaceList::None;
    std::vector<UnitSlotEntry> units; // the occupied slots, in slot order
    // Filled just before each run and moved out by runInTransferWindow, so it can't be run twice.
    TransferPlan plan;                // the job the transfer window runs next
    // Taken from the controller's free-place answer and handed to the profile download plan in
    // startCopy.
    int nameSlot = 0;                 // unit-library controllers: the preset name slot they show
};

// CopyRun keeps a reference to the connection's link, so the connection must outlive this dialog.
// buildPages has to run here, because the other methods use the widgets without testing for null.
TfrmFajl::TfrmFajl(Connection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection), run_(std::make_unique<CopyRun>(connection.link())),
      chosen_(std::make_unique<Chosen>()) {
    setObjectName("frmFajl");
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    transferWindow_ = new TransferWindow(this);
    buildPages();
    setFixedSize(kWidth, kHeight);
}

// Defined here because deleting chosen_ needs the full definition of Chosen, which exists in this
// source file and not in the class declaration.
TfrmFajl::~TfrmFajl() = default;

// Creates the widgets once and leaves them without captions. openFor and the methods that enter a
// page set the texts each time, so the same widgets serve every opening of the dialog.
void TfrmFajl::buildPages() {
    lVezerSzov = namedLabel(this, "lVezerSzov");
    QFont bold = lVezerSzov->font();
    bold.setBold(true);
    lVezerSzov->setFont(bold);
    mListaMagyarazat = new QPlainTextEdit(this);
    mListaMagyarazat->setObjectName("mListaMagyarazat");
    mListaMagyarazat->setReadOnly(true);
    mListaMagyarazat->setFixedHeight(56);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");

    // 0: the PC's folders and files.
    auto* filePage = new QWidget;
    files_ = new QFileSystemModel(this);
    files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
    files_->setRootPath(QString());
    ShellTreeView1 = new QTreeView(filePage);
    ShellTreeView1->setObjectName("ShellTreeView1");
    ShellTreeView1->setModel(files_);
    ShellTreeView1->setHeaderHidden(true);
    // Column 0 is the name. The size, type and date columns of the file model are hidden.
    for (int column = 1; column < files_->columnCount(); ++column) ShellTreeView1->hideColumn(column);
    // A click on a folder arrives here as well. chooseFile then refuses it and thereby drops the
    // file chosen before.
    connect(ShellTreeView1, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { chooseFile(files_->filePath(index)); });
    lFajl = namedLabel(filePage, "lFajl");
    eFajlNev = new QLineEdit(filePage);
    eFajlNev->setObjectName("eFajlNev");
    eFajlNev->setReadOnly(true);
    lTipus = namedLabel(filePage, "lTipus");
    lTipusInf = namedLabel(filePage, "lTipusInf");
    auto* fileGrid = new QGridLayout;
    fileGrid->addWidget(lFajl, 0, 0);
    fileGrid->addWidget(eFajlNev, 0, 1);
    fileGrid->addWidget(lTipus, 1, 0);
    fileGrid->addWidget(lTipusInf, 1, 1);
    auto* fileLayout = new QVBoxLayout(filePage);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(ShellTreeView1, 1);
    fileLayout->addLayout(fileGrid);

    // 1: the places in the controller.
    auto* placePage = new QWidget;
    lbFelsorolas = new QListWidget(placePage);
    lbFelsorolas->setObjectName("lbFelsorolas");
    lbFelsorolas->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // itemClicked is emitted for mouse clicks and not for setCurrentRow, so the handler can move
    // the selection itself without calling itself again.
    connect(lbFelsorolas, &QListWidget::itemClicked, this, [this] { lbFelsorolasClick(); });
    rbUjHelyre = new QRadioButton(placePage);
    rbUjHelyre->setObjectName("rbUjHelyre");
    rbUjHelyre->setAutoExclusive(false); // a lone button that a list click unticks
    connect(rbUjHelyre, &QRadioButton::clicked, this, [this] { rbUjHelyreClick(); });
    auto* placeLayout = new QVBoxLayout(placePage);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    placeLayout->addWidget(lbFelsorolas, 1);
    placeLayout->addWidget(rbUjHelyre);

    // 2: the summary.
    auto* summaryPage = new QWidget;
    auto* summary = new QGridLayout(summaryPage);
    summary->setContentsMargins(0, 0, 0, 0);
    // Appends a caption and value pair and stores both labels in the members passed by reference.
    // A new grid layout already counts one row, so the five pairs land in rows 1 to 5, the comment
    // in row 6 and the verify tick in row 7.
    const auto row = [&](QLabel*& caption, const char* captionName, QLabel*& value, const char* valueName) {
        caption = namedLabel(summaryPage, captionName);
        value = namedLabel(summaryPage, valueName);
        value->setWordWrap(true);
        const int at = summary->rowCount();
        summary->addWidget(caption, at, 0, Qt::AlignTop);
        summary->addWidget(value, at, 1);
    };
    row(lOsszTipus, "lOsszTipus", lOsszTipusAdat, "lOsszTipusAdat");
    row(lOsszUtvonal, "lOsszUtvonal", lOsszUtvonalAdat, "lOsszUtvonalAdat");
    row(lOsszDatum, "lOsszDatum", lOsszDatumAdat, "lOsszDatumAdat");
    row(lOsszVerzio, "lOsszVerzio", lOsszVerzioAdat, "lOsszVerzioAdat");
    row(lOsszCel, "lOsszCel", lOsszCelAdat, "lOsszCelAdat");
    lOsszMegj = namedLabel(summaryPage, "lOsszMegj");
    mOsszMegj = new QPlainTextEdit(summaryPage);
    mOsszMegj->setObjectName("mOsszMegj");
    mOsszMegj->setReadOnly(true);
    const int commentRow = summary->rowCount();
    summary->addWidget(lOsszMegj, commentRow, 0, Qt::AlignTop);
    summary->addWidget(mOsszMegj, commentRow, 1);
    cbVerify = new QCheckBox(summaryPage);
    cbVerify->setObjectName("cbVerify");
    summary->addWidget(cbVerify, commentRow + 1, 1);
    summary->setColumnStretch(1, 1);
    // The comment box takes the spare height, so the rows above keep their natural size.
    summary->setRowStretch(commentRow, 1);

    // 3: the outcome.
    auto* outcomePage = new QWidget;
    mErtesito = new QPlainTextEdit(outcomePage);
    mErtesito->setObjectName("mErtesito");
    mErtesito->setReadOnly(true);
    auto* outcomeLayout = new QVBoxLayout(outcomePage);
    outcomeLayout->setContentsMargins(0, 0, 0, 0);
    outcomeLayout->addWidget(mErtesito);

    // Added in the order of Page, since showPage uses page_ directly as the index.
    for (QWidget* page : {filePage, placePage, summaryPage, outcomePage}) Notebook1->addWidget(page);

    btnVissza = namedButton(this, "btnVissza");
    btnTovabb = namedButton(this, "btnTovabb");
    btnMegsem = namedButton(this, "btnMegsem");
    connect(btnVissza, &QPushButton::clicked, this, [this] { btnVisszaClick(); });
    connect(btnTovabb, &QPushButton::clicked, this, [this] { btnTovabbClick(); });
    connect(btnMegsem, &QPushButton::clicked, this, [this] { btnMegsemClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnVissza);
    buttons->addStretch();
    buttons->addWidget(btnTovabb);
    buttons->addWidget(btnMegsem);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(lVezerSzov);
    layout->addWidget(Notebook1, 1);
    layout->addWidget(mListaMagyarazat);
    layout->addLayout(buttons);
}

// Puts the wizard back to its first page and shows it. open() returns at once, so the caller
// learns the result from the copyFinished signal and not from this call.
void TfrmFajl::openFor(const QString& startFolder) {
    const Identity& identity = connection_.identity();
    setWindowTitle(qtx(txtDataCopyToDevice) + " - " +
                   q(DeviceDisplayName(identity.gDeviceType, identity.gManufacturerCode)));
    // The start folder counts at the first opening only. Later openings leave the tree where the
    // user last was.
    if (!treeRooted_) {
        const QModelIndex start = files_->index(startFolder);
        ShellTreeView1->setCurrentIndex(start);
        ShellTreeView1->expand(start);
        ShellTreeView1->scrollTo(start);
        treeRooted_ = true;
    }
    page_ = kFilePage;
    quitOnClose_ = false;
    lVezerSzov->setText(qtx(txtFileChoosingInPc));
    btnMegsem->setText(qtx(txtCancel));
    btnTovabb->setText(nextText());
    btnVissza->setText(previousText());
    lFajl->setText(withColon(txtFile));
    lTipus->setText(withColon(txtType));
    cbVerify->setText(q(Tx(msgVerifyTick)));
    cbVerify->setChecked(false);
    resetFilePage();
    showPage();
    open();
}

// Returns page 0 to "nothing chosen". With accepted empty and Next disabled, the wizard can't
// leave this page until chooseFile accepts a file.
void TfrmFajl::resetFilePage() {
    chosen_->accepted.reset();
    chosen_->path.clear();
    chosen_->file.clear();
    btnTovabb->setEnabled(false);
    btnVissza->hide();
    eFajlNev->clear();
    lTipusInf->setText(" -");
    mListaMagyarazat->setPlainText(qtx(txtNoFileSelectedOrNotCopiable));
}

// Tests the clicked path from the cheapest check to the dearest: kind of entry and name, then
// size, then content against the connected device type. chosen_ is filled only after the last
// test, so a refusal at any step leaves no half-chosen file behind.
void TfrmFajl::chooseFile(const QString& path) {
    const auto refuse = [this](const QString& reason) {
        resetFilePage();
        // Appended, because resetFilePage has just written the general "not copiable" text. A
        // folder or an unsuitable name gives no reason and shows that text alone.
        if (!reason.isEmpty()) mListaMagyarazat->appendPlainText(reason);
    };
    const QFileInfo info(path);
    if (!info.isFile() || !hasCopyableName(info.fileName().toStdString())) return refuse({});
    auto read = readFilePrefix(path.toStdString(), kLargestFile);
    if (!read) return refuse(q(read.error().message));
    if (read->longer) return refuse(info.fileName() + ": larger than any file this tool copies.");
    // Must come before the bytes are moved into chosen_, since it examines them in place.
    auto accepted = acceptFile(connection_.identity().gDeviceType, info.fileName().toStdString(), read->bytes);
    if (!accepted) return refuse(q(accepted.error().message));
    chosen_->path = path;
    chosen_->file = std::move(read->bytes);
    chosen_->accepted = *accepted;
    showChosenFile();
}

// The file display of page 0 for the accepted file.
void TfrmFajl::showChosenFile() {
    btnTovabb->setEnabled(true);
    btnVissza->hide();
    // The cut to 64 characters affects the display only. chosen_->path keeps the full name for
    // reading the file's details.
    eFajlNev->setText(QFileInfo(chosen_->path).fileName().left(kMaxFileNameLength));
    lTipusInf->setText(typeText());
    mListaMagyarazat->setPlainText(qtx(txtSelectedFileCanBeCopied));
}

QString TfrmFajl::typeText() const {
    if (!chosen_->accepted) return {};
    return q(fileTypeText(chosen_->accepted->kind, chosen_->accepted->deviceType).value_or(""));
}

// True when the accepted file needs no place in the controller, in which case Next and Back both
// pass over the place page. With no accepted file it is false.
bool TfrmFajl::skipsPlaces() const { return chosen_->accepted && !chosen_->accepted->needsPlace; }

void TfrmFajl::showPage() { Notebook1->setCurrentIndex(page_); }

void TfrmFajl::btnTovabbClick() {
    switch (page_) {
    case kFilePage:
        if (!chosen_->accepted) return;
        if (skipsPlaces()) {
            enterSummaryPage();
        } else {
            enterPlacePage();
        }
        break;
    // No test of the choice is needed here: enterPlacePage disables Next, and it is enabled again
    // by a valid choice or by a good free-place answer.
    case kPlacePage: enterSummaryPage(); break;
    case kSummaryPage: startCopy(); break;
    case kOutcomePage: // "Again": the file chosen before, without a new test
        page_ = kFilePage;
        lVezerSzov->setText(qtx(txtFileChoosingInPc));
        btnTovabb->setText(nextText());
        btnVissza->setText(previousText());
        mErtesito->clear();
        showChosenFile();
        showPage();
        break;
    }
}

void TfrmFajl::btnVisszaClick() {
    // Goes back without calling enterPlacePage, so the list, the selection and the ticked button
    // are still there and the controller isn't asked again. Going back to the file page instead
    // means that the next step forward builds the place list anew.
    if (page_ == kSummaryPage && !skipsPlaces()) {
        page_ = kPlacePage;
        lVezerSzov->setText(qtx(txtPlaceChoosingInDevice));
        btnTovabb->setText(nextText());
        btnTovabb->setEnabled(true);
        showPage();
        return;
    }
    if (page_ == kPlacePage || page_ == kSummaryPage) {
        page_ = kFilePage;
        lVezerSzov->setText(qtx(txtFileChoosingInPc));
        btnTovabb->setText(nextText());
        showChosenFile();
        showPage();
    }
}

void TfrmFajl::btnMegsemClick() {
    // Set by showEnd after the contact has ended. The button then closes the dialog first and asks
    // for the whole application to quit.
    if (quitOnClose_) {
        close();
        emit quitApplication();
        return;
    }
    close();
}

// Clears the former choice, shows the page, then finds out which places there are. Numbered places
// are made up locally, while units, items and the unit library's free room must be read from the
// controller, so their lists are filled later by placeListRead or freePlaceChecked.
void TfrmFajl::enterPlacePage() {
    page_ = kPlacePage;
    lVezerSzov->setText(qtx(txtPlaceChoosingInDevice));
    lbFelsorolas->clear();
    entryNumbers_.clear();
    chosen_->units.clear();
    rbUjHelyre->setText(qtx(txtCopyToFreePlace));
    rbUjHelyre->setChecked(false);
    rbUjHelyre->setEnabled(false);
    rbUjHelyre->hide();
    mListaMagyarazat->clear();
    // -1 stands for no row. Together with rememberedFree_ it records the last valid choice in a
    // unit list, which lbFelsorolasClick restores after a click that isn't allowed.
    rememberedRow_ = -1;
    rememberedFree_ = false;
    gPlaceNumber = 0;
    gElementNumber = 0;
    btnVissza->show();
    btnVissza->setEnabled(true);
    btnTovabb->setEnabled(false);
    showPage();

    chosen_->list = PlaceList::None;
    if (chosen_->accepted->window == nullptr) { // a profile for the unit library
        chosen_->plan = freePlaceCheckPlan();
        runInTransferWindow(Tx(txtAskingForInfoInProgress), false,
                            [this](int outcome) { freePlaceChecked(outcome == int(CopyRun::Outcome::Ready)); });
        // This return keeps a null window from reaching the code below, which dereferences it.
        // list stays None, so clicks in the empty list have no effect.
        return;
    }
    const UpgradeWindow& window = *chosen_->accepted->window;
    chosen_->list = placeListFor(window, chosen_->accepted->kind);
    switch (chosen_->list) {
    case PlaceList::Numbered: {
        const auto lines = numberedPlaceLines(window.family, chosen_->accepted->kind);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            lbFelsorolas->addItem(q(lines[n]));
            // entryNumbers_ runs parallel to the rows of the list. Numbered places count from 1,
            // so row 0 is place 1.
            entryNumbers_.push_back(static_cast<int>(n) + 1);
        }
        mListaMagyarazat->setPlainText(qtx(txtSelectPlaceOrFree));
        break;
    }
    case PlaceList::Units:
        chosen_->plan = unitNamesPlan(window.family);
        runInTransferWindow(Tx(txtAskingForInfoInProgress), false,
                            [this](int outcome) { placeListRead(outcome == int(CopyRun::Outcome::Ready)); });
        break;
    case PlaceList::Items:
        chosen_->plan = itemNamesPlan(chosen_->accepted->kind);
        runInTransferWindow(Tx(txtAskingForInfoInProgress), false,
                            [this](int outcome) { placeListRead(outcome == int(CopyRun::Outcome::Ready)); });
        break;
    case PlaceList::None: break;
    }
}

// Turns the transfer buffer of the read just finished into list rows. The buffer belongs to the
// last job, so it has to be decoded before another one starts.
void TfrmFajl::placeListRead(bool ok) {
    if (!ok) { // the controller fell silent: the work with it ends here
        closeConnection(true);
        showEnd(false, false);
        return;
    }
    const UpgradeWindow& window = *chosen_->accepted->window;
    if (chosen_->list == PlaceList::Units) {
        chosen_->units = decodeUnitList(run_->buffer(), window.family);
        // Free slots are dropped before the rows are made, so units, entryNumbers_ and the list
        // share one index. A free slot is offered through the radio button instead of a row.
        std::erase_if(chosen_->units, [](const UnitSlotEntry& unit) { return unit.free; });
        for (const UnitSlotEntry& unit : chosen_->units) {
            lbFelsorolas->addItem(q(unitPlaceLine(unit, window.family)));
            entryNumbers_.push_back(unit.slot);
        }
        rbUjHelyre->show();
        const bool freeSlot = freeUnitSlot(chosen_->units, window.family).has_value();
        // With all slots taken the button stays visible but disabled, and the user can only
        // overwrite a listed unit.
        rbUjHelyre->setEnabled(freeSlot);
        mListaMagyarazat->setPlainText(qtx(freeSlot ? txtSelectPlaceOrCopyToFree : txtSelectPlaceNoFreePlace));
        return;
    }
    const std::string freeText = Tx(txtFree);
    // The text for a free place is passed on for building the rows, so unlike units, items need no
    // separate button for a free place. The button stays hidden from enterPlacePage.
    for (const ItemListEntry& item : decodeItemList(run_->buffer(), *groupOfOneItemKind(chosen_->accepted->kind))) {
        lbFelsorolas->addItem(q(itemPlaceLine(item, chosen_->accepted->kind, freeText)));
        entryNumbers_.push_back(item.number);
    }
    mListaMagyarazat->setPlainText(qtx(txtSelectPlaceOrFree));
}

// The unit-library controller's answer: room for the profile, and whether it already
// holds one of the same name (overwritten if the user goes on). The list stays empty.
void TfrmFajl::freePlaceChecked(bool ok) {
    if (!ok) {
        closeConnection(true);
        showEnd(false, false);
        return;
    }
    const FreePlaceAnswer answer = decodeFreePlaceAnswer(run_->buffer());
    chosen_->nameSlot = answer.nameSlot;
    // Both low bits must be set to go on. A value of 1 has bit 0 but lacks bit 1 and reports that
    // no effect name is free; 2 or 0 lacks bit 0 and reports that no place is free. In these cases
    // Next stays disabled.
    if (answer.freeBits != 3) {
        mListaMagyarazat->setPlainText(qtx((answer.freeBits & 1) ? txtNoFreeEffectNameDeleteFirst : txtNoFreePlaceDeleteFirst));
        return;
    }
    mListaMagyarazat->setPlainText(qtx(answer.nameExists ? txtSimilarProjectorExists : txtNoSimilarProjectorFreePlace));
    btnTovabb->setEnabled(true);
}

// Records the clicked row in the form its list needs. Items and numbered places yield their number
// at once, whereas a unit is remembered by row and turned into a slot number by enterSummaryPage.
void TfrmFajl::lbFelsorolasClick() {
    const int row = lbFelsorolas->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= entryNumbers_.size()) return;
    switch (chosen_->list) {
    case PlaceList::Units:
        // The click has already moved the selection, so it is put back. After choosing row 2, a
        // click on row 0 selects row 2 again; after ticking the free place, it clears the list and
        // keeps the tick. Next is left as it was, so a first click here doesn't enable it.
        if (row == 0) { // the first unit of the list can never be chosen
            if (rememberedRow_ > 0) {
                lbFelsorolas->setCurrentRow(rememberedRow_);
            } else {
                lbFelsorolas->clearSelection();
                lbFelsorolas->setCurrentRow(-1);
            }
            rbUjHelyre->setChecked(rememberedFree_);
            return;
        }
        rbUjHelyre->setChecked(false);
        rememberedRow_ = row;
        rememberedFree_ = false;
        btnTovabb->setEnabled(true);
        break;
    case PlaceList::Items:
        gElementNumber = entryNumbers_[static_cast<std::size_t>(row)];
        btnTovabb->setEnabled(true);
        break;
    case PlaceList::Numbered:
        gPlaceNumber = row + 1;
        btnTovabb->setEnabled(true);
        break;
    case PlaceList::None: break;
    }
}

void TfrmFajl::rbUjHelyreClick() {
    // The button isn't auto-exclusive, so a second click would untick it and leave no choice at
    // all. Setting it again keeps the free place chosen until a row is clicked.
    rbUjHelyre->setChecked(true);
    lbFelsorolas->clearSelection();
    lbFelsorolas->setCurrentRow(-1);
    rememberedRow_ = -1;
    rememberedFree_ = true;
    btnTovabb->setEnabled(true);
}

// Shows what will be copied and where to, and settles the slot number for a unit list. The date,
// version and comment are read from the file on disk, while the copy itself sends the bytes held
// since the file was chosen.
void TfrmFajl::enterSummaryPage() {
    page_ = kSummaryPage;
    lVezerSzov->setText(qtx(txtSummary));
    lOsszTipus->setText(withColon(txtType));
    lOsszUtvonal->setText(withColon(txtPath));
    lOsszDatum->setText(withColon(txtDate));
    lOsszVerzio->setText(withColon(txtVersion2));
    lOsszCel->setText(withColon(txtDestination));
    lOsszMegj->setText(withColon(txtComment));
    btnTovabb->setText(qtx(txtCopy));
    btnTovabb->setEnabled(true);
    btnVissza->show();
    btnVissza->setEnabled(true);

    const std::string path = chosen_->path.toStdString();
    lOsszTipusAdat->setText(typeText());
    lOsszUtvonalAdat->setText(chosen_->path);
    auto date = DateText(path, currentLanguage());
    lOsszDatumAdat->setText(date ? q(*date) : QString());
    auto version = VersionText(path);
    lOsszVerzioAdat->setText(version ? q(*version) : QString());
    const bool toFreePlace = chosen_->list == PlaceList::Units && rbUjHelyre->isChecked() && page_ == kSummaryPage;
    lOsszCelAdat->setText(qtx(toFreePlace ? txtToFreePlace : txtChosenPlaceOverwritten));
    // Row and slot differ once free slots have been left out. With slots 1, 2 and 5 occupied, row
    // 2 gives gPlaceNumber 5. For the free place the number comes from freeUnitSlot, and the
    // button can only be ticked when that finds one.
    if (chosen_->accepted->kind == kindCode(DataKind::OneUnit) && chosen_->list == PlaceList::Units) {
        if (toFreePlace) {
            gPlaceNumber = freeUnitSlot(chosen_->units, chosen_->accepted->window->family).value_or(0);
        } else if (rememberedRow_ > 0) {
            gPlaceNumber = entryNumbers_[static_cast<std::size_t>(rememberedRow_)];
        }
    }
    mOsszMegj->clear();
    if (!isFirmwareKind(chosen_->accepted->kind)) {
        if (auto comment = ReadComment(path)) {
            QStringList lines;
            for (const std::string& line : *comment) lines << q(line);
            mOsszMegj->setPlainText(lines.join('\n'));
        }
    }
    // The tick may remain from an earlier file, so it is removed when this one can't be read back.
    if (!canVerify()) cbVerify->setChecked(false);
    cbVerify->setEnabled(canVerify());
    mListaMagyarazat->setPlainText(qtx(txtCheckDataPressCopy));
    showPage();
}

// A data copy into a controller whose memory the read engine can read back.
bool TfrmFajl::canVerify() const {
    return chosen_->accepted && chosen_->accepted->window != nullptr && !isFirmwareKind(chosen_->accepted->kind) &&
           readFamilyOfDeviceType(connection_.identity().gDeviceType) != nullptr;
}

// Builds the plan in one of three ways: from the upgrade window when the file has one, otherwise
// as a profile download or as unit firmware. Nothing goes over the link until runInTransferWindow.
// page_ must stay on the summary until then, because the recording of writes depends on it.
void TfrmFajl::startCopy() {
    lVezerSzov->setText(qtx(txtNotification));
    mErtesito->clear();
    mListaMagyarazat->clear();
    // Starts as an error only to have a value; each branch below replaces it.
    Result<CopyPlan> planned = makeError("");
    if (chosen_->accepted->window != nullptr) {
        planned = planCopy(*chosen_->accepted, chosen_->file, connection_.identity(), CopyTarget{gPlaceNumber, gElementNumber},
                           connection_.link().gBaudRate);
    } else if (chosen_->accepted->kind == kindCode(DataKind::ClassicProjector)) {
        planned = CopyPlan{profileDownloadPlan(chosen_->file, chosen_->nameSlot), false};
    } else if (auto image = readUnitFirmwareImage(chosen_->file)) {
        planned = CopyPlan{unitFirmwarePlan(*image), false};
    } else {
        planned = image.error();
    }
    if (!planned) { // refused before any byte was sent: the controller is as it was
        page_ = kOutcomePage;
        mErtesito->setPlainText(q(planned.error().message));
        btnVissza->hide();
        btnTovabb->setText(qtx(txtAgain));
        showPage();
        emit copyFinished(false);
        return;
    }
    // Only the plan member is moved out, so reentry can still be read in the next statement.
    chosen_->plan = std::move(planned->plan);
    runInTransferWindow(Tx(txtDataCopyToDeviceInProgress), planned->reentry,
                        [this](int outcome) { copyEnded(outcome); });
}

// Decides whether the connection survives the job. After Ready it stays open for a read-back or
// another copy; the other outcomes close it and end the wizard.
void TfrmFajl::copyEnded(int outcome) {
    switch (static_cast<CopyRun::Outcome>(outcome)) {
    case CopyRun::Outcome::Ready:
        // A controller upgraded from its loader now runs its new firmware.
        if (isFirmwareKind(chosen_->accepted->kind)) connection_.markFirmwareUsable();
        if (cbVerify->isChecked() && canVerify()) {
            verifyCopy();
        } else {
            showEnd(true, false);
        }
        break;
    case CopyRun::Outcome::Recontact: // the restart into the loader closed the port
        closeConnection(false);
        showEnd(false, true);
        break;
    case CopyRun::Outcome::Lost:
    case CopyRun::Outcome::Failed:
        closeConnection(true);
        showEnd(false, false);
        break;
    }
}

// Reads back what the copy wrote; a difference fails the copy, though the controller
// still answers, so the user may copy again.
void TfrmFajl::verifyCopy() {
    // Unlike the other transfers, this one passes a cancel handler. The handler just asks the
    // read-back to stop, and the window is closed in the callback below, whichever way it ends.
    transferWindow_->openTransfer([this] { run_->cancelVerify(); });
    const std::string title = windowTitle().toStdString() + " - " + Tx(msgVerifyTick);
    run_->startVerify(connection_.identity().gDeviceType, title, *transferWindow_, [this](const CopyRun::Verified& verified) {
        transferWindow_->closeTransferWindow();
        // Cancelling is tested first, because a stopped read-back may also be incomplete. Tested
        // the other way round, a cancel could be taken for a lost contact and close the
        // connection.
        if (verified.cancelled) {
            showFailedVerify(q(Tx(msgVerifyCancelled)));
        } else if (!verified.completed) {
            closeConnection(true);
            showEnd(false, false);
        } else if (verified.difference) {
            showFailedVerify(q(*verified.difference));
        } else {
            showEnd(true, false);
            // Has to follow showEnd, which replaces the whole text of the box.
            if (verified.nothingToCompare) mErtesito->appendPlainText(q(Tx(msgVerifyNothingToCompare)));
        }
    });
}

// Ends the attempt as failed but leaves the connection open and Next enabled as "Again", in
// contrast to the failure branch of showEnd.
void TfrmFajl::showFailedVerify(const QString& why) {
    page_ = kOutcomePage;
    lVezerSzov->setText(qtx(txtNotification));
    mErtesito->setPlainText(why);
    mListaMagyarazat->setPlainText(qtx(txtClickAgainOrCancel));
    btnVissza->hide();
    btnTovabb->setText(qtx(txtAgain));
    btnTovabb->setEnabled(true);
    showPage();
    emit copyFinished(false);
}

// Shows the final page for a finished copy or for an ended contact. It also serves failed place
// reads, so copyFinished(false) can be emitted before any copy was started.
void TfrmFajl::showEnd(bool ready, bool recontact) {
    page_ = kOutcomePage;
    lVezerSzov->setText(qtx(txtNotification));
    if (ready) {
        mErtesito->setPlainText(qtx(txtDataCopyReady));
        mListaMagyarazat->setPlainText(qtx(txtClickAgainOrCancel));
        btnVissza->hide();
        btnTovabb->setText(qtx(txtAgain));
        btnTovabb->setEnabled(true);
    } else {
        mErtesito->setPlainText(qtx(recontact ? txtUpdateNeedsNewContact : txtContactLostRestart));
        mListaMagyarazat->setPlainText(qtx(txtClickCloseAndRestart));
        // A dead end on purpose: without a connection neither button could do useful work, so only
        // closing remains, and quitOnClose_ turns that into leaving the application.
        btnVissza->setEnabled(false);
        btnTovabb->setEnabled(false);
        btnMegsem->setText(qtx(txtClose));
        quitOnClose_ = true;
    }
    showPage();
    emit copyFinished(ready);
}

// Ends the contact with a proper disconnect if that is wanted and possible. Otherwise it drops RTS
// and closes the port directly, and does nothing if the port is already closed, as after a restart
// into the loader.
void TfrmFajl::closeConnection(bool sendDisconnect) {
    if (sendDisconnect && connection_.canDisconnect()) {
        connection_.disconnect();
        return;
    }
    SerialLink& link = connection_.link();
    if (link.LinkIsOpen()) {
        link.LinkDropRts();
        link.LinkClose();
    }
}

// The shared path for list reads and copies. The caller must have put a fresh plan in chosen_
// first, since it is moved away here. Cancel is hidden and has no handler, so these jobs run to
// their own end.
void TfrmFajl::runInTransferWindow(const std::string& line1, bool reentry, std::function<void(int outcome)> done) {
    transferWindow_->openTransfer({});
    transferWindow_->setCancelVisible(false);
    transferWindow_->showTransferTexts(windowTitle().toStdString(), line1, Tx(txtPleaseWait));
    transferWindow_->setBusy(true);
    const auto progress = [this](std::int64_t total, std::int64_t sent, std::optional<std::int64_t> remaining) {
        TransferProgressState state;
        // Negative counts become 0 before the cast; -1 would otherwise turn into
        // 18,446,744,073,709,551,615.
        state.expectedTotal = static_cast<std::uint64_t>(std::max<std::int64_t>(total, 0));
        state.sent = static_cast<std::uint64_t>(std::max<std::int64_t>(sent, 0));
        state.remainingSeconds = remaining;
        transferWindow_->showTransferProgress(state);
    };
    // The file is copied into the job, so chosen_ still has it for "Again". The transfer window
    // closes before done runs, because done may open it again for the read-back. Writes are
    // recorded only for a copy started from the summary page with the tick set; list reads run
    // while page_ is the place page and so never record.
    run_->start(chosen_->accepted->window, std::move(chosen_->plan), reentry, chosen_->file, progress,
                [this, done = std::move(done)](const CopyRun::Ended& ended) {
                    transferWindow_->closeTransferWindow();
                    done(static_cast<int>(ended.outcome));
                },
                cbVerify->isChecked() && canVerify() && page_ == kSummaryPage);
}

int TfrmFajl::progressRepaints() const { return run_->repaints(); }

} // namespace ctl
