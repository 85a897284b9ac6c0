// The save wizard SaveWizard: copies data out of the connected controller into a
// file. Pages: 0 group, 1 item list (skipped for "All data"), 2 folder and file name,
// 3 comment, 4 summary, 5 outcome with "Again". The item list of the 32U and 64U
// families and the save itself run through the core's DeviceToFile in the shared
// transfer window; the file appears only once the whole payload is in. A lost line is
// contacted again; a read that still ends lost, or is cancelled, keeps its partial
// files, and the summary page offers "Resume" when it finds those of the same
// controller, group and item for the chosen file.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "core/link/Identity.h"
#include "core/copy/DeviceToFile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace ctl {

class Connection;
class FileTree;
class LineLogOffer;
class SessionLineLog;
class TransferWindow;

class SaveWizard final : public QDialog {
    Q_OBJECT
public:
    SaveWizard(Connection& connection, QWidget* parent = nullptr);
    ~SaveWizard() override;

    // Opens the wizard (application-modal, not blocking) for the identified controller;
    // the folder tree starts at `startFolder`.
    void openFor(const Identity& identity, const QString& startFolder);

    int page() const { return page_; }
    TransferWindow* transferWindow() const { return transferWindow_; }
    // The chosen folder and file name, as the save will use them.
    QString targetPath() const;
    // The line log the outcome page offers after a failed read.
    void setLineLog(const SessionLineLog* log);
    LineLogOffer* lineLogOffer() const { return lineLogOffer_; }

signals:
    // The outcome page was reached: saved or not.
    void saveFinished(bool saved);

private:
    void buildPages();
    void setCaptions();
    void setHint();
    QString titleFor(std::optional<SaveGroup> group) const;
    void setTitle(bool withGroup);
    void fitWidthToTitles();
    void groupChosen();
    void nextClicked();
    void backClicked();
    void showPage();
    void enterItemPage();
    void itemListRead(const Result<GroupItemList>& list);
    void itemClicked();
    void copyAllClicked();
    void updateNextOnItemPage();
    void enterFilePage();
    void enterSummaryPage();
    // The partial files of an earlier read of this controller, group and item into the
    // chosen file, if any.
    std::optional<ReadJournal> keptRead() const;
    void save(bool resume);
    void saved(const SaveOutcome& outcome);

    std::optional<SaveGroup> group() const;
    bool allItems() const;
    std::optional<int> chosenNumber() const;

    Connection& connection_;
    TransferEngine read_;
    DeviceToFile saver_;
    SaveDevice device_;
    std::vector<SaveGroup> groups_;
    std::optional<GroupItemList> list_;
    std::vector<int> entryNumbers_;
    bool namesLoaded_ = false;
    bool listFailed_ = false;
    bool replaceConfirmed_ = false; // the overwrite question was answered "Yes"
    int page_ = 0;

    QLabel* heading_;
    QPlainTextEdit* hint_;
    QStackedWidget* pages_;
    QComboBox* groupList_;
    QLabel* numberCaption_;
    QLabel* nameHeading_;
    QLabel* stepsCaption_;
    QListWidget* itemList_;
    QCheckBox* copyAll_;
    FileTree* tree_;
    QLabel* fileCaption_;
    QLineEdit* fileName_;
    QPlainTextEdit* comment_;
    QLabel* summaryGroupCaption_;
    QLabel* summaryGroup_;
    QLabel* summaryItemCaption_;
    QLabel* summaryItem_;
    QLabel* summaryPathCaption_;
    QLabel* summaryPath_;
    QLabel* summaryCommentCaption_;
    QPlainTextEdit* summaryComment_;
    QLabel* outcome_;
    QLabel* outcomeDetail_; // why nothing was saved
    LineLogOffer* lineLogOffer_;
    QPushButton* backButton_;
    QPushButton* nextButton_;
    QPushButton* resumeButton_; // "btnResume": the summary page's offer to go on
    QPushButton* cancelButton_;
    TransferWindow* transferWindow_;
};

} // namespace ctl
