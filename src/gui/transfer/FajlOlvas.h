// The save wizard TfrmFajlOlvas: copies data out of the connected controller into a
// file. Pages: 0 group, 1 item list (skipped for "All data"), 2 folder and file name,
// 3 comment, 4 summary, 5 outcome with "Again". The item list of the 32U and 64U
// families and the save itself run through the core's DeviceToFile in the shared
// transfer window; the file appears only once the whole payload is in.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "core/link/Identity.h"
#include "core/read/DeviceToFile.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace ctl {

class SerialLink;
class TransferWindow;

class TfrmFajlOlvas final : public QDialog {
    Q_OBJECT
public:
    TfrmFajlOlvas(SerialLink& link, QWidget* parent = nullptr);
    ~TfrmFajlOlvas() override;

    // Opens the wizard (application-modal, not blocking) for the identified controller;
    // the folder tree starts at `startFolder`.
    void openFor(const Identity& identity, const QString& startFolder);

    int page() const { return page_; }
    TransferWindow* transferWindow() const { return transferWindow_; }
    // The chosen folder and file name, as the save will use them.
    QString targetPath() const;

signals:
    // The outcome page was reached: saved or not.
    void saveFinished(bool saved);

private:
    void buildPages();
    void setCaptions();
    void setHint();
    void setTitle(bool withGroup);
    void cbFajlTipusChange();
    void btnTovabbClick();
    void btnVisszaClick();
    void showPage();
    void enterItemPage();
    void itemListRead(const Result<GroupItemList>& list);
    void lbEgyedek1Click();
    void lOsszesMasolasClick();
    void updateNextOnItemPage();
    void enterFilePage();
    void enterSummaryPage();
    void save();
    void saved(const SaveOutcome& outcome);

    std::optional<SaveGroup> group() const;
    bool allItems() const;
    std::optional<int> chosenNumber() const;

    ReadOperation read_;
    DeviceToFile saver_;
    SaveDevice device_;
    std::vector<SaveGroup> groups_;
    std::optional<GroupItemList> list_;
    std::vector<int> entryNumbers_;
    bool gNamesLoaded = false;
    bool listFailed_ = false;
    bool replaceConfirmed_ = false; // the overwrite question was answered "Yes"
    int page_ = 0;

    QLabel* lVezerSzov;
    QPlainTextEdit* mListaMagyarazat;
    QStackedWidget* Notebook1;
    QComboBox* cbFajlTipus;
    QLabel* lSorsz;
    QLabel* lNev;
    QLabel* lLepesSzam;
    QListWidget* lbEgyedek1;
    QCheckBox* lOsszesMasolas;
    QFileSystemModel* folders_;
    QTreeView* ShellTreeView1;
    QLabel* lFajl;
    QLineEdit* eFajlNev;
    QPlainTextEdit* mMegjegyzes;
    QLabel* lOsszCsoport;
    QLabel* lOsszCsoportAdat;
    QLabel* lOsszEsemeny;
    QLabel* lOsszEsemenyAdat;
    QLabel* lOsszUtvonal;
    QLabel* lOsszUtvonalAdat;
    QLabel* lOsszMegj;
    QPlainTextEdit* mOsszMegj;
    QLabel* lErtesito1;
    QLabel* lErtesito2; // why nothing was saved
    QPushButton* btnVissza;
    QPushButton* btnTovabb;
    QPushButton* btnMegsem;
    TransferWindow* transferWindow_;
};

} // namespace ctl
