/*
 * Builds the main window and routes its commands: menus, tool bar, two stacked pages, a remark box
 * and three status panels. Work on the device goes through the callables in hooks_; a command
 * whose hook is not set is disabled or does nothing. The constructor builds everything with
 * provisional settings, and the first show schedules startUp(), which reads or creates the
 * settings file, selects the port and fills the panels. look_ and copySupported_, together with
 * the hooks, decide which commands are enabled. settings_ holds the language and port chosen for
 * this run, even where writing them failed. A change of language needs RefreshMainCaptions()
 * afterwards, as the widgets keep the texts they were given.
 */
#include "gui/app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/IniFile.h"
#include "core/common/MessageTexts.h"
#include "core/link/DeviceTypes.h"
#include "gui/app/AppResources.h"
#include "gui/app/DeviceInfoDialog.h"
#include "gui/app/LineLogDialog.h"
#include "gui/app/PortDialog.h"
#include "gui/app/LogoPages.h"
#include "gui/app/AboutDialog.h"
#include "gui/events/EventEditorWindow.h"
#include "gui/app/LanguageDialog.h"
#include "gui/app/UiText.h"
#include "gui/app/MessageDialog.h"
#include "gui/app/Version.h"

namespace ctl {
namespace {

// The projector submenu's items and their design captions.
constexpr std::array<std::pair<const char*, const char*>, 4> kProjectorItems = {{
    {"mTamrodedigi32U", "Tamrode digi 32U"},
    {"mTamrodeGenius", "Tamrode genius"},
    {"mTamrodedigi64U", "Tamrode digi 64U"},
    {"mTamrodedigi128U", "Tamrode digi 128U"},
}};
// "ProjectorEditors=1" in [Setup] shows the items with these captions; they open the
// projector editors.
constexpr std::string_view kKeyProjectorEditors = "ProjectorEditors";

// The width is a lower limit that fitWidthToTexts() may exceed; the height stays the same
// throughout.
constexpr int kWindowWidth = 343;
constexpr int kWindowHeight = 435;
constexpr int kStatusBarSpacing = 8; // between and beside the status panels, with their frames
// The page numbers follow the order in which buildPages() adds the pages to pages_.
constexpr int kStartPage = 0;     // "Alap"
constexpr int kConnectedPage = 1; // "Kapcsolodva"

// A menu caption of "-" makes the item a separator line; the item keeps its command
// connection. Qt styles would print a separator's text as a section title, so the
// "-" itself is not kept as text.
void setCaption(QAction* item, const QString& caption) {
    // Both states are set on every call, so an item drawn as a line turns back into a normal one
    // when it gets a real caption.
    const bool separator = caption == QLatin1String("-");
    item->setSeparator(separator);
    item->setText(separator ? QString() : caption);
}

// Drops the mnemonic mark of a menu text: "&Event" becomes "Event". A later '&' stays, and a text
// without one comes back unchanged.
QString withoutFirstAmpersand(QString text) {
    const auto i = text.indexOf(QLatin1Char('&'));
    if (i >= 0) text.remove(i, 1);
    return text;
}

// The parent owns the action. A menu or tool bar the action is added to only shows it, so one must
// be passed that lives as long as the action is used.
QAction* makeAction(QObject* parent, const char* name, const QString& caption = {}) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(name);
    return action;
}

QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    initAppResources();
    setMessageReader(MessageReader::Window); // advice names this program's dialogs, not the command line's
    setObjectName("frmMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The menus come first because the tool bar's copy buttons are connected to the menu's copy
    // items. All four parts must exist before RefreshMainCaptions() and applyLook() below, which
    // write to widgets of each.
    buildMenus();
    buildToolBar();
    buildPages();
    buildStatusBar();
    setFixedSize(kWindowWidth, kWindowHeight);

    // Every dialog exists once, for the whole run.
    portDialog_ = new PortDialog(this);
    lineLogDialog_ = new LineLogDialog(this);
    languageDialog_ = new LanguageDialog(this);
    messageDialog_ = new MessageDialog(this);
    deviceInfoDialog_ = new DeviceInfoDialog(this);
    aboutDialog_ = new AboutDialog(this);
    auto* eventEditor = new EventEditorWindow(
        this, {[this] { aboutDialog_->exec(); }, [this](const QString& a, const QString& b) { showMessage(a, b); }});
    hooks_.eventEditor = [eventEditor](const std::string& title) {
        eventEditor->openEditor(QString::fromStdString(title));
    };

    // Provisional values, so that the first captions have a language to mark; startUp() puts the
    // real ones in their place.
    settings_ = firstRunSettings();
    RefreshMainCaptions();
    applyLook(WindowLook::NotConnected);
}

MainWindow::~MainWindow() = default;

// Creates the menu structure and its connections. Most titles and captions are left empty here and
// are set by RefreshMainCaptions(), which can run again for another language.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    setupMenu_ = bar->addMenu(QString());
    setupMenu_->setObjectName("mBeallitas");
    portSettingsItem_ = makeAction(this, "mBeallitasKapcsolat");
    setupMenu_->addAction(portSettingsItem_);
    lineLogItem_ = makeAction(this, "mBeallitasVonalnaplo");
    setupMenu_->addAction(lineLogItem_);
    setupMenu_->addSeparator();
    languageMenu_ = setupMenu_->addMenu(QString());
    languageMenu_->setObjectName("mBeallitasNyelv");
    // Language names are fixed, never translated.
    germanItem_ = makeAction(this, "MNyelvDeutsch", "Deutsch (D)");
    dutchItem_ = makeAction(this, "MNyelvDutch", "Dutch (NL)");
    englishItem_ = makeAction(this, "MNyelvEnglish", "English (GB)");
    frenchItem_ = makeAction(this, "MNyelvFrench", "French (FR)");
    hungarianItem_ = makeAction(this, "MNyelvMagyar", "Magyar (HU)");
    frenchItem_->setEnabled(false); // the French texts are incomplete
    // languageItems() reads the item members, so all five must have been created by now.
    for (const auto& [item, language] : languageItems()) {
        languageMenu_->addAction(item);
        // The language is captured by value: the array being walked is a temporary that is gone
        // once the loop ends, long before a click.
        connect(item, &QAction::triggered, this, [this, lang = language] {
            // A failed write is reported but does not stop the change, so the language applies to
            // this run at least. The report comes before setLanguage() and so still appears in the
            // old language.
            const auto written = Settings(programFolder_).writeLanguage(languageSettingName(lang));
            if (!written) reportSettingsError(written.error());
            setLanguage(lang);
            RefreshMainCaptions();
        });
    }
    connect(portSettingsItem_, &QAction::triggered, this, &MainWindow::showPortSettings);
    connect(lineLogItem_, &QAction::triggered, this, &MainWindow::showLineLogSettings);

    communicationMenu_ = bar->addMenu(QString());
    communicationMenu_->setObjectName("mKommunikacio");
    contactItem_ = makeAction(this, "mKommKapcsFelv");
    copyToDeviceItem_ = makeAction(this, "mKommFajlEszkozbe");
    copyToFileItem_ = makeAction(this, "mKommFajlEszkozbol");
    disconnectItem_ = makeAction(this, "mKommKapcsBont");
    communicationMenu_->addAction(contactItem_);
    communicationMenu_->addSeparator();
    communicationMenu_->addAction(copyToDeviceItem_);
    communicationMenu_->addAction(copyToFileItem_);
    communicationMenu_->addSeparator();
    communicationMenu_->addAction(disconnectItem_);

    toolsMenu_ = bar->addMenu(QString());
    toolsMenu_->setObjectName("mEszkozok");
    projectorMenu_ = toolsMenu_->addMenu(QString());
    projectorMenu_->setObjectName("mProjector");
    // Its items are drawn as separator lines; keep all four visible.
    projectorMenu_->setSeparatorsCollapsible(false);
    // The 64U and 128U items open the same 32-channel editor.
    const std::array<ProjectorEditor, 4> editors = {ProjectorEditor::TamDigi32U, ProjectorEditor::TamGenius,
                                                    ProjectorEditor::TamDigi64U, ProjectorEditor::TamDigi64U};
    for (std::size_t i = 0; i < kProjectorItems.size(); ++i) {
        // The caption table, the editor array and projectorItems_ share one index, so a new item
        // needs an entry at the same place in each.
        projectorItems_[i] = makeAction(this, kProjectorItems[i].first, kProjectorItems[i].second);
        projectorMenu_->addAction(projectorItems_[i]);
        connect(projectorItems_[i], &QAction::triggered, this, [this, editor = editors[i]] {
            // The hook is looked up at the click, not when the menu is built, because
            // setLinkHooks() may set it later.
            if (hooks_.projectorEditor) hooks_.projectorEditor(editor);
        });
    }
    eventMenu_ = toolsMenu_->addMenu(QString());
    eventMenu_->setObjectName("mEsemeny");
    eventEditorItem_ = makeAction(this, "mEsemenyTamOut1");
    eventMenu_->addAction(eventEditorItem_);
    connect(eventEditorItem_, &QAction::triggered, this, &MainWindow::eventEditorClicked);

    helpMenu_ = bar->addMenu(QString());
    helpMenu_->setObjectName("mSugo");
    deviceInfoItem_ = makeAction(this, "mSugoInfo");
    aboutItem_ = makeAction(this, "mSugoNevjegy");
    helpMenu_->addAction(deviceInfoItem_);
    helpMenu_->addAction(aboutItem_);
    connect(deviceInfoItem_, &QAction::triggered, this, [this] { deviceInfoDialog_->exec(); });
    connect(aboutItem_, &QAction::triggered, this, [this] { aboutDialog_->exec(); });

    // "Exit" is a top-level item that acts at once.
    exitItem_ = makeAction(this, "mKilepes");
    bar->addAction(exitItem_);
    connect(exitItem_, &QAction::triggered, this, &MainWindow::exitClicked);

    connect(contactItem_, &QAction::triggered, this, &MainWindow::contactClicked);
    connect(disconnectItem_, &QAction::triggered, this, &MainWindow::disconnectClicked);
    connect(copyToDeviceItem_, &QAction::triggered, this, [this] {
        if (hooks_.copyFileToDevice) hooks_.copyFileToDevice();
    });
    connect(copyToFileItem_, &QAction::triggered, this, [this] {
        if (hooks_.copyDeviceToFile) hooks_.copyDeviceToFile();
    });
}

void MainWindow::buildToolBar() {
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName("ToolBar");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(24, 24));
    // Qt::NoContextMenu would pass the right click on to the main window, whose own context menu
    // lets the user hide the tool bar.
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    contactButton_ = makeAction(this, "tbtnKapcsFelv");
    contactButton_->setIcon(QIcon(":/icons/contact.svg"));
    copyToDeviceButton_ = makeAction(this, "tbtnLetoltes");
    copyToDeviceButton_->setIcon(QIcon(":/icons/copy-to-device.svg"));
    copyToFileButton_ = makeAction(this, "tbtnKiolvasas");
    copyToFileButton_->setIcon(QIcon(":/icons/copy-to-file.svg"));
    disconnectButton_ = makeAction(this, "tbtnKapcsBont");
    disconnectButton_->setIcon(QIcon(":/icons/disconnect.svg"));
    toolBar_->addAction(contactButton_);
    toolBar_->addSeparator();
    toolBar_->addAction(copyToDeviceButton_);
    toolBar_->addAction(copyToFileButton_);
    toolBar_->addSeparator();
    toolBar_->addAction(disconnectButton_);

    connect(contactButton_, &QAction::triggered, this, &MainWindow::contactClicked);
    connect(disconnectButton_, &QAction::triggered, this, &MainWindow::disconnectClicked);
    // The copy buttons run the menu items' handlers, so each copy command has one place.
    // updateCommandAvailability() keeps to this: whenever it enables a copy button, it enables the
    // matching menu item too.
    connect(copyToDeviceButton_, &QAction::triggered, copyToDeviceItem_, &QAction::trigger);
    connect(copyToFileButton_, &QAction::triggered, copyToFileItem_, &QAction::trigger);
}

void MainWindow::buildPages() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    pages_ = new QStackedWidget(central);
    pages_->setObjectName("nbMain");
    logoPages_ = buildLogoPages(pages_);
    auto* startPage = new QWidget(pages_);
    startPage->setObjectName("Alap");
    auto* startLayout = new QVBoxLayout(startPage);
    startLayout->setContentsMargins(0, 0, 0, 0);
    startLayout->addWidget(logoPages_);
    pages_->addWidget(startPage);

    auto* connected = new QFrame(pages_);
    connected->setObjectName("Kapcsolodva");
    connected->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(connected);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(10);
    // These names, the values array below and the captions in RefreshMainCaptions() share one
    // order: index 2 is the serial number in all three. Changing one alone would put a caption
    // beside the wrong value.
    const std::array<const char*, 5> captionNames = {"lEszkozTipusK", "lGyartasDatumK", "lSorozatszamK",
                                                     "lSzoftverVerzioK", "lKiadasDatumK"};
    deviceTypeLabel_ = makeLabel(connected, "lEszkozTipus");
    productionDateLabel_ = makeLabel(connected, "lGyartasDatum");
    serialNumberLabel_ = makeLabel(connected, "lSorozatszam");
    softwareVersionLabel_ = makeLabel(connected, "lSzoftverVerzio");
    releaseDateLabel_ = makeLabel(connected, "lKiadasDatum");
    const std::array<QLabel*, 5> values = {deviceTypeLabel_, productionDateLabel_, serialNumberLabel_, softwareVersionLabel_,
                                           releaseDateLabel_};
    QFont bold = deviceTypeLabel_->font();
    bold.setBold(true);
    for (std::size_t i = 0; i < values.size(); ++i) {
        captionLabels_[i] = makeLabel(connected, captionNames[i]);
        values[i]->setFont(bold);
        grid->addWidget(captionLabels_[i], static_cast<int>(i), 0);
        grid->addWidget(values[i], static_cast<int>(i), 1);
    }
    grid->setColumnStretch(1, 1);
    // The empty row below the last value takes the spare height, which keeps the five rows
    // together at the top.
    grid->setRowStretch(static_cast<int>(values.size()), 1);
    pages_->addWidget(connected);
    layout->addWidget(pages_, 1);

    remarkBox_ = new QPlainTextEdit(central);
    remarkBox_->setObjectName("mFoMegjegyzes");
    remarkBox_->setReadOnly(true);
    remarkBox_->setFixedHeight(96);
    layout->addWidget(remarkBox_);
    setCentralWidget(central);
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
    // Panel 0 shows the port, panel 1 the baud rate and panel 2 the connection state. A width of 0
    // marks the panel without a minimum width that takes the remaining room by its stretch of 1.
    const std::array<int, 3> widths = {70, 70, 0};
    for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Port and baud panels grow for long port names (device paths, network ports).
        if (widths[i] > 0) panel->setMinimumWidth(widths[i]);
        bar->addWidget(panel, widths[i] > 0 ? 0 : 1);
        statusPanels_[i] = panel;
    }
}

void MainWindow::setLinkHooks(MainLinkHooks hooks) {
    // Replaces the whole set, not single entries. Which commands can be used depends on which
    // hooks are set, so that is worked out again at once.
    hooks_ = std::move(hooks);
    updateCommandAvailability();
}

// The language menu's items in menu order, each with the language it selects.
std::array<std::pair<QAction*, Language>, 5> MainWindow::languageItems() const {
    return {{{germanItem_, Language::German},
             {dutchItem_, Language::Dutch},
             {englishItem_, Language::English},
             {frenchItem_, Language::French},
             {hungarianItem_, Language::Hungarian}}};
}

// Just the exact name "COM2" gives 2; every other name, such as "COM1" or a device path, gives 1.
int MainWindow::portNumberFor(const std::string& comPortName) { return comPortName == "COM2" ? 2 : 1; }

// Writes the window's texts again in the current language, which must have been set beforehand. It
// can run at any time after the constructor has built the widgets, during a contact too.
void MainWindow::RefreshMainCaptions() {
    setWindowTitle(qtx(txtController) + QLatin1Char(' ') + QString::fromStdString(versionText()));

    const Language current = settings_.language;
    for (const auto& [item, language] : languageItems()) {
        // The weight is set for every item, not just the current one, so the mark leaves the
        // language chosen before.
        QFont font = item->font();
        font.setBold(language == current);
        item->setFont(font);
    }

    const std::array<MainText, 5> captions = {txtDeviceType, txtProducingDate, txtSerialNumber, txtSoftwareVersion,
                                              txtProductionDate};
    for (std::size_t i = 0; i < captions.size(); ++i) captionLabels_[i]->setText(withColon(captions[i]));

    const QString more = QStringLiteral("...");
    setupMenu_->setTitle(qtx(txtSetup));
    setCaption(portSettingsItem_, qtx(txtContact) + more);
    setCaption(lineLogItem_, QString::fromStdString(Tx(msgLineLogMenuItem)));
    languageMenu_->setTitle(qtx(txtLanguage));
    communicationMenu_->setTitle(qtx(txtCommunication));
    setCaption(contactItem_, qtx(txtContactEstablishing));
    setCaption(copyToDeviceItem_, qtx(txtCopyFileToDevice) + more);
    setCaption(copyToFileItem_, qtx(txtCopyDeviceToFile) + more);
    setCaption(disconnectItem_, qtx(txtContactInterrupt));
    toolsMenu_->setTitle(qtx(txtTools));
    projectorMenu_->setTitle(qtx(txtProjectorMaker));
    // Separator lines, unless the settings file shows the projector editors.
    for (std::size_t i = 0; i < projectorItems_.size(); ++i)
        setCaption(projectorItems_[i],
                   projectorEditorsShown_ ? QString::fromUtf8(kProjectorItems[i].second) : QStringLiteral("-"));
    eventMenu_->setTitle(qtx(txtEventEditor));
    setCaption(eventEditorItem_, QString::fromStdString(OperationTypeName(kEventEditorDeviceType)));
    helpMenu_->setTitle(qtx(txtHelp));
    setCaption(deviceInfoItem_, qtx(txtDeviceInformation));
    setCaption(aboutItem_, qtx(txtAbout));
    setCaption(exitItem_, qtx(txtExit));

    contactButton_->setText(qtx(txtContactEstablishing));
    contactButton_->setToolTip(qtx(txtHintContact));
    copyToDeviceButton_->setText(qtx(txtCopyFileToDevice));
    copyToDeviceButton_->setToolTip(qtx(txtCopyFileToDevice));
    copyToFileButton_->setText(qtx(txtCopyDeviceToFile));
    copyToFileButton_->setToolTip(qtx(txtCopyDeviceToFile));
    disconnectButton_->setText(qtx(txtContactInterrupt));
    disconnectButton_->setToolTip(qtx(txtHintDisconnect));

    // Without a contact, the state and the remark are fixed texts that can be set here. With one,
    // the texts about the device belong to whoever set the hooks, so the hook renews them and only
    // the state panel is left to this method.
    if (!hookTrue(hooks_.isConnected)) {
        setConnectionState(qtx(txtNotConnected));
        setRemark(qtx(txtRemarkNoContact));
        return;
    }
    if (hooks_.refreshConnectedTexts) hooks_.refreshConnectedTexts();
    setConnectionState(qtx(txtContactOk));
}

// Switches page, state text and commands together. Copy support counts only for an identified
// device: with WindowLook::Connected, copySupported_ becomes false whatever was passed. The remark
// is reset only when the contact is gone; for a connected look it is left as it stands.
void MainWindow::applyLook(WindowLook look, bool copySupported) {
    look_ = look;
    copySupported_ = look == WindowLook::ConnectedIdentified && copySupported;
    // Has to follow the two assignments above, since it reads both members.
    updateCommandAvailability();
    if (look == WindowLook::NotConnected) {
        pages_->setCurrentIndex(kStartPage);
        setConnectionState(qtx(txtNotConnected));
        setRemark(qtx(txtRemarkNoContact));
    } else {
        pages_->setCurrentIndex(kConnectedPage);
        setConnectionState(qtx(txtContactOk));
    }
}

// Enables the commands the current look allows. Commands whose windows are not
// plugged in yet stay disabled; contact and disconnect follow the look alone.
void MainWindow::updateCommandAvailability() {
    const bool notConnected = look_ == WindowLook::NotConnected;
    const bool toolCopy = look_ == WindowLook::ConnectedIdentified && copySupported_;
    // The menu is more generous than the tool bar. With WindowLook::Connected, menuCopy is true
    // and toolCopy false, so only the menu items can copy. With an identified device that lacks
    // copy support, both are false.
    const bool menuCopy = look_ == WindowLook::Connected || toolCopy;
    contactButton_->setEnabled(notConnected);
    contactItem_->setEnabled(notConnected);
    copyToDeviceButton_->setEnabled(toolCopy && hooks_.copyFileToDevice);
    copyToFileButton_->setEnabled(toolCopy && hooks_.copyDeviceToFile);
    copyToDeviceItem_->setEnabled(menuCopy && hooks_.copyFileToDevice);
    copyToFileItem_->setEnabled(menuCopy && hooks_.copyDeviceToFile);
    disconnectButton_->setEnabled(!notConnected);
    disconnectItem_->setEnabled(!notConnected);
    // The port can be changed only without a contact, because the dialog's answer may select
    // another line.
    portSettingsItem_->setEnabled(notConnected);
    // A callable turns into a bool implicitly only in a condition or beside &&; as a plain
    // argument it needs the cast.
    eventEditorItem_->setEnabled(static_cast<bool>(hooks_.eventEditor));
    for (QAction* item : projectorItems_) item->setEnabled(static_cast<bool>(hooks_.projectorEditor));
}

void MainWindow::setIdentity(const IdentityTexts& texts) {
    deviceTypeLabel_->setText(texts.deviceType);
    productionDateLabel_->setText(texts.productionDate);
    serialNumberLabel_->setText(texts.serialNumber);
    softwareVersionLabel_->setText(texts.softwareVersion);
    releaseDateLabel_->setText(texts.releaseDate);
    // Comes after all five texts, as the width needed by the connected page depends on them.
    fitWidthToTexts();
}

// The window keeps its design size; where the texts of a language need more (the menu
// bar, the connected page, the state panel), it widens rather than cutting them. A long
// line name (a device path, a network or simulator line) does not widen it: the port
// panel shows it shortened in the middle, whole in its tooltip. The user cannot resize
// the window either way.
void MainWindow::fitWidthToTexts() {
    QLabel* portPanel = statusPanels_[0];
    // The tooltip holds the full line name, while the panel may hold a shortened one. Starting
    // from the tooltip lets the name grow back when there is room and avoids shortening it twice.
    const QString fullName = blankBefore(portPanel->toolTip());
    portPanel->setText(fullName);
    // The status bar lays its panels out later: add up what they need now.
    const auto need = [](const QLabel* panel) { return std::max(panel->sizeHint().width(), panel->minimumWidth()); };
    // Three panels give four gaps of 8, so 32 pixels, to which the needs of the panels after the
    // port panel are added.
    int others = kStatusBarSpacing * static_cast<int>(statusPanels_.size() + 1);
    for (std::size_t i = 1; i < statusPanels_.size(); ++i) others += need(statusPanels_[i]);
    // The port panel counts with its minimum width only, so a long name cannot widen the window.
    // With a baud panel of 70 and a state panel of 120, others is 222 and 292 are needed; if menu
    // bar and page need less than 343, the width stays 343 and room is 121. Each call starts from
    // the design width again, so the window also gets narrower when the texts become shorter.
    const int width = std::max({kWindowWidth, menuBar()->sizeHint().width(), others + portPanel->minimumWidth(),
                                centralWidget()->minimumSizeHint().width()});
    const int room = width - others;
    if (need(portPanel) > room) {
        // What the label needs beyond its text, such as its frame and margins. It is taken off the
        // room, so that the shortened text and its surroundings fit together.
        const int frame = portPanel->sizeHint().width() - portPanel->fontMetrics().horizontalAdvance(fullName);
        portPanel->setText(portPanel->fontMetrics().elidedText(fullName, Qt::ElideMiddle, room - frame));
    }
    setFixedSize(width, kWindowHeight);
    // The panels take their new widths now, not at the next pass of the event loop.
    if (QLayout* panels = statusBar()->layout()) panels->activate();
}

IdentityTexts MainWindow::identity() const {
    return {deviceTypeLabel_->text(), productionDateLabel_->text(), serialNumberLabel_->text(), softwareVersionLabel_->text(),
            releaseDateLabel_->text()};
}

// The line in use, which a --port option may have chosen instead of the configured name.
std::string MainWindow::lineInUse() const { return hooks_.portName ? hooks_.portName() : settings_.comPortName; }

void MainWindow::showPortName() {
    // Only the tooltip is written here; fitWidthToTexts() takes the name from it and sets the
    // panel's text, shortened where necessary.
    statusPanels_[0]->setToolTip(QString::fromStdString(lineInUse()));
    fitWidthToTexts();
}

void MainWindow::setRemark(const QString& text) { remarkBox_->setPlainText(text); }

void MainWindow::setConnectionState(const QString& text) {
    statusPanels_[2]->setText(blankBefore(text));
    // The state text shares the status bar with the port name, so a longer state may widen the
    // window or leave less room for the name.
    fitWidthToTexts();
}

void MainWindow::showMessage(const QString& line1, const QString& line2) { messageDialog_->showMessage(line1, line2); }

void MainWindow::showFailure(const QString& line1, const QString& line2, const QString& detail) {
    messageDialog_->showMessage(line1, line2, MessageDialog::Tone::Failure, detail);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window can get further show events, for instance after being hidden; the start-up belongs
    // to the first one only.
    if (startUpScheduled_) return;
    startUpScheduled_ = true;
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // After the window is on screen, as its first activation.
    QTimer::singleShot(0, this, &MainWindow::startUp);
}

void MainWindow::startUp() {
    if (startedUp_) return;
    startedUp_ = true;
    // Marks the start-up as scheduled as well, so that a run ahead of the first show keeps
    // showEvent() from queuing another.
    startUpScheduled_ = true;
    // The title is needed before the first-run dialogs and error boxes, which can open below while
    // the window is already visible. RefreshMainCaptions() sets it again once the language is
    // known.
    setWindowTitle(qtx(txtController) + QLatin1Char(' ') + QString::fromStdString(versionText()));
    std::error_code ec;
    // With the error code, a failure throws nothing and gives an empty path. The settings file is
    // looked for in the working directory at this moment; a later change of directory has no
    // effect on programFolder_.
    programFolder_ = std::filesystem::current_path(ec);

    bool fileHoldsSettings = true;
    // After a failed first-run write the file is not read, since that would replace the values
    // just chosen. After a successful one it is, which also brings in keys the dialogs do not ask
    // for, such as ProjectorEditors.
    if (Settings(programFolder_).needsFirstRun()) fileHoldsSettings = firstRunWrites();
    if (fileHoldsSettings) readSettingsFile();

    // Comes before showPortName(), which asks the portName hook for the line in use when that hook
    // is set.
    if (hooks_.selectPort) hooks_.selectPort(settings_.comPortName, portNumberFor(settings_.comPortName));
    pages_->setCurrentIndex(kStartPage);
    logoPages_->setCurrentIndex(kBuildDistributorRow);
    // Only now is the language settled, so the captions from the constructor are replaced here.
    RefreshMainCaptions();
    applyLook(WindowLook::NotConnected);
    showPortName();
    statusPanels_[1]->setText(blankBefore(QString::number(settings_.baudRate)));
    // Placeholders until a device is identified; setting them also fits the width again.
    setIdentity({" - ", " - ", " - ", " -", " -"});
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center()); // centred at its final width
    emit startUpFinished();
}

// First run: ask for the language and the port, then write them into the file (created
// or completed; its other keys stay). Returns whether the file now holds them; if it
// could not be written the values chosen stay in use.
bool MainWindow::firstRunWrites() {
    const SetupSettings start = Settings(programFolder_).firstRunStart();
    // English applies while the language is being asked for and remains when the dialog returns
    // nothing.
    setLanguage(Language::English);
    if (const auto chosen = languageDialog_->choose()) setLanguage(*chosen);
    settings_.comPortName = start.comPortName;
    settings_.baudRate = start.baudRate;
    if (const auto answer = portDialog_->ask({lineInUse(), settings_.baudRate})) {
        // The dialog shows the line in use, which may differ from the configured name. With "COM1"
        // configured and "COM2" in use, "OK" without a change of port keeps "COM1" for the file,
        // while the baud rate is taken from the answer either way.
        if (answer->portChanged) settings_.comPortName = answer->chosen.comPortName;
        settings_.baudRate = answer->chosen.baudRate;
    }
    // Written even if both dialogs were closed: the file then gets English and the starting port
    // values.
    const auto written = Settings(programFolder_).writeAll(settings_);
    if (!written) reportSettingsError(written.error());
    return written.ok();
}

void MainWindow::readSettingsFile() {
    auto read = Settings(programFolder_).read();
    if (!read) reportSettingsError(read.error());
    // An unreadable file is treated like an empty one, so settings_ holds usable values in either
    // case.
    settings_ = read ? *read : setupFromIni(IniFile{});
    setCurrentLanguage(settings_.language);
    const auto projectorEditors = Settings(programFolder_).readString(kKeyProjectorEditors, "0");
    // Only the exact value "1" shows the projector items; a missing key or a failed read hides
    // them.
    projectorEditorsShown_ = projectorEditors && *projectorEditors == "1";
}

// Keeps the language, its name for the settings file and the current language of the text
// functions in step. It neither writes the file nor renews captions; the callers do that.
void MainWindow::setLanguage(Language language) {
    settings_.language = language;
    settings_.languageName = std::string(languageSettingName(language));
    setCurrentLanguage(language);
}

void MainWindow::applyPortSettings(const PortSettings& port, bool portChanged) {
    settings_.comPortName = port.comPortName;
    settings_.baudRate = port.baudRate;
    statusPanels_[1]->setText(blankBefore(QString::number(port.baudRate)));
    // The hook is called only for a real change of port, so a new baud rate alone does not select
    // the line again.
    if (portChanged && hooks_.selectPort) hooks_.selectPort(port.comPortName, portNumberFor(port.comPortName));
    // Last, because the name shown may come from the hook and should be the one after the
    // selection.
    showPortName();
}

// Only a change of the port changes the line: "OK" alone keeps the line in use (a --port
// line too, which is never written) and stores the configured port name as it was.
void MainWindow::showPortSettings() {
    const auto answer = portDialog_->ask({lineInUse(), settings_.baudRate});
    if (!answer) return;
    const PortSettings port{answer->portChanged ? answer->chosen.comPortName : settings_.comPortName,
                            answer->chosen.baudRate};
    const auto written = Settings(programFolder_).writePort(port.comPortName, port.baudRate);
    if (!written) reportSettingsError(written.error());
    // Applied even when the write failed, so the choice holds for this run.
    applyPortSettings(port, answer->portChanged);
}

// Reads the file at each call and keeps no copy in the window. A missing key gives "off" or an
// empty folder; a failed read leaves that member at its initial value.
LineLogSettings MainWindow::lineLogSettings() const {
    const Settings file(programFolder_);
    const auto mode = file.readString(kKeyLineLog, lineLogModeName(LineLogMode::Off));
    const auto folder = file.readString(kKeyLineLogFolder, "");
    LineLogSettings settings;
    if (mode) settings.mode = lineLogModeNamed(*mode);
    if (folder) settings.folder = *folder;
    return settings;
}

void MainWindow::showLineLogSettings() {
    const auto chosen = lineLogDialog_->ask(lineLogSettings());
    if (!chosen) return;
    const Settings file(programFolder_);
    auto written = file.writeString(kKeyLineLog, lineLogModeName(chosen->mode));
    // The folder is written only after the mode was, so at most one error is reported. If just
    // this write fails, the new mode is already in the file beside the old folder.
    if (written) written = file.writeString(kKeyLineLogFolder, chosen->folder);
    if (!written) reportSettingsError(written.error());
}

// Blocks until the box is closed, so callers carry on with their values only after the user has
// seen the message.
void MainWindow::reportSettingsError(const Error& error) {
    QMessageBox box(QMessageBox::Warning, qtx(txtController) + QLatin1Char(' ') + QString::fromStdString(versionText()),
                    QString::fromStdString(error.message), QMessageBox::Ok, this);
    box.setObjectName("settingsError");
    box.setInformativeText(QString::fromStdString(Tx(msgGoesOnWithShownSettings)));
    box.exec();
}

void MainWindow::closePortIfOpen() {
    // Leaving through "Exit" comes here twice, first from exitClicked() and then from
    // closeEvent(). The check on the open port makes the second call do nothing once the port is
    // closed.
    if (hookTrue(hooks_.isPortOpen) && hooks_.closePort) hooks_.closePort();
}

void MainWindow::contactClicked() {
    // Asks the port itself, not look_, so a click while the port is already open does not start a
    // second contact.
    if (hookTrue(hooks_.isPortOpen)) return;
    if (hooks_.contact) hooks_.contact();
}

void MainWindow::disconnectClicked() {
    // The counterpart of the check in contactClicked(): with no open port there is nothing to end.
    if (!hookTrue(hooks_.isPortOpen)) return;
    if (hooks_.disconnect) hooks_.disconnect();
}

QString MainWindow::eventEditorTitle() const {
    // Built from the captions on display, so it follows the language. A menu title "&Events" and
    // an item "Out" give " Events - Out", with the leading blank.
    return QLatin1Char(' ') + withoutFirstAmpersand(eventMenu_->title()) + QStringLiteral(" - ") +
           withoutFirstAmpersand(eventEditorItem_->text());
}

void MainWindow::eventEditorClicked() {
    if (hooks_.eventEditor) hooks_.eventEditor(eventEditorTitle().toStdString());
}

void MainWindow::exitClicked() {
    closePortIfOpen();
    // close() leads to closeEvent(), the same way out as the window's close button.
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    closePortIfOpen();
    // Closing is never refused and asks nothing; the port has been dealt with before the event is
    // accepted.
    event->accept();
}

} // namespace ctl
