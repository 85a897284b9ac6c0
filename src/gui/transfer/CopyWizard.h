// The file-to-device wizard CopyWizard: copies a .bin file from the PC into the connected
// controller. Pages: 0 the PC's folders and files, with the acceptance test of the
// chosen file; 1 the place in the controller (skipped for files that need none; the
// unit and item lists of the 32U and 64U families are read from the controller first);
// 2 the summary; 3 the outcome, with "Again". What a page does with the controller
// (the acceptance test, the place list, the copy, its verify, and what the outcome
// means for the contact) is the core's FileToDevice; the wizard shows it, in the shared
// transfer window while bytes move.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/copy/FileToDevice.h"


class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace ctl {

class FileTree;
class LineLogOffer;
class SessionLineLog;
class TransferWindow;

class CopyWizard final : public QDialog {
    Q_OBJECT
public:
    CopyWizard(Connection& connection, QWidget* parent = nullptr);
    ~CopyWizard() override;

    // Opens the wizard (application-modal, not blocking) for the identified controller;
    // the tree starts at `startFolder` the first time and keeps its node afterwards.
    void openFor(const QString& startFolder);

    int page() const { return page_; }
    bool quitOnClose() const { return quitOnClose_; }
    TransferWindow* transferWindow() const { return transferWindow_; }
    // What a click on the tree does, for the file at `path`.
    void chooseFile(const QString& path);
    // The place and item number the copy goes to (gPlaceNumber, gElementNumber).
    int placeNumber() const { return placeNumber_; }
    int elementNumber() const { return elementNumber_; }
    // Progress repaints of the last copy window.
    int progressRepaints() const;
    // The line log the outcome page offers after a failed copy.
    void setLineLog(const SessionLineLog* log);
    LineLogOffer* lineLogOffer() const { return lineLogOffer_; }

signals:
    // The outcome page was reached; `ready` when the copy ended well.
    void copyFinished(bool ready);
    // Cancel after a failed copy or a demand for a new contact: the program ends.
    void quitApplication();

private:
    void buildPages();
    void resetFilePage();
    void showChosenFile();
    void nextClicked();
    void backClicked();
    void cancelClicked();
    void showPage();
    void enterPlacePage();
    void placesRead(const Result<PlaceChoices>& places);
    void showFreePlaceAnswer(const FreePlaceAnswer& answer);
    void placeClicked();
    void freePlaceClicked();
    void enterSummaryPage();
    void startCopy();
    void copyEnded(const CopyOutcome& outcome);
    void showEnd(bool ready, bool recontact);
    void showFailedVerify(const QString& why);
    void showInterrupted(const QString& what);
    void appendDetail(const std::string& detail);
    std::string beingWritten() const;
    QString targetPlaceText(bool toFreePlace) const;
    bool skipsPlaces() const;
    QString typeText() const;

    Connection& connection_;
    FileToDevice copy_;
    int page_ = 0;
    bool quitOnClose_ = false;
    bool treeRooted_ = false;

    // The chosen file (accepted by copy_) and the place page's list.
    QString chosenPath_;
    PlaceList list_ = PlaceList::None;
    std::vector<UnitSlotEntry> units_; // every slot of the unit list
    std::optional<int> freeSlot_;      // where "Copy to free Place" goes
    std::vector<int> entryNumbers_;    // the slot or item number of each list line
    int rememberedRow_ = -1;
    bool rememberedFree_ = false;
    int placeNumber_ = 0;
    int elementNumber_ = 0;

    QLabel* heading_;
    QPlainTextEdit* hint_;
    QStackedWidget* pages_;
    FileTree* tree_;
    QLabel* fileCaption_;
    QLineEdit* fileName_;
    QLabel* typeCaption_;
    QLabel* typeValue_;
    QListWidget* placeList_;
    QRadioButton* freePlace_;
    QLabel* summaryTypeCaption_;
    QLabel* summaryType_;
    QLabel* summaryPathCaption_;
    QLabel* summaryPath_;
    QLabel* summaryDateCaption_;
    QLabel* summaryDate_;
    QLabel* summaryVersionCaption_;
    QLabel* summaryVersion_;
    QLabel* summaryDestinationCaption_;
    QLabel* summaryDestination_;
    QLabel* summaryCommentCaption_;
    QPlainTextEdit* summaryComment_;
    QCheckBox* verify_;
    QPlainTextEdit* outcome_;
    LineLogOffer* lineLogOffer_;
    QPushButton* backButton_;
    QPushButton* nextButton_;
    QPushButton* cancelButton_;
    TransferWindow* transferWindow_;
};

} // namespace ctl
