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

namespace ctl {

class EditingTable;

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
    // A file the editor has no reader for changes nothing; the menu's import passes over
    // it without a word, a file named on the command line is reported.
    enum class UnreadFile { Ignored, Reported };
    bool importProfileFrom(const QString& path, UnreadFile unread = UnreadFile::Ignored);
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
    // Shows the page again after a preset cell was taken; `listEnded`: the range ended
    // the list, and the focus goes to the first name.
    void presetCellTaken(bool listEnded);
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

    QMenu* fileMenu_;
    QAction* newItem_;
    QAction* exportItem_;
    QAction* importItem_;
    QAction* importFixtureItem_;
    QAction* listingItem_ = nullptr;
    QAction* aboutItem_;
    QAction* exitItem_;
    QMenu* channelMenu_;
    QAction* copyItem_;
    QAction* pasteItem_;
    QAction* moveItem_ = nullptr;

    QGroupBox* projectorGroup_;
    QLabel* nameLabel_;
    QLineEdit* nameEdit_;
    QLabel* manufacturerLabel_ = nullptr;
    QLineEdit* manufacturerEdit_ = nullptr;
    QLabel* channelCountLabel_;
    QSpinBox* channelCount_;
    QLabel* commentLabel_ = nullptr;
    QPlainTextEdit* comment_ = nullptr;

    QGroupBox* channelGroup_;
    QLabel* channelNamesLabel_;
    QLabel* channelRolesLabel_;
    QLabel* channelNamesLabel2_ = nullptr;  // over the second column of rows
    QLabel* channelRolesLabel2_ = nullptr;
    std::vector<QLineEdit*> channelNameEdits_;
    std::vector<QComboBox*> roleLists_;

    QGroupBox* functionGroup_;
    QLabel* blackoutChannelLabel_;
    QLabel* blackoutOpenLabel_;
    QLabel* blackoutClosedLabel_;
    QSpinBox* blackoutOpen_;
    QSpinBox* blackoutClosed_;
    QCheckBox* blackoutAll_ = nullptr;
    QLabel* lampOnLabel_;
    QLabel* lampOffLabel_;
    QComboBox* lampChannel_;
    QSpinBox* lampOn_;
    QSpinBox* lampOff_;
    QLabel* resetActiveLabel_;
    QComboBox* resetChannel_;
    QSpinBox* resetActive_;
    QLabel* strobeActiveLabel_ = nullptr;
    QComboBox* strobeChannel_ = nullptr;
    QSpinBox* strobeActive_ = nullptr;

    QGroupBox* presetGroup_;
    QTabBar* channelTabs_;
    QCheckBox* percentBox_ = nullptr;
    EditingTable* presetGrid_;

    QGroupBox* sliderGroup_;
    std::vector<QComboBox*> sliderLists_;
    QPushButton* sliderReset_ = nullptr;
};

} // namespace ctl
