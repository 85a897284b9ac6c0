// The file-to-device wizard CopyWizard: copies a .bin file from the PC into the connected
// controller. Pages: 0 the PC's folders and files, with the acceptance test of the
// chosen file; 1 the place in the controller (skipped for files that need none; the
// unit and item lists of the 32U and 64U families are read from the controller first);
// 2 the summary; 3 the outcome, with "Again". The copy itself runs in the shared
// transfer window through the core's engine, in the window of the file's device type
// (for the unit-library controllers, types 1, 2 and 7, their download window: the
// free-place and name check on the place page, then the profile or firmware job). The
// summary's "Verify" tick reads back what a data copy wrote and compares.
//
// The copy core's types stay in Fajl.cpp: this header meets the save wizard's in the
// moc build, and the two cores' headers do not mix.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>


class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace ctl {

class Connection;
class CopyRun;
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
    void placeListRead(bool ok);
    void freePlaceChecked(bool ok);
    void placeClicked();
    void freePlaceClicked();
    void enterSummaryPage();
    void startCopy();
    void copyEnded(int outcome);
    void verifyCopy();
    void showEnd(bool ready, bool recontact);
    void showFailedVerify(const QString& why);
    bool canVerify() const;
    QString targetPlaceText(bool toFreePlace) const;
    void closeConnection(bool sendDisconnect);
    struct Chosen;
    // Runs the plan waiting in the chosen state in the transfer window.
    // With `recordWrites` the job keeps what it wrote, for the verify.
    void runInTransferWindow(const std::string& line1, bool reentry, std::function<void(int outcome)> done,
                             bool recordWrites = false);
    std::string transferTitle() const;
    bool skipsPlaces() const;
    QString typeText() const;

    Connection& connection_;
    std::unique_ptr<CopyRun> run_;
    int page_ = 0;
    bool quitOnClose_ = false;
    bool treeRooted_ = false;

    // The chosen file, its acceptance and the place page's lists.
    std::unique_ptr<Chosen> chosen_;
    std::vector<int> entryNumbers_; // the slot or item number of each list line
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
