#include "gui/app/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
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
#include "core/app/MessageTexts.h"
#include "core/link/DeviceTypes.h"
#include "gui/app/AppResources.h"
#include "gui/app/Info.h"
#include "gui/app/Kommunikacio.h"
#include "gui/app/LogoPages.h"
#include "gui/app/Nevjegy.h"
#include "gui/events/EventEditorWindow.h"
#include "gui/app/Nyelv.h"
#include "gui/app/UiText.h"
#include "gui/app/Uzenet.h"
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

constexpr int kWindowWidth = 343;
constexpr int kWindowHeight = 435;
constexpr int kStatusBarSpacing = 8; // between and beside the status panels, with their frames
constexpr int kStartPage = 0;     // "Alap"
constexpr int kConnectedPage = 1; // "Kapcsolodva"

// A menu caption of "-" makes the item a separator line; the item keeps its command
// connection. Qt styles would print a separator's text as a section title, so the
// "-" itself is not kept as text.
void setCaption(QAction* item, const QString& caption) {
    const bool separator = caption == QLatin1String("-");
    item->setSeparator(separator);
    item->setText(separator ? QString() : caption);
}

QString withoutFirstAmpersand(QString text) {
    const auto i = text.indexOf(QLatin1Char('&'));
    if (i >= 0) text.remove(i, 1);
    return text;
}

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

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    initAppResources();
    setObjectName("frmMain");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildMenus();
    buildToolBar();
    buildPages();
    buildStatusBar();
    setFixedSize(kWindowWidth, kWindowHeight);

    // Every dialog exists once, for the whole run.
    frmKommunikacio = new TfrmKommunikacio(this);
    frmNyelv = new TfrmNyelv(this);
    frmUzenet = new TfrmUzenet(this);
    frmInfo = new TfrmInfo(this);
    frmNevjegy = new TfrmNevjegy(this);
    auto* eventEditor = new EventEditorWindow(
        this, {[this] { frmNevjegy->exec(); }, [this](const QString& a, const QString& b) { showMessage(a, b); }});
    hooks_.eventEditor = [eventEditor](const std::string& title) {
        eventEditor->openEditor(QString::fromStdString(title));
    };

    settings_ = firstRunSettings();
    RefreshMainCaptions();
    applyLook(WindowLook::NotConnected);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::buildMenus() {
    QMenuBar* bar = menuBar();

    mBeallitas = bar->addMenu(QString());
    mBeallitas->setObjectName("mBeallitas");
    mBeallitasKapcsolat = makeAction(this, "mBeallitasKapcsolat");
    mBeallitas->addAction(mBeallitasKapcsolat);
    mBeallitas->addSeparator();
    mBeallitasNyelv = mBeallitas->addMenu(QString());
    mBeallitasNyelv->setObjectName("mBeallitasNyelv");
    // Language names are fixed, never translated.
    MNyelvDeutsch = makeAction(this, "MNyelvDeutsch", "Deutsch (D)");
    MNyelvDutch = makeAction(this, "MNyelvDutch", "Dutch (NL)");
    MNyelvEnglish = makeAction(this, "MNyelvEnglish", "English (GB)");
    MNyelvFrench = makeAction(this, "MNyelvFrench", "French (FR)");
    MNyelvMagyar = makeAction(this, "MNyelvMagyar", "Magyar (HU)");
    MNyelvFrench->setEnabled(false); // the French texts are incomplete
    for (const auto& [item, language] : languageItems()) {
        mBeallitasNyelv->addAction(item);
        connect(item, &QAction::triggered, this, [this, lang = language] {
            const auto written = Settings(programFolder_).writeLanguage(languageSettingName(lang));
            if (!written) reportSettingsError(written.error());
            setLanguage(lang);
            RefreshMainCaptions();
        });
    }
    connect(mBeallitasKapcsolat, &QAction::triggered, this, &TfrmMain::showPortSettings);

    mKommunikacio = bar->addMenu(QString());
    mKommunikacio->setObjectName("mKommunikacio");
    mKommKapcsFelv = makeAction(this, "mKommKapcsFelv");
    mKommFajlEszkozbe = makeAction(this, "mKommFajlEszkozbe");
    mKommFajlEszkozbol = makeAction(this, "mKommFajlEszkozbol");
    mKommKapcsBont = makeAction(this, "mKommKapcsBont");
    mKommunikacio->addAction(mKommKapcsFelv);
    mKommunikacio->addSeparator();
    mKommunikacio->addAction(mKommFajlEszkozbe);
    mKommunikacio->addAction(mKommFajlEszkozbol);
    mKommunikacio->addSeparator();
    mKommunikacio->addAction(mKommKapcsBont);

    mEszkozok = bar->addMenu(QString());
    mEszkozok->setObjectName("mEszkozok");
    mProjector = mEszkozok->addMenu(QString());
    mProjector->setObjectName("mProjector");
    // Its items are drawn as separator lines; keep all four visible.
    mProjector->setSeparatorsCollapsible(false);
    // The 64U and 128U items open the same 32-channel editor.
    const std::array<ProjectorEditor, 4> editors = {ProjectorEditor::TamDigi32U, ProjectorEditor::TamGenius,
                                                    ProjectorEditor::TamDigi64U, ProjectorEditor::TamDigi64U};
    for (std::size_t i = 0; i < kProjectorItems.size(); ++i) {
        projectorItems_[i] = makeAction(this, kProjectorItems[i].first, kProjectorItems[i].second);
        mProjector->addAction(projectorItems_[i]);
        connect(projectorItems_[i], &QAction::triggered, this, [this, editor = editors[i]] {
            if (hooks_.projectorEditor) hooks_.projectorEditor(editor);
        });
    }
    mEsemeny = mEszkozok->addMenu(QString());
    mEsemeny->setObjectName("mEsemeny");
    mEsemenyTamOut1 = makeAction(this, "mEsemenyTamOut1");
    mEsemeny->addAction(mEsemenyTamOut1);
    connect(mEsemenyTamOut1, &QAction::triggered, this, &TfrmMain::mEsemenyTamOut1Click);

    mSugo = bar->addMenu(QString());
    mSugo->setObjectName("mSugo");
    mSugoInfo = makeAction(this, "mSugoInfo");
    mSugoNevjegy = makeAction(this, "mSugoNevjegy");
    mSugo->addAction(mSugoInfo);
    mSugo->addAction(mSugoNevjegy);
    connect(mSugoInfo, &QAction::triggered, this, [this] { frmInfo->exec(); });
    connect(mSugoNevjegy, &QAction::triggered, this, [this] { frmNevjegy->exec(); });

    // "Exit" is a top-level item that acts at once.
    mKilepes = makeAction(this, "mKilepes");
    bar->addAction(mKilepes);
    connect(mKilepes, &QAction::triggered, this, &TfrmMain::mKilepesClick);

    connect(mKommKapcsFelv, &QAction::triggered, this, &TfrmMain::tbtnKapcsFelvClick);
    connect(mKommKapcsBont, &QAction::triggered, this, &TfrmMain::tbtnKapcsBontClick);
    connect(mKommFajlEszkozbe, &QAction::triggered, this, [this] {
        if (hooks_.copyFileToDevice) hooks_.copyFileToDevice();
    });
    connect(mKommFajlEszkozbol, &QAction::triggered, this, [this] {
        if (hooks_.copyDeviceToFile) hooks_.copyDeviceToFile();
    });
}

void TfrmMain::buildToolBar() {
    toolBar = addToolBar(QString());
    toolBar->setObjectName("ToolBar");
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    tbtnKapcsFelv = makeAction(this, "tbtnKapcsFelv");
    tbtnKapcsFelv->setIcon(QIcon(":/icons/contact.svg"));
    tbtnLetoltes = makeAction(this, "tbtnLetoltes");
    tbtnLetoltes->setIcon(QIcon(":/icons/copy-to-device.svg"));
    tbtnKiolvasas = makeAction(this, "tbtnKiolvasas");
    tbtnKiolvasas->setIcon(QIcon(":/icons/copy-to-file.svg"));
    tbtnKapcsBont = makeAction(this, "tbtnKapcsBont");
    tbtnKapcsBont->setIcon(QIcon(":/icons/disconnect.svg"));
    toolBar->addAction(tbtnKapcsFelv);
    toolBar->addSeparator();
    toolBar->addAction(tbtnLetoltes);
    toolBar->addAction(tbtnKiolvasas);
    toolBar->addSeparator();
    toolBar->addAction(tbtnKapcsBont);

    connect(tbtnKapcsFelv, &QAction::triggered, this, &TfrmMain::tbtnKapcsFelvClick);
    connect(tbtnKapcsBont, &QAction::triggered, this, &TfrmMain::tbtnKapcsBontClick);
    connect(tbtnLetoltes, &QAction::triggered, mKommFajlEszkozbe, &QAction::trigger);
    connect(tbtnKiolvasas, &QAction::triggered, mKommFajlEszkozbol, &QAction::trigger);
}

void TfrmMain::buildPages() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    nbMain = new QStackedWidget(central);
    nbMain->setObjectName("nbMain");
    nbLogo = buildLogoPages(nbMain);
    auto* alap = new QWidget(nbMain);
    alap->setObjectName("Alap");
    auto* alapLayout = new QVBoxLayout(alap);
    alapLayout->setContentsMargins(0, 0, 0, 0);
    alapLayout->addWidget(nbLogo);
    nbMain->addWidget(alap);

    auto* connected = new QFrame(nbMain);
    connected->setObjectName("Kapcsolodva");
    connected->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(connected);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(10);
    const std::array<const char*, 5> captionNames = {"lEszkozTipusK", "lGyartasDatumK", "lSorozatszamK",
                                                     "lSzoftverVerzioK", "lKiadasDatumK"};
    lEszkozTipus = makeLabel(connected, "lEszkozTipus");
    lGyartasDatum = makeLabel(connected, "lGyartasDatum");
    lSorozatszam = makeLabel(connected, "lSorozatszam");
    lSzoftverVerzio = makeLabel(connected, "lSzoftverVerzio");
    lKiadasDatum = makeLabel(connected, "lKiadasDatum");
    const std::array<QLabel*, 5> values = {lEszkozTipus, lGyartasDatum, lSorozatszam, lSzoftverVerzio,
                                           lKiadasDatum};
    QFont bold = lEszkozTipus->font();
    bold.setBold(true);
    for (std::size_t i = 0; i < values.size(); ++i) {
        captionLabels_[i] = makeLabel(connected, captionNames[i]);
        values[i]->setFont(bold);
        grid->addWidget(captionLabels_[i], static_cast<int>(i), 0);
        grid->addWidget(values[i], static_cast<int>(i), 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(static_cast<int>(values.size()), 1);
    nbMain->addWidget(connected);
    layout->addWidget(nbMain, 1);

    mFoMegjegyzes = new QPlainTextEdit(central);
    mFoMegjegyzes->setObjectName("mFoMegjegyzes");
    mFoMegjegyzes->setReadOnly(true);
    mFoMegjegyzes->setFixedHeight(96);
    layout->addWidget(mFoMegjegyzes);
    setCentralWidget(central);
}

void TfrmMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    bar->setSizeGripEnabled(false);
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

void TfrmMain::setLinkHooks(MainLinkHooks hooks) {
    hooks_ = std::move(hooks);
    updateCommandAvailability();
}

// The language menu's items in menu order, each with the language it selects.
std::array<std::pair<QAction*, Language>, 5> TfrmMain::languageItems() const {
    return {{{MNyelvDeutsch, Language::German},
             {MNyelvDutch, Language::Dutch},
             {MNyelvEnglish, Language::English},
             {MNyelvFrench, Language::French},
             {MNyelvMagyar, Language::Hungarian}}};
}

int TfrmMain::portNumberFor(const std::string& comPortName) { return comPortName == "COM2" ? 2 : 1; }

void TfrmMain::RefreshMainCaptions() {
    setWindowTitle(qtx(txtController) + QLatin1Char(' ') + QString::fromStdString(versionText()));

    const Language current = settings_.language;
    for (const auto& [item, language] : languageItems()) {
        QFont font = item->font();
        font.setBold(language == current);
        item->setFont(font);
    }

    const std::array<MainText, 5> captions = {txtDeviceType, txtProducingDate, txtSerialNumber, txtSoftwareVersion,
                                              txtProductionDate};
    for (std::size_t i = 0; i < captions.size(); ++i) captionLabels_[i]->setText(withColon(captions[i]));

    const QString more = QStringLiteral("...");
    mBeallitas->setTitle(qtx(txtSetup));
    setCaption(mBeallitasKapcsolat, qtx(txtContact) + more);
    mBeallitasNyelv->setTitle(qtx(txtLanguage));
    mKommunikacio->setTitle(qtx(txtCommunication));
    setCaption(mKommKapcsFelv, qtx(txtContactEstablishing));
    setCaption(mKommFajlEszkozbe, qtx(txtCopyFileToDevice) + more);
    setCaption(mKommFajlEszkozbol, qtx(txtCopyDeviceToFile) + more);
    setCaption(mKommKapcsBont, qtx(txtContactInterrupt));
    mEszkozok->setTitle(qtx(txtTools));
    mProjector->setTitle(qtx(txtProjectorMaker));
    // Separator lines, unless the settings file shows the projector editors.
    for (std::size_t i = 0; i < projectorItems_.size(); ++i)
        setCaption(projectorItems_[i],
                   projectorEditorsShown_ ? QString::fromUtf8(kProjectorItems[i].second) : QStringLiteral("-"));
    mEsemeny->setTitle(qtx(txtEventEditor));
    setCaption(mEsemenyTamOut1, QString::fromStdString(OperationTypeName(kEventEditorDeviceType)));
    mSugo->setTitle(qtx(txtHelp));
    setCaption(mSugoInfo, qtx(txtDeviceInformation));
    setCaption(mSugoNevjegy, qtx(txtAbout));
    setCaption(mKilepes, qtx(txtExit));

    tbtnKapcsFelv->setText(qtx(txtContactEstablishing));
    tbtnKapcsFelv->setToolTip(qtx(txtHintContact));
    tbtnLetoltes->setText(qtx(txtCopyFileToDevice));
    tbtnLetoltes->setToolTip(qtx(txtCopyFileToDevice));
    tbtnKiolvasas->setText(qtx(txtCopyDeviceToFile));
    tbtnKiolvasas->setToolTip(qtx(txtCopyDeviceToFile));
    tbtnKapcsBont->setText(qtx(txtContactInterrupt));
    tbtnKapcsBont->setToolTip(qtx(txtHintDisconnect));

    if (!hookTrue(hooks_.isConnected)) {
        setConnectionState(qtx(txtNotConnected));
        setRemark(qtx(txtRemarkNoContact));
        return;
    }
    if (hooks_.refreshConnectedTexts) hooks_.refreshConnectedTexts();
    setConnectionState(qtx(txtContactOk));
}

void TfrmMain::applyLook(WindowLook look, bool copySupported) {
    look_ = look;
    copySupported_ = look == WindowLook::ConnectedIdentified && copySupported;
    updateCommandAvailability();
    if (look == WindowLook::NotConnected) {
        nbMain->setCurrentIndex(kStartPage);
        setConnectionState(qtx(txtNotConnected));
        setRemark(qtx(txtRemarkNoContact));
    } else {
        nbMain->setCurrentIndex(kConnectedPage);
        setConnectionState(qtx(txtContactOk));
    }
}

// Enables the commands the current look allows. Commands whose windows are not
// plugged in yet stay disabled; contact and disconnect follow the look alone.
void TfrmMain::updateCommandAvailability() {
    const bool notConnected = look_ == WindowLook::NotConnected;
    const bool toolCopy = look_ == WindowLook::ConnectedIdentified && copySupported_;
    const bool menuCopy = look_ == WindowLook::Connected || toolCopy;
    tbtnKapcsFelv->setEnabled(notConnected);
    mKommKapcsFelv->setEnabled(notConnected);
    tbtnLetoltes->setEnabled(toolCopy && hooks_.copyFileToDevice);
    tbtnKiolvasas->setEnabled(toolCopy && hooks_.copyDeviceToFile);
    mKommFajlEszkozbe->setEnabled(menuCopy && hooks_.copyFileToDevice);
    mKommFajlEszkozbol->setEnabled(menuCopy && hooks_.copyDeviceToFile);
    tbtnKapcsBont->setEnabled(!notConnected);
    mKommKapcsBont->setEnabled(!notConnected);
    mBeallitasKapcsolat->setEnabled(notConnected);
    mEsemenyTamOut1->setEnabled(static_cast<bool>(hooks_.eventEditor));
    for (QAction* item : projectorItems_) item->setEnabled(static_cast<bool>(hooks_.projectorEditor));
}

void TfrmMain::setIdentity(const IdentityTexts& texts) {
    lEszkozTipus->setText(texts.deviceType);
    lGyartasDatum->setText(texts.productionDate);
    lSorozatszam->setText(texts.serialNumber);
    lSzoftverVerzio->setText(texts.softwareVersion);
    lKiadasDatum->setText(texts.releaseDate);
    fitWidthToTexts();
}

// The window keeps its design size; where the texts of a language or a long line name
// in the status bar (a device path, a network or simulator line) need more, it widens
// rather than cutting them. The user cannot resize it either way.
void TfrmMain::fitWidthToTexts() {
    // The status bar lays its panels out later: add up what they need now.
    int statusWidth = kStatusBarSpacing * static_cast<int>(statusPanels_.size() + 1);
    for (const QLabel* panel : statusPanels_) statusWidth += std::max(panel->sizeHint().width(), panel->minimumWidth());
    const int width = std::max({kWindowWidth, menuBar()->sizeHint().width(), statusWidth,
                                centralWidget()->minimumSizeHint().width()});
    setFixedSize(width, kWindowHeight);
}

IdentityTexts TfrmMain::identity() const {
    return {lEszkozTipus->text(), lGyartasDatum->text(), lSorozatszam->text(), lSzoftverVerzio->text(),
            lKiadasDatum->text()};
}

// The line in use, which a --port option may have chosen instead of the configured name.
std::string TfrmMain::lineInUse() const { return hooks_.portName ? hooks_.portName() : settings_.comPortName; }

void TfrmMain::showPortName() {
    statusPanels_[0]->setText(blankBefore(QString::fromStdString(lineInUse())));
    fitWidthToTexts();
}

void TfrmMain::setRemark(const QString& text) { mFoMegjegyzes->setPlainText(text); }

void TfrmMain::setConnectionState(const QString& text) {
    statusPanels_[2]->setText(blankBefore(text));
    fitWidthToTexts();
}

void TfrmMain::showMessage(const QString& line1, const QString& line2) { frmUzenet->showMessage(line1, line2); }

void TfrmMain::showFailure(const QString& line1, const QString& line2, const QString& detail) {
    frmUzenet->showMessage(line1, line2, TfrmUzenet::Tone::Failure, detail);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (startUpScheduled_) return;
    startUpScheduled_ = true;
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // After the window is on screen, as its first activation.
    QTimer::singleShot(0, this, &TfrmMain::startUp);
}

void TfrmMain::startUp() {
    if (startedUp_) return;
    startedUp_ = true;
    startUpScheduled_ = true;
    setWindowTitle(qtx(txtController) + QLatin1Char(' ') + QString::fromStdString(versionText()));
    std::error_code ec;
    programFolder_ = std::filesystem::current_path(ec);

    bool fileHoldsSettings = true;
    if (Settings(programFolder_).needsFirstRun()) fileHoldsSettings = firstRunWrites();
    if (fileHoldsSettings) readSettingsFile();

    if (hooks_.selectPort) hooks_.selectPort(settings_.comPortName, portNumberFor(settings_.comPortName));
    nbMain->setCurrentIndex(kStartPage);
    nbLogo->setCurrentIndex(kBuildDistributorRow);
    RefreshMainCaptions();
    applyLook(WindowLook::NotConnected);
    showPortName();
    statusPanels_[1]->setText(blankBefore(QString::number(settings_.baudRate)));
    setIdentity({" - ", " - ", " - ", " -", " -"});
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center()); // centred at its final width
    emit startUpFinished();
}

// First run: ask for the language and the port, then write them into the file (created
// or completed; its other keys stay). Returns whether the file now holds them; if it
// could not be written the values chosen stay in use.
bool TfrmMain::firstRunWrites() {
    const SetupSettings start = Settings(programFolder_).firstRunStart();
    setLanguage(Language::English);
    if (const auto chosen = frmNyelv->choose()) setLanguage(*chosen);
    settings_.comPortName = start.comPortName;
    settings_.baudRate = start.baudRate;
    if (const auto answer = frmKommunikacio->ask({lineInUse(), settings_.baudRate})) {
        if (answer->portChanged) settings_.comPortName = answer->chosen.comPortName;
        settings_.baudRate = answer->chosen.baudRate;
    }
    const auto written = Settings(programFolder_).writeAll(settings_);
    if (!written) reportSettingsError(written.error());
    return written.ok();
}

void TfrmMain::readSettingsFile() {
    auto read = Settings(programFolder_).read();
    if (!read) reportSettingsError(read.error());
    settings_ = read ? *read : setupFromIni(IniFile{});
    setCurrentLanguage(settings_.language);
    const auto projectorEditors = Settings(programFolder_).readString(kKeyProjectorEditors, "0");
    projectorEditorsShown_ = projectorEditors && *projectorEditors == "1";
}

void TfrmMain::setLanguage(Language language) {
    settings_.language = language;
    settings_.languageName = std::string(languageSettingName(language));
    setCurrentLanguage(language);
}

void TfrmMain::applyPortSettings(const PortSettings& port, bool portChanged) {
    settings_.comPortName = port.comPortName;
    settings_.baudRate = port.baudRate;
    statusPanels_[1]->setText(blankBefore(QString::number(port.baudRate)));
    if (portChanged && hooks_.selectPort) hooks_.selectPort(port.comPortName, portNumberFor(port.comPortName));
    showPortName();
}

// Only a change of the port changes the line: "OK" alone keeps the line in use (a --port
// line too, which is never written) and stores the configured port name as it was.
void TfrmMain::showPortSettings() {
    const auto answer = frmKommunikacio->ask({lineInUse(), settings_.baudRate});
    if (!answer) return;
    const PortSettings port{answer->portChanged ? answer->chosen.comPortName : settings_.comPortName,
                            answer->chosen.baudRate};
    const auto written = Settings(programFolder_).writePort(port.comPortName, port.baudRate);
    if (!written) reportSettingsError(written.error());
    applyPortSettings(port, answer->portChanged);
}

void TfrmMain::reportSettingsError(const Error& error) {
    QMessageBox box(QMessageBox::Warning, qtx(txtController) + QLatin1Char(' ') + QString::fromStdString(versionText()),
                    QString::fromStdString(error.message), QMessageBox::Ok, this);
    box.setObjectName("settingsError");
    box.setInformativeText(QString::fromStdString(Tx(msgGoesOnWithShownSettings)));
    box.exec();
}

void TfrmMain::closePortIfOpen() {
    if (hookTrue(hooks_.isPortOpen) && hooks_.closePort) hooks_.closePort();
}

void TfrmMain::tbtnKapcsFelvClick() {
    if (hookTrue(hooks_.isPortOpen)) return;
    if (hooks_.contact) hooks_.contact();
}

void TfrmMain::tbtnKapcsBontClick() {
    if (!hookTrue(hooks_.isPortOpen)) return;
    if (hooks_.disconnect) hooks_.disconnect();
}

QString TfrmMain::eventEditorTitle() const {
    return QLatin1Char(' ') + withoutFirstAmpersand(mEsemeny->title()) + QStringLiteral(" - ") +
           withoutFirstAmpersand(mEsemenyTamOut1->text());
}

void TfrmMain::mEsemenyTamOut1Click() {
    if (hooks_.eventEditor) hooks_.eventEditor(eventEditorTitle().toStdString());
}

void TfrmMain::mKilepesClick() {
    closePortIfOpen();
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    closePortIfOpen();
    event->accept();
}

} // namespace ctl
