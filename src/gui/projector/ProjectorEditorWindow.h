// The projector editor: one window for the three profile models, built from the model's
// table of differences (channel count, rows, roles, menu items). It shows the profile
// of its ProfileEditorSession and forwards each action to the editing rules of the
// core; after every change the whole window is shown anew from the profile.
#pragma once

#include "core/projector/ProfileEditorSession.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class QTableWidget;

namespace ctl {

class ProjectorEditorWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProjectorEditorWindow(ProfileModel model, QWidget* parent = nullptr);
    ~ProjectorEditorWindow() override;

    const ProjectorProfile& profile() const { return session_.profile(); }
    bool isModified() const { return session_.isModified(); }
    // The folder the file dialogs start in (the "Patch" setting).
    const QString& patchFolder() const { return patchFolder_; }

    // The file operations behind the menu items, without their dialogs. Failures are
    // shown in an error box; the return value says whether the operation was done.
    bool exportProfileTo(const QString& path);
    bool importProfileFrom(const QString& path);
    bool exportListingTo(const QString& path);
    bool importFixtureFrom(const QString& path, const QString& mode);

    // What the file dialogs ask: open or save, title, filters, suggested name. Replaced
    // by tests; the answer is a path, empty for Cancel.
    struct FileQuestion {
        bool save;
        QString title;
        QStringList filters;
        QString suggested;
    };
    using FileChooser = std::function<QString(const FileQuestion&)>;
    void setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }

    // The menu items, as the user chooses them (dialogs included).
    bool newProfile();
    bool exportProfile();
    bool importProfile();
    bool exportListing();
    bool importFixture();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    QWidget* buildProjectorGroup();
    QWidget* buildChannelGroup();
    QWidget* buildSpecialGroup();
    QWidget* buildPresetGroup();
    QWidget* buildSliderGroup();
    void buildMenus();
    void setCaptions();

    // Shows every part of the window from the profile.
    void showProfile();
    void showChannelRows();
    void showChannelLists();
    void showFunctions();
    void showPresetPage();
    void showSliders();

    int currentChannel() const;
    void channelNameLeft(int channel);
    void roleChosen(int channel, int index);
    void presetCellChanged(int row, int column);
    void openChannelMenu(const QPoint& position);
    void paste(PasteKind kind);

    // Takes the channel count or a name still being typed.
    void takePendingEdits();
    // Export / Discard / Cancel when the profile has unexported changes; true when the
    // caller may go on.
    bool mayDiscardChanges();
    QString chooseFile(const FileQuestion& question);
    void showError(const QString& message);
    void rememberFolder(const QString& path);

    ProfileEditorSession session_;
    const EditorTraits& traits_;
    const ModelLimits& limits_;
    QString patchFolder_;
    FileChooser fileChooser_;
    bool showing_ = false;  // true while the window is filled from the profile

    QMenu* mFajl;
    QAction* mFajlUj;
    QAction* mFajlExportFajlba;
    QAction* mFajlImpotFajlba;
    QAction* mFajlImportQxf;
    QAction* XTbe1 = nullptr;
    QAction* mNevjegy;
    QAction* mKilepes;
    QMenu* pmCsatMasol;
    QAction* mMasol;
    QAction* mBeilleszt;
    QAction* mAthelyez = nullptr;

    QGroupBox* lEgyseg;
    QLabel* lEgysegNev;
    QLineEdit* eEgysegNev;
    QLabel* lGyartoNev = nullptr;
    QLineEdit* eGyartoNev = nullptr;
    QLabel* lCsatSzam;
    QSpinBox* seCsatSzam;
    QLabel* lMegjegyzes = nullptr;
    QPlainTextEdit* mMegjegyzes = nullptr;

    QGroupBox* lCsatornak;
    QLabel* lCsatornaNevek;
    QLabel* lCsatornaSpecialis;
    std::vector<QLineEdit*> eCsatNev;
    std::vector<QComboBox*> cbSpecial;

    QGroupBox* lSpecialis;
    QLabel* lBoCsatNev;
    QLabel* lBoNyitva;
    QLabel* lBoZarva;
    QSpinBox* seBoNyitva;
    QSpinBox* seBoZarva;
    QCheckBox* cbBoOsszes = nullptr;
    QLabel* lBeLampOn;
    QLabel* lKiLampOn;
    QComboBox* cbLampOn;
    QSpinBox* seLampBe;
    QSpinBox* seLampKi;
    QLabel* lAktivReset;
    QComboBox* cbReset;
    QSpinBox* seResetAktiv;
    QLabel* lAktivStrobo = nullptr;
    QComboBox* cbStrobo = nullptr;
    QSpinBox* seStroboAktiv = nullptr;

    QGroupBox* lTipusok;
    QTabBar* TabControl1;
    QCheckBox* cbSzazalek = nullptr;
    QTableWidget* sgTipusok;

    QGroupBox* lCsatRendPotihoz;
    std::vector<QComboBox*> cbPoti;
    QPushButton* btnPotiReset = nullptr;
};

} // namespace ctl
