/*
 * Leads the user through copying a file into the connected controller on four pages: file, place,
 * summary and outcome. The copy object tests the file, fetches the places and does the copy, and
 * reports places and results through callbacks that fill the pages. page_ decides what Next and
 * Back do, and list_, set before the places are fetched, decides what a click in the list means.
 * The clicks store the choice, the summary page settles the place number of a unit from it, and
 * startCopy() hands the numbers on. Each end of a copy emits copyFinished once.
 */
#include "gui/transfer/CopyWizard.h"

#include <cstdio>

#include <QCheckBox>
#include <QFileInfo>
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
#include <QVBoxLayout>

#include "core/common/MessageTexts.h"
#include "core/files/FileReader.h"
#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/copy/FileAcceptance.h"
#include "core/copy/LineRetry.h"
#include "core/copy/PlaceLists.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"
#include "gui/transfer/FileTree.h"
#include "gui/transfer/LineLogOffer.h"
#include "gui/transfer/TransferWindow.h"
#include "gui/transfer/WizardFrame.h"

namespace ctl {
namespace {

constexpr int kWidth = 412;
constexpr int kHeight = 352;
constexpr int kMaxFileNameLength = 64;
constexpr std::size_t kLargestFile = 8u << 20; // every image and data file is under 2 MB

// The order is that of the pages given to layOutWizardFrame() in buildPages(); showPage() uses the
// value as the index in the stack.
enum Page { kFilePage, kPlacePage, kSummaryPage, kOutcomePage };

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

CopyWizard::CopyWizard(Connection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection), copy_(connection) {
    setUpWizardDialog(*this, "frmFajl");
    // A child of the dialog, so Qt deletes it with the wizard; the one window serves both the
    // reading of the places and the copy.
    transferWindow_ = new TransferWindow(connection.link().scheduler(), this);
    transferWindow_->setCancelAction([this] { copy_.cancel(); });
    copy_.setRetries(kDefaultRetries); // a lost line is contacted again, the copy goes on
    // Only widgets and connections are made here; the captions are set in openFor() and on
    // entering a page, so they follow the language then in use.
    buildPages();
    setFixedSize(kWidth, kHeight);
}

CopyWizard::~CopyWizard() = default;

void CopyWizard::buildPages() {
    WizardFrame frame = createWizardFrame(*this);
    heading_ = frame.heading;
    hint_ = frame.hint;
    pages_ = frame.pages;

    // 0: the PC's folders and files.
    auto* filePage = new QWidget;
    tree_ = new FileTree(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives, filePage);
    connect(tree_, &FileTree::pathChosen, this, &CopyWizard::chooseFile);
    fileCaption_ = namedLabel(filePage, "lFajl");
    fileName_ = new QLineEdit(filePage);
    fileName_->setObjectName("eFajlNev");
    fileName_->setReadOnly(true);
    typeCaption_ = namedLabel(filePage, "lTipus");
    typeValue_ = namedLabel(filePage, "lTipusInf");
    auto* fileGrid = new QGridLayout;
    fileGrid->addWidget(fileCaption_, 0, 0);
    fileGrid->addWidget(fileName_, 0, 1);
    fileGrid->addWidget(typeCaption_, 1, 0);
    fileGrid->addWidget(typeValue_, 1, 1);
    auto* fileLayout = new QVBoxLayout(filePage);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(tree_, 1);
    fileLayout->addLayout(fileGrid);

    // 1: the places in the controller.
    auto* placePage = new QWidget;
    placeList_ = new QListWidget(placePage);
    placeList_->setObjectName("lbFelsorolas");
    placeList_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(placeList_, &QListWidget::itemClicked, this, [this] { placeClicked(); });
    freePlace_ = new QRadioButton(placePage);
    freePlace_->setObjectName("rbUjHelyre");
    freePlace_->setAutoExclusive(false); // a lone button that a list click unticks
    connect(freePlace_, &QRadioButton::clicked, this, [this] { freePlaceClicked(); });
    auto* placeLayout = new QVBoxLayout(placePage);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    placeLayout->addWidget(placeList_, 1);
    placeLayout->addWidget(freePlace_);

    // 2: the summary.
    auto* summaryPage = new QWidget;
    auto* summary = new QGridLayout(summaryPage);
    summary->setContentsMargins(0, 0, 0, 0);
    // The row number is read once, before the caption goes in: the added caption makes the layout
    // grow, and a second reading would put the value one row lower.
    const auto row = [&](QLabel*& caption, const char* captionName, QLabel*& value, const char* valueName) {
        caption = namedLabel(summaryPage, captionName);
        value = namedLabel(summaryPage, valueName);
        value->setWordWrap(true);
        const int at = summary->rowCount();
        summary->addWidget(caption, at, 0, Qt::AlignTop);
        summary->addWidget(value, at, 1);
    };
    row(summaryTypeCaption_, "lOsszTipus", summaryType_, "lOsszTipusAdat");
    row(summaryPathCaption_, "lOsszUtvonal", summaryPath_, "lOsszUtvonalAdat");
    row(summaryDateCaption_, "lOsszDatum", summaryDate_, "lOsszDatumAdat");
    row(summaryVersionCaption_, "lOsszVerzio", summaryVersion_, "lOsszVerzioAdat");
    row(summaryDestinationCaption_, "lOsszCel", summaryDestination_, "lOsszCelAdat");
    summaryCommentCaption_ = namedLabel(summaryPage, "lOsszMegj");
    summaryComment_ = new QPlainTextEdit(summaryPage);
    summaryComment_->setObjectName("mOsszMegj");
    summaryComment_->setReadOnly(true);
    const int commentRow = summary->rowCount();
    summary->addWidget(summaryCommentCaption_, commentRow, 0, Qt::AlignTop);
    summary->addWidget(summaryComment_, commentRow, 1);
    verify_ = new QCheckBox(summaryPage);
    verify_->setObjectName("cbVerify");
    summary->addWidget(verify_, commentRow + 1, 1);
    summary->setColumnStretch(1, 1);
    // The comment box takes the spare height; the rows above keep their own.
    summary->setRowStretch(commentRow, 1);

    // 3: the outcome.
    auto* outcomePage = new QWidget;
    outcome_ = new QPlainTextEdit(outcomePage);
    outcome_->setObjectName("mErtesito");
    outcome_->setReadOnly(true);
    lineLogOffer_ = new LineLogOffer(outcomePage);
    auto* outcomeLayout = new QVBoxLayout(outcomePage);
    outcomeLayout->setContentsMargins(0, 0, 0, 0);
    outcomeLayout->addWidget(outcome_);
    outcomeLayout->addWidget(lineLogOffer_);

    layOutWizardFrame(*this, frame, {filePage, placePage, summaryPage, outcomePage})->setContentsMargins(8, 8, 8, 8);
    backButton_ = frame.back;
    nextButton_ = frame.next;
    cancelButton_ = frame.cancel;
    connect(backButton_, &QPushButton::clicked, this, [this] { backClicked(); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelClicked(); });
}

// Starts the wizard afresh for the present contact. The dialog object can be opened many times, so
// texts, flags and buttons changed by the last run are put back here. open() returns at once, and
// the rest runs from the clicks.
void CopyWizard::openFor(const QString& startFolder) {
    const Identity& identity = connection_.identity();
    setWindowTitle(qtx(txtDataCopyToDevice) + " - " +
                   q(DeviceDisplayName(identity.gDeviceType, identity.gManufacturerCode)));
    // Widened after the title is set, since the width is measured from it; 412 is the least.
    setFixedSize(std::max(kWidth, titleWidth(*this)), kHeight);
    // The start folder counts at the first opening only; later ones leave the tree where it was.
    if (!treeRooted_) {
        tree_->setCurrentPath(startFolder);
        treeRooted_ = true;
    }
    page_ = kFilePage;
    quitOnClose_ = false;
    heading_->setText(qtx(txtFileChoosingInPc));
    cancelButton_->setText(qtx(txtCancel));
    nextButton_->setText(nextText());
    backButton_->setText(previousText());
    fileCaption_->setText(withColon(txtFile));
    typeCaption_->setText(withColon(txtType));
    verify_->setText(q(Tx(msgVerifyTick)));
    verify_->setChecked(false);
    resetFilePage();
    showPage();
    open();
}

// Back to no file chosen. Clearing the copy object matters most: nextClicked() and skipsPlaces()
// go by copy_.chosen(), not by what the page shows.
void CopyWizard::resetFilePage() {
    copy_.clear();
    chosenPath_.clear();
    nextButton_->setEnabled(false);
    backButton_->hide();
    fileName_->clear();
    typeValue_->setText(" -");
    hint_->setPlainText(qtx(txtNoFileSelectedOrNotCopiable));
}

// Takes a click in the tree through tests of rising cost: a file at all, its name, its size, its
// content. Each refusal first resets the page, so a file accepted earlier does not stay chosen
// after a click on a refused one.
void CopyWizard::chooseFile(const QString& path) {
    const auto refuse = [this](const QString& reason) {
        resetFilePage();
        if (!reason.isEmpty()) hint_->appendPlainText(reason);
    };
    const QFileInfo info(path);
    if (!info.isFile()) return refuse({}); // a folder: nothing chosen yet
    const std::string name = info.fileName().toStdString();
    if (!hasCopyableName(name)) return refuse(q(Tx(msgFileRefused, {name, nameRefusal(name)})));
    // The limit keeps a huge file from being read into memory whole; `longer` tells that the file
    // goes on past it.
    auto read = readFilePrefix(path.toStdString(), kLargestFile);
    if (!read) return refuse(q(read.error().message));
    // Shifting the limit back by 20 bits turns 8388608 bytes into the 8 shown in the message.
    if (read->longer) return refuse(q(Tx(msgFileRefused, {name, Tx(msgFileTooLarge, {std::to_string(kLargestFile >> 20)})})));
    auto accepted = copy_.choose(info.fileName().toStdString(), std::move(read->bytes));
    if (!accepted) return refuse(q(accepted.error().message));
    chosenPath_ = path;
    showChosenFile();
}

// The file display of page 0 for the accepted file.
void CopyWizard::showChosenFile() {
    // Nothing is read or tested here, which lets Back and "Again" call it for the file accepted
    // before.
    nextButton_->setEnabled(true);
    backButton_->hide();
    // Only the display is cut to 64 characters; chosenPath_ keeps the whole name.
    fileName_->setText(QFileInfo(chosenPath_).fileName().left(kMaxFileNameLength));
    typeValue_->setText(typeText());
    hint_->setPlainText(qtx(txtSelectedFileCanBeCopied));
}

QString CopyWizard::typeText() const {
    const auto& accepted = copy_.chosen();
    if (!accepted) return {};
    return q(fileTypeText(accepted->kind, accepted->deviceType).value_or(""));
}

// False also while no file is chosen, so nextClicked() tests for a file first.
bool CopyWizard::skipsPlaces() const { return copy_.chosen() && !copy_.chosen()->needsPlace; }

void CopyWizard::showPage() { pages_->setCurrentIndex(page_); }

void CopyWizard::nextClicked() {
    switch (page_) {
    case kFilePage:
        if (!copy_.chosen()) return;
        if (skipsPlaces()) {
            enterSummaryPage();
        } else {
            enterPlacePage();
        }
        break;
    case kPlacePage: enterSummaryPage(); break;
    case kSummaryPage: startCopy(); break;
    case kOutcomePage: // "Again": the file chosen before, without a new test
        page_ = kFilePage;
        heading_->setText(qtx(txtFileChoosingInPc));
        nextButton_->setText(nextText());
        backButton_->setText(previousText());
        outcome_->clear();
        lineLogOffer_->withdraw();
        showChosenFile();
        showPage();
        break;
    }
}

void CopyWizard::backClicked() {
    // The place page is shown again without a new reading: its list and choice are still there.
    // Next can be enabled at once, since the summary was reached only with a place accepted.
    if (page_ == kSummaryPage && !skipsPlaces()) {
        page_ = kPlacePage;
        heading_->setText(qtx(txtPlaceChoosingInDevice));
        nextButton_->setText(nextText());
        nextButton_->setEnabled(true);
        showPage();
        return;
    }
    // From the summary this point is reached only for a file that needs no place, so the step back
    // passes over the place page.
    if (page_ == kPlacePage || page_ == kSummaryPage) {
        page_ = kFilePage;
        heading_->setText(qtx(txtFileChoosingInPc));
        nextButton_->setText(nextText());
        showChosenFile();
        showPage();
    }
}

void CopyWizard::cancelClicked() {
    // Set by showEnd() when the contact is gone: closing the wizard then also asks the application
    // to quit, after the dialog itself has closed.
    if (quitOnClose_) {
        close();
        emit quitApplication();
        return;
    }
    close();
}

// Empties everything kept from an earlier list before asking for a new one, because rows, entry
// numbers and the remembered choice belong to one reading. Next stays disabled until the answer or
// a click enables it.
void CopyWizard::enterPlacePage() {
    page_ = kPlacePage;
    heading_->setText(qtx(txtPlaceChoosingInDevice));
    placeList_->clear();
    entryNumbers_.clear();
    units_.clear();
    freeSlot_.reset();
    freePlace_->setText(qtx(txtCopyToFreePlace));
    freePlace_->setChecked(false);
    freePlace_->setEnabled(false);
    freePlace_->hide();
    hint_->clear();
    rememberedRow_ = -1;
    rememberedFree_ = false;
    placeNumber_ = 0;
    elementNumber_ = 0;
    backButton_->show();
    backButton_->setEnabled(true);
    nextButton_->setEnabled(false);
    showPage();
    // Set before the fetch, as placesRead() switches on it.
    list_ = copy_.placeList();
    copy_.fetchPlaces(*transferWindow_, [this](const Result<PlaceChoices>& places) { placesRead(places); });
}

void CopyWizard::placesRead(const Result<PlaceChoices>& places) {
    if (!places) { // the controller fell silent: the work with it has ended
        // A failed reading ends the work with the controller: showEnd() leaves only Close, which
        // also quits.
        showEnd(false, false);
        return;
    }
    // Each row gets its entry number at the same index, so that placeClicked() can turn a row into
    // the number that goes with it.
    for (std::size_t n = 0; n < places->lines.size(); ++n) {
        placeList_->addItem(q(places->lines[n]));
        entryNumbers_.push_back(places->numbers[n]);
    }
    switch (list_) {
    case PlaceList::Units:
        units_ = places->units;
        freeSlot_ = places->freeSlot;
        if (placeList_->count() > 0) placeList_->item(0)->setToolTip(q(Tx(msgFirstUnitKept)));
        freePlace_->show();
        // Without a free slot the button is visible but cannot be chosen, and the hint says why.
        freePlace_->setEnabled(freeSlot_.has_value());
        hint_->setPlainText(qtx(freeSlot_ ? txtSelectPlaceOrCopyToFree : txtSelectPlaceNoFreePlace));
        break;
    case PlaceList::Items:
    case PlaceList::Numbered: hint_->setPlainText(qtx(txtSelectPlaceOrFree)); break;
    case PlaceList::FreePlaceCheck: showFreePlaceAnswer(*places->freePlace); break;
    case PlaceList::None: break;
    }
}

// The unit-library controller's answer: room for the profile, and whether it already
// holds one of the same name (overwritten if the user goes on). The list stays empty.
void CopyWizard::showFreePlaceAnswer(const FreePlaceAnswer& answer) {
    // Both low bits have to be set, which is the value 3. A value of 1 gives the text about effect
    // names, 0 or 2 the one about places; Next stays disabled in both cases.
    if (answer.freeBits != 3) {
        hint_->setPlainText(qtx((answer.freeBits & 1) ? txtNoFreeEffectNameDeleteFirst : txtNoFreePlaceDeleteFirst));
        return;
    }
    hint_->setPlainText(qtx(answer.nameExists ? txtSimilarProjectorExists : txtNoSimilarProjectorFreePlace));
    // An existing profile of the same name does not stop the user; the hint has told of it.
    nextButton_->setEnabled(true);
}

void CopyWizard::placeClicked() {
    const int row = placeList_->currentRow();
    // currentRow() is -1 when the list has no current row; a row without an entry number is passed
    // over as well.
    if (row < 0 || static_cast<std::size_t>(row) >= entryNumbers_.size()) return;
    switch (list_) {
    case PlaceList::Units:
        // The list has already moved its selection, so it is put back. After row 3 was chosen, a
        // click on row 0 returns to row 3; with no row chosen before, the selection is cleared.
        // The free-place button gets its earlier state too, and Next is left as it was.
        if (row == 0) { // the first unit of the list can never be chosen
            if (rememberedRow_ > 0) {
                placeList_->setCurrentRow(rememberedRow_);
            } else {
                placeList_->clearSelection();
                placeList_->setCurrentRow(-1);
            }
            freePlace_->setChecked(rememberedFree_);
            return;
        }
        // A listed unit and the free place exclude each other; the button's auto-exclusion is off,
        // so this is done by hand here and in freePlaceClicked().
        freePlace_->setChecked(false);
        rememberedRow_ = row;
        rememberedFree_ = false;
        nextButton_->setEnabled(true);
        break;
    case PlaceList::Items:
        // Here the number that came with the entry counts, not the row.
        elementNumber_ = entryNumbers_[static_cast<std::size_t>(row)];
        nextButton_->setEnabled(true);
        break;
    case PlaceList::Numbered:
        // Places are counted from 1: the first row, 0, is place 1.
        placeNumber_ = row + 1;
        nextButton_->setEnabled(true);
        break;
    case PlaceList::None:
    case PlaceList::FreePlaceCheck: break;
    }
}

void CopyWizard::freePlaceClicked() {
    // Without auto-exclusion a second click would untick the button, so it is ticked again: only a
    // click in the list takes the choice back.
    freePlace_->setChecked(true);
    placeList_->clearSelection();
    placeList_->setCurrentRow(-1);
    rememberedRow_ = -1;
    rememberedFree_ = true;
    nextButton_->setEnabled(true);
}

// Shows what is about to be copied and settles the place number for a unit list. The clicks in the
// other lists have stored their numbers already.
void CopyWizard::enterSummaryPage() {
    page_ = kSummaryPage;
    heading_->setText(qtx(txtSummary));
    summaryTypeCaption_->setText(withColon(txtType));
    summaryPathCaption_->setText(withColon(txtPath));
    summaryDateCaption_->setText(withColon(txtDate));
    summaryVersionCaption_->setText(withColon(txtVersion2));
    summaryDestinationCaption_->setText(withColon(txtDestination));
    summaryCommentCaption_->setText(withColon(txtComment));
    nextButton_->setText(qtx(txtCopy));
    nextButton_->setEnabled(true);
    backButton_->show();
    backButton_->setEnabled(true);

    const std::string path = chosenPath_.toStdString();
    summaryType_->setText(typeText());
    summaryPath_->setText(chosenPath_);
    // Date and version are looked up by path; one that is not found leaves its field blank.
    auto date = DateText(path, currentLanguage());
    summaryDate_->setText(date ? q(*date) : QString());
    auto version = VersionText(path);
    summaryVersion_->setText(version ? q(*version) : QString());
    const bool toFreePlace = list_ == PlaceList::Units && freePlace_->isChecked() && page_ == kSummaryPage;
    if (list_ == PlaceList::Units) {
        // Either the free slot found by the reading or the number kept for the remembered row:
        // with rememberedRow_ at 2 it is entryNumbers_[2]. Row 0 does not qualify, as the first
        // unit cannot be chosen.
        if (toFreePlace) {
            placeNumber_ = freeSlot_.value_or(0);
        } else if (rememberedRow_ > 0) {
            placeNumber_ = entryNumbers_[static_cast<std::size_t>(rememberedRow_)];
        }
    }
    QString destination = qtx(toFreePlace ? txtToFreePlace : txtChosenPlaceOverwritten);
    if (const QString place = targetPlaceText(toFreePlace); !place.isEmpty()) destination += '\n' + place;
    summaryDestination_->setText(destination);
    summaryComment_->clear();
    // A comment is looked for in data files only, not in firmware.
    if (!isFirmwareKind(copy_.chosen()->kind)) {
        if (auto comment = ReadComment(path)) {
            QStringList lines;
            for (const std::string& line : *comment) lines << q(line);
            summaryComment_->setPlainText(lines.join('\n'));
        }
    }
    // A copy that cannot be read back has its tick disabled, with the reason.
    const auto whyNoVerify = copy_.whyNoVerify();
    // Unticked as well as disabled, because startCopy() reads the tick whether or not the box is
    // enabled.
    if (whyNoVerify) verify_->setChecked(false);
    verify_->setEnabled(!whyNoVerify);
    verify_->setToolTip(whyNoVerify ? q(Tx(msgNoVerifyTooltip, {*whyNoVerify})) : QString());
    hint_->setPlainText(qtx(txtCheckDataPressCopy));
    showPage();
}

// The place the copy goes to, as the place page listed it: the chosen entry, or the
// free unit slot "Copy to free Place" takes. Empty for a file that needs no place.
QString CopyWizard::targetPlaceText(bool toFreePlace) const {
    if (list_ == PlaceList::None || list_ == PlaceList::FreePlaceCheck) return {};
    if (toFreePlace) {
        // The line is built from the slot number, since no row is selected when the free place is
        // taken.
        const UnitSlotEntry freeSlot{placeNumber_, Tx(txtFree), true};
        return q(unitPlaceLine(freeSlot, *copy_.chosen()->route.family)).trimmed();
    }
    // For units the remembered row is the accepted choice; the other lists go by the row now
    // current.
    const int row = list_ == PlaceList::Units ? rememberedRow_ : placeList_->currentRow();
    if (row < 0 || row >= placeList_->count()) return {};
    return placeList_->item(row)->text().trimmed();
}

void CopyWizard::startCopy() {
    // The notification page, empty, behind the transfer window while the copy runs.
    page_ = kOutcomePage;
    heading_->setText(qtx(txtNotification));
    outcome_->clear();
    hint_->clear();
    backButton_->hide();
    nextButton_->setEnabled(false);
    showPage();
    // The page is switched and emptied before this call, so copyEnded() finds the outcome page
    // ready to fill, however soon it runs.
    copy_.copy({CopyTarget{placeNumber_, elementNumber_}, verify_->isChecked()}, *transferWindow_,
               [this](const CopyOutcome& outcome) { copyEnded(outcome); });
}

// Turns the result into the text and buttons of the outcome page. A refusal is handled first,
// since nothing was sent and "Again" can lead back to the file page. The other ends go through
// showEnd(), showFailedVerify() or showInterrupted(); each of these emits copyFinished, so the
// cases below must not emit it again.
void CopyWizard::copyEnded(const CopyOutcome& outcome) {
    using K = CopyOutcome::Kind;
    if (outcome.refused) { // nothing was sent: the controller is as it was
        outcome_->setPlainText(q(outcome.detail));
        nextButton_->setText(qtx(txtAgain));
        nextButton_->setEnabled(true);
        emit copyFinished(false);
        return;
    }
    switch (outcome.kind) {
    case K::Ready:
        // showEnd() replaces the whole text, so a line about the check has to be added after it.
        showEnd(true, false);
        // An empty `verified` counts as not passed. The reason for a missing check is added only
        // when the user had ticked it.
        if (outcome.verified.value_or(false)) {
            outcome_->appendPlainText(q(Tx(msgVerifyPassed)));
        } else if (outcome.nothingVerified && verify_->isChecked()) {
            outcome_->appendPlainText(q(Tx(msgNoVerifyTooltip, {*outcome.nothingVerified})));
        }
        break;
    case K::Mismatch: {
        const auto byteText = [](std::uint8_t value) {
            char text[8];
            std::snprintf(text, sizeof text, "0x%02X", value);
            return std::string(text);
        };
        // A Mismatch has to come with its difference.
        const VerifyDifference& d = *outcome.difference;
        showFailedVerify(q(Tx(msgVerifyDifference, {d.where, byteText(d.written), byteText(d.found)})));
        break;
    }
    // A stop during the check differs from a stop during the copy: the first allows "Again", the
    // second asks for a new contact. With 0 bytes sent, the text says that the copy stopped before
    // writing.
    case K::Cancelled:
        if (outcome.duringVerify) { // the copy is complete; only its check was stopped
            showFailedVerify(q(Tx(msgVerifyCancelled)));
            break;
        }
        // Stopped by the user at the end of a handshake cycle; the disconnect has run.
        showInterrupted(q(Tx(outcome.sent > 0 ? msgCopyStopped : msgCopyStoppedBeforeWriting, {beingWritten()})));
        break;
    case K::Recontact: showEnd(false, true); break;
    case K::Lost:
        // Only a data copy cut off before its check gets the text that names the data and its
        // place. Firmware, and a contact lost during the check, keep the text of showEnd() with
        // the detail below it.
        if (!outcome.duringVerify && !isFirmwareKind(copy_.chosen()->kind)) {
            // A silent controller or a failed line: the contact is closed; what the copy
            // had sent is in the controller.
            showEnd(false, false);
            outcome_->setPlainText(q(Tx(msgCopyStoppedAnswering, {beingWritten()})));
            appendDetail(outcome.detail);
            break;
        }
        showEnd(false, false);
        appendDetail(outcome.detail);
        break;
    case K::Failed: showEnd(false, false); break;
    }
}

// The group of data the copy writes, and the place it goes to: "One Shape, 3 - Star".
std::string CopyWizard::beingWritten() const {
    // Works after the copy too, because the list, the free-place button and the chosen file are
    // left as they were.
    QString what = typeText();
    const bool toFreePlace = list_ == PlaceList::Units && freePlace_->isChecked();
    if (const QString place = targetPlaceText(toFreePlace); !place.isEmpty()) what += ", " + place;
    return what.toStdString();
}

// The technician's reason under the outcome, unless it only says again what the outcome says.
void CopyWizard::appendDetail(const std::string& detail) {
    if (!detail.empty() && detail != Tx(msgControllerStoppedAnswering)) outcome_->appendPlainText(q(detail));
}

// A data copy the user stopped: the controller's data is partly written and the contact
// ended with the disconnect; a new contact and a new copy make it whole.
void CopyWizard::showInterrupted(const QString& what) {
    // Unlike the failed end in showEnd(), this leaves quitOnClose_ alone: Close shuts the wizard
    // and the program goes on. openFor() puts the button's caption back.
    page_ = kOutcomePage;
    heading_->setText(qtx(txtNotification));
    outcome_->setPlainText(what);
    lineLogOffer_->offerAfterFailure();
    hint_->setPlainText(q(Tx(msgMakeContactAndCopyAgain)));
    backButton_->hide();
    nextButton_->setEnabled(false);
    cancelButton_->setText(qtx(txtClose));
    showPage();
    emit copyFinished(false);
}

// For a copy whose check found a difference or was stopped. Next becomes "Again", which leads back
// to the file page with the same file still chosen.
void CopyWizard::showFailedVerify(const QString& why) {
    page_ = kOutcomePage;
    heading_->setText(qtx(txtNotification));
    outcome_->setPlainText(why);
    lineLogOffer_->offerAfterFailure();
    hint_->setPlainText(qtx(txtClickAgainOrCancel));
    backButton_->hide();
    nextButton_->setText(qtx(txtAgain));
    nextButton_->setEnabled(true);
    showPage();
    emit copyFinished(false);
}

// The common end of a copy, and of a failed reading of the places. With `ready` the user may go on
// with "Again"; otherwise only Close is left, and quitOnClose_ makes it emit quitApplication as
// well. `recontact` matters only when `ready` is false: it picks the text about a new contact.
// Callers that want another text or a further line set it after this call.
void CopyWizard::showEnd(bool ready, bool recontact) {
    page_ = kOutcomePage;
    heading_->setText(qtx(txtNotification));
    if (ready) {
        lineLogOffer_->withdraw();
        outcome_->setPlainText(qtx(txtDataCopyReady));
        hint_->setPlainText(qtx(txtClickAgainOrCancel));
        backButton_->hide();
        nextButton_->setText(qtx(txtAgain));
        nextButton_->setEnabled(true);
    } else {
        outcome_->setPlainText(qtx(recontact ? txtUpdateNeedsNewContact : txtContactLostRestart));
        // A controller that restarted into its loader did as it was told: no failure.
        if (!recontact) lineLogOffer_->offerAfterFailure();
        hint_->setPlainText(qtx(txtClickCloseAndRestart));
        backButton_->setEnabled(false);
        nextButton_->setEnabled(false);
        cancelButton_->setText(qtx(txtClose));
        quitOnClose_ = true;
    }
    showPage();
    emit copyFinished(ready);
}

void CopyWizard::setLineLog(const SessionLineLog* log) { lineLogOffer_->setLineLog(log); }

int CopyWizard::progressRepaints() const { return transferWindow_->repaints(); }

} // namespace ctl
