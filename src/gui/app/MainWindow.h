// The main window: menu, tool bar, start and connected pages, remark box and status
// bar. It owns the settings held in memory and the small dialogs, runs the start-up
// with Controller.ini, and is the mediator between the dialogs and the link: the link
// layer plugs in through MainLinkHooks and drives the window through applyLook() and
// the identity/remark/status setters.
#pragma once

#include <QMainWindow>
#include <array>
#include <utility>
#include <functional>
#include <string>

#include "core/app/Settings.h"
#include "core/trace/SessionLineLog.h"
#include "core/common/Result.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QToolBar;

namespace ctl {

class DeviceInfoDialog;
class PortDialog;
class LineLogDialog;
class AboutDialog;
class LanguageDialog;
class MessageDialog;
struct PortSettings;

// The three looks of the main window (the link's two looks plus the identified one,
// in which the copy commands follow the device's copy support).
enum class WindowLook {
    NotConnected,        // start-up and after a disconnect
    Connected,           // contact made, identity not yet read
    ConnectedIdentified, // identity read; copy commands follow the device's copy support
};

// The four projector editors behind the projector submenu.
enum class ProjectorEditor { TamDigi32U, TamGenius, TamDigi64U, TamDigi128U };

// The identity texts of the connected page, as the identification formats them.
struct IdentityTexts {
    QString deviceType;      // lEszkozTipus
    QString productionDate;  // lGyartasDatum
    QString serialNumber;    // lSorozatszam
    QString softwareVersion; // lSzoftverVerzio
    QString releaseDate;     // lKiadasDatum
};

// What the window needs from the link layer. Every member may be empty: an empty
// query answers false, an empty command does nothing (and its menu entry stays
// disabled where the window decides that itself).
struct MainLinkHooks {
    std::function<bool()> isConnected; // gConnected: decides the caption refresh's last step
    std::function<bool()> isPortOpen;  // contact does nothing while open, disconnect only then
    std::function<void()> closePort;   // RTS off and close, no disconnect command (exit, close box)
    // Port selection at start-up and when the port dialog chose another port: the
    // configured name and the port number it selects (2 for "COM2", otherwise 1). The
    // port stays closed.
    std::function<void(const std::string& comPortName, int portNumber)> selectPort;
    // The name of the line in use, for status panel 0 and the port dialog (after
    // selectPort). Empty hook: the configured name.
    std::function<std::string()> portName;
    // Caption refresh while connected: re-format the stored dates in the current
    // language into the connected page (setIdentity).
    std::function<void()> refreshConnectedTexts;

    std::function<void()> contact;          // show the contact dialog
    std::function<void()> disconnect;       // show the disconnect question
    std::function<void()> copyFileToDevice; // the file-to-device wizard
    std::function<void()> copyDeviceToFile; // the save wizard
    std::function<void(const std::string& dialogTitle)> eventEditor;
    std::function<void(ProjectorEditor)> projectorEditor;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- for the link layer -----------------------------------------------------
    void setLinkHooks(MainLinkHooks hooks);
    const MainLinkHooks& linkHooks() const { return hooks_; }
    // One of the three looks; copySupported matters only for ConnectedIdentified
    // (HasCopySupport of the identified device type).
    void applyLook(WindowLook look, bool copySupported = false);
    void setIdentity(const IdentityTexts& texts);
    // What the connected page shows now.
    IdentityTexts identity() const;
    // The remark box below the pages.
    void setRemark(const QString& text);
    // Status panel 2; the blank in front is added here (" Contact ok").
    void setConnectionState(const QString& text);
    // The message dialog with its two lines (gMessageLine1, gMessageLine2).
    void showMessage(const QString& line1, const QString& line2);
    // The message dialog for a failure: the two lines in red, the cause below them.
    void showFailure(const QString& line1, const QString& line2, const QString& detail);

    // gDialogTitle for the event editor: a blank, the "Event editor" menu caption,
    // " - " and the item's caption (each without its first "&").
    QString eventEditorTitle() const;

    // Settings in memory (gComPortName, gBaudRate, gLanguage/gLanguageName).
    const SetupSettings& settings() const { return settings_; }
    // gProgramFolder: the working folder at start-up.
    const std::filesystem::path& programFolder() const { return programFolder_; }
    // The line log's settings, read from the settings file now (Off when unreadable).
    LineLogSettings lineLogSettings() const;
    // The port number the configured name selects: 2 for exactly "COM2", otherwise 1.
    static int portNumberFor(const std::string& comPortName);

    // Sets every caption from the text tables (start-up and each language change).
    void RefreshMainCaptions();
    // The start-up sequence; runs by itself on the first activation.
    void startUp();
    bool startedUp() const { return startedUp_; }

signals:
    // Emitted at the end of the start-up sequence.
    void startUpFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildPages();
    void buildStatusBar();
    void fitWidthToTexts();

    void setLanguage(Language language);
    std::array<std::pair<QAction*, Language>, 5> languageItems() const;
    void applyPortSettings(const PortSettings& port, bool portChanged);
    std::string lineInUse() const;
    void showPortSettings();
    void showLineLogSettings();
    bool firstRunWrites();
    void readSettingsFile();
    void reportSettingsError(const Error& error);
    void closePortIfOpen();
    void showPortName();
    bool hookTrue(const std::function<bool()>& query) const { return query && query(); }
    void updateCommandAvailability();

    void contactClicked();
    void disconnectClicked();
    void eventEditorClicked();
    void exitClicked();

    MainLinkHooks hooks_;
    SetupSettings settings_;
    std::filesystem::path programFolder_;
    bool startedUp_ = false;
    bool startUpScheduled_ = false;
    WindowLook look_ = WindowLook::NotConnected;
    bool copySupported_ = false;
    bool projectorEditorsShown_ = false;  // [Setup] ProjectorEditors=1

    // Menu
    QMenu* setupMenu_;
    QAction* portSettingsItem_;
    QAction* lineLogItem_;
    QMenu* languageMenu_;
    QAction* germanItem_;
    QAction* dutchItem_;
    QAction* englishItem_;
    QAction* frenchItem_;
    QAction* hungarianItem_;
    QMenu* communicationMenu_;
    QAction* contactItem_;
    QAction* copyToDeviceItem_;
    QAction* copyToFileItem_;
    QAction* disconnectItem_;
    QMenu* toolsMenu_;
    QMenu* projectorMenu_;
    std::array<QAction*, 4> projectorItems_; // mTamrodedigi32U, mTamrodeGenius, mTamrodedigi64U, mTamrodedigi128U
    QMenu* eventMenu_;
    QAction* eventEditorItem_;
    QMenu* helpMenu_;
    QAction* deviceInfoItem_;
    QAction* aboutItem_;
    QAction* exitItem_;

    // Tool bar
    QToolBar* toolBar_;
    QAction* contactButton_;
    QAction* copyToDeviceButton_;
    QAction* copyToFileButton_;
    QAction* disconnectButton_;

    // Pages, remark box, status bar
    QStackedWidget* pages_;
    QStackedWidget* logoPages_;
    std::array<QLabel*, 5> captionLabels_; // lEszkozTipusK .. lKiadasDatumK
    QLabel* deviceTypeLabel_;
    QLabel* productionDateLabel_;
    QLabel* serialNumberLabel_;
    QLabel* softwareVersionLabel_;
    QLabel* releaseDateLabel_;
    QPlainTextEdit* remarkBox_;
    std::array<QLabel*, 3> statusPanels_;

    // The dialogs, created once with the window.
    PortDialog* portDialog_;
    LineLogDialog* lineLogDialog_;
    LanguageDialog* languageDialog_;
    MessageDialog* messageDialog_;
    DeviceInfoDialog* deviceInfoDialog_;
    AboutDialog* aboutDialog_;
};

} // namespace ctl
