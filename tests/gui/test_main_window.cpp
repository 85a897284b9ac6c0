// The main window: start-up with and without Controller.ini, the settings it reads
// and writes, language switching, the menus and the three looks.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

#include "ModalDriver.h"
#include "gui/app/MainWindow.h"

using namespace ctl;
using namespace testing_gui;

namespace {

// Finds a status bar label by the name built from the index, so panel(w, 2) reads "StatusPanel2".
// In these tests 0 is the port, 1 the baud rate and 2 the connection state. The label must exist,
// since its text is read straight away.
QString panel(const MainWindow& w, int i) {
    return w.findChild<QLabel*>(QString("StatusPanel%1").arg(i))->text();
}

// Actions and menus are looked up by object name and not by caption, so the lookups work the same
// in whichever language a test has switched to.
QAction* item(const MainWindow& w, const char* name) { return w.findChild<QAction*>(name); }
QMenu* menu(const MainWindow& w, const char* name) { return w.findChild<QMenu*>(name); }

// Shows the window and waits until its start-up sequence has run.
void startWindow(MainWindow& w) {
    w.show();
    // The macro keeps the event loop running while it polls, so the start-up sequence can proceed.
    // On a timeout it returns from this helper only; the calling test is marked as failed but goes
    // on to its own checks.
    QTRY_VERIFY_WITH_TIMEOUT(w.startedUp(), 10000);
}

} // namespace

// Most tests follow one order: write Controller.ini into folder_, create the window, set the link
// hooks if needed, call startWindow, then compare widgets and the file. Answers to dialogs that
// start-up itself opens have to be queued in the ModalDriver before startWindow. A slot ending in
// _data supplies the rows for the slot of the same name.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row, not just once per test function, so
    // each row works with a WorkingFolder object of its own.
    void init() { folder_ = std::make_unique<WorkingFolder>(); }
    // Runs after the test function has returned, also when a check failed, so the window and the
    // driver, which are locals there, are already destroyed when the folder object goes.
    void cleanup() { folder_.reset(); }

    void firstRunAsksLanguageThenPortAndWritesFile_data();
    void firstRunAsksLanguageThenPortAndWritesFile();
    void startUpReadsSettingsWithFallbacks_data();
    void startUpReadsSettingsWithFallbacks();
    void languageMenuSwitchesAndWrites_data();
    void languageMenuSwitchesAndWrites();
    void emptyTextsShowEnglish_data();
    void emptyTextsShowEnglish();
    void menuCaptionsAndStructure();
    void projectorSubmenuIsFourBoundSeparators();
    void projectorEditorsSettingShowsTheDesignCaptions();
    void looks_data();
    void looks();
    void portDialogWritesOnlyOnOk();
    void unwritableSettingsFileIsReportedAndProgramGoesOn();
    void unreadableSettingsFileIsReportedAndDefaultsUsed_data();
    void unreadableSettingsFileIsReportedAndDefaultsUsed();
    void firstRunThatCannotWriteKeepsTheChosenValues();
    void eventEditorGetsComposedTitle();
    void exitClosesPortWithoutDisconnect();
    void longLineNameKeepsTheWindowWidth_data();
    void longLineNameKeepsTheWindowWidth();

private:
    // Set from init until cleanup and null outside that span, so it may be used only inside a test
    // slot.
    std::unique_ptr<WorkingFolder> folder_;
};

void MainWindowTest::firstRunAsksLanguageThenPortAndWritesFile_data() {
    QTest::addColumn<QByteArray>("existingFile"); // empty: no file
    // Position in the list of the language dialog: 0 is Deutsch, 4 is Magyar and 5 is the empty
    // entry.
    QTest::addColumn<int>("languageRow");
    // True picks COM2 and 19200 and presses OK; false cancels the port dialog. The expected panel
    // texts are derived from it as well.
    QTest::addColumn<bool>("confirmPort");
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<QString>("setupCaption");

    // The expected text is the whole file, so the order of the keys and the line ends are checked
    // along with the values.
    QTest::newRow("german, port confirmed as COM2/19200")
        << QByteArray() << 0 << true << "[Setup]\nComPortNr=COM2\nBaudRate=19200\nLanguage=Deutsch\n"
        << "Einstellung";
    // Cancelling the port question does not stop the file from being written: it gets COM1 and
    // 57600 next to the chosen language. COM1 differs from the COM2 that start-up assumes when a
    // stored file lacks ComPortNr.
    QTest::newRow("hungarian, port cancelled")
        << QByteArray() << 4 << false << "[Setup]\nComPortNr=COM1\nBaudRate=57600\nLanguage=Magyar\n"
        << QString::fromUtf8("Beállítás");
    QTest::newRow("empty entry keeps english")
        << QByteArray() << 5 << false << "[Setup]\nComPortNr=COM1\nBaudRate=57600\nLanguage=English\n" << "Setup";
    // The projector editors create the file for their folder alone: still a first run.
    QTest::newRow("file with only the projector folder")
        << QByteArray("[Setup]\nPatch=/home/p\n") << 0 << true
        << "[Setup]\nPatch=/home/p\nComPortNr=COM2\nBaudRate=19200\nLanguage=Deutsch\n" << "Einstellung";
    // The missing Language key is enough to make this a first run, even with the port and rate
    // stored. After Cancel the file's own 9600 must survive and not turn into 57600; the one
    // change is the added Language line.
    QTest::newRow("file with a port but no language keeps the port when cancelled")
        << QByteArray("[Setup]\nComPortNr=COM1\nBaudRate=9600\n") << 4 << false
        << "[Setup]\nComPortNr=COM1\nBaudRate=9600\nLanguage=Magyar\n" << QString::fromUtf8("Beállítás");
}

void MainWindowTest::firstRunAsksLanguageThenPortAndWritesFile() {
    QFETCH(QByteArray, existingFile);
    QFETCH(int, languageRow);
    QFETCH(bool, confirmPort);
    QFETCH(QString, expectedFile);
    QFETCH(QString, setupCaption);

    // An empty array means that no file is created at all, not that an empty Controller.ini is
    // written.
    if (!existingFile.isEmpty()) writeFile(folder_->filePath("Controller.ini"), existingFile);

    ModalDriver driver;
    // The steps are queued before the window exists, because start-up opens the dialogs itself and
    // the driver must be ready to answer them. The language question comes first, then the port
    // question.
    driver.then(chooseLanguageRow(languageRow));
    if (confirmPort) {
        driver.then([](QDialog* d) {
            // COM2 and 19200 both differ from the COM1 and 57600 that a cancelled dialog leaves,
            // so a lost choice would show in the file and in the panels.
            d->findChild<QComboBox*>("cbPort")->setCurrentText("COM2");
            d->findChild<QComboBox*>("cbBaudRate")->setCurrentText("19200");
            d->findChild<QAbstractButton*>("btnOk")->click();
        });
    } else {
        driver.then(clickButton("btnMegsem"));
    }
    MainWindow w;
    startWindow(w);

    // Compares the full list, so a missing, repeated or swapped dialog fails the test. frmNyelv is
    // the language question and frmKommunikacio the port question.
    QCOMPARE(driver.seen(), QStringList({"frmNyelv", "frmKommunikacio"}));
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(readFile(folder_->filePath("Controller.ini")), expectedFile);
    // The caption shows that the chosen language reached the running window and not just the file.
    QCOMPARE(menu(w, "mBeallitas")->title(), setupCaption);
    QCOMPARE(panel(w, 0), confirmPort ? " COM2" : " COM1");
    // Three outcomes: 19200 when confirmed, 57600 when cancelled without a file, 9600 when
    // cancelled with one. The row with only the projector folder is confirmed, so it takes the
    // first branch although its file has no rate.
    QCOMPARE(panel(w, 1), confirmPort ? " 19200" : existingFile.isEmpty() ? " 57600" : " 9600");
}

void MainWindowTest::startUpReadsSettingsWithFallbacks_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("panel0");
    QTest::addColumn<QString>("panel1");
    // The number passed to the selectPort hook. It is separate from the name shown in the first
    // panel, and for COM3 the two differ.
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<QString>("exitCaption");

    // The one row with CRLF line ends. The comparison with the file after start-up includes them,
    // so they must be left as they are.
    QTest::newRow("complete") << QByteArray("[Setup]\r\nComPortNr=COM1\r\nBaudRate=38400\r\nLanguage=English\r\n")
                              << " COM1" << " 38400" << 1 << "Exit";
    // The Language key is present, so this is not a first run and no dialog may appear. The
    // missing port falls back to COM2, in the panel and in the number 2 given to the hook.
    QTest::newRow("no ComPortNr gives COM2") << QByteArray("[Setup]\nBaudRate=9600\nLanguage=English\n") << " COM2"
                                             << " 9600" << 2 << "Exit";
    // A rate that is not a number falls back without a message, and the bad text stays in the file
    // because reading writes nothing.
    QTest::newRow("letters for BaudRate give 57600")
        << QByteArray("[Setup]\nComPortNr=COM2\nBaudRate=abc\nLanguage=Dutch\n") << " COM2" << " 57600" << 2
        << "Verlaten";
    // An unknown language name still counts as a stored language: the window falls back to English
    // instead of asking the first-run question.
    QTest::newRow("unknown language gives english")
        << QByteArray("[Setup]\nComPortNr=COM1\nBaudRate=57600\nLanguage=Esperanto\n") << " COM1" << " 57600" << 1
        << "Exit";
    // Has no BaudRate line, so it also covers the fallback for a missing rate, which is the same
    // 57600 as for an unusable one.
    QTest::newRow("hungarian") << QByteArray("[Setup]\nComPortNr=COM1\nLanguage=Magyar\n") << " COM1" << " 57600"
                               << 1 << QString::fromUtf8("Kilépés");
    // The panel keeps the configured name COM3 while the hook receives 1.
    QTest::newRow("COM3 selects port 1") << QByteArray("[Setup]\nComPortNr=COM3\nLanguage=Deutsch\n") << " COM3"
                                         << " 57600" << 1 << "Austritt";
}

void MainWindowTest::startUpReadsSettingsWithFallbacks() {
    QFETCH(QByteArray, file);
    QFETCH(QString, panel0);
    QFETCH(QString, panel1);
    QFETCH(int, portNumber);
    QFETCH(QString, exitCaption);

    writeFile(folder_->filePath("Controller.ini"), file);
    // The driver has no steps queued, so a dialog during start-up ends up in unexpected(), which
    // is checked right after the start.
    ModalDriver driver; // no dialog may appear
    MainWindow w;
    // Zero is not an expected value in any row (they use 1 and 2), so the check also fails if the
    // hook is never called.
    int selectedPort = 0;
    MainLinkHooks hooks;
    hooks.selectPort = [&](const std::string&, int number) { selectedPort = number; };
    // The hooks have to be in place before startWindow, because the port is selected during
    // start-up.
    w.setLinkHooks(hooks);
    startWindow(w);

    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(panel(w, 0), panel0);
    QCOMPARE(panel(w, 1), panel1);
    QCOMPARE(selectedPort, portNumber);
    QCOMPARE(item(w, "mKilepes")->text(), exitCaption);
    QCOMPARE(readFile(folder_->filePath("Controller.ini")), QString::fromUtf8(file)); // reading changes nothing
    // The start page with the build's logo page, and the identity placeholders.
    QCOMPARE(w.findChild<QStackedWidget*>("nbMain")->currentWidget()->objectName(), "Alap");
    QCOMPARE(w.findChild<QStackedWidget*>("nbLogo")->currentWidget()->objectName(), "Quarnel");
    // Without an identified device these labels hold placeholders. The spaces belong to the
    // expected text, and the two differ in the trailing one.
    QCOMPARE(w.findChild<QLabel*>("lEszkozTipus")->text(), " - ");
    QCOMPARE(w.findChild<QLabel*>("lKiadasDatum")->text(), " -");
}

void MainWindowTest::languageMenuSwitchesAndWrites_data() {
    // The object name of the menu item. It serves to trigger the item and later to decide which of
    // the five language items must be bold.
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("statusText");
    QTest::newRow("Deutsch") << "MNyelvDeutsch" << "Deutsch" << " Kein Konnektion";
    // Picks the language that is already stored, so here the file has to come out unchanged.
    QTest::newRow("Dutch") << "MNyelvDutch" << "Dutch" << " Niet verbonden";
    QTest::newRow("Magyar") << "MNyelvMagyar" << "Magyar" << " Nincs kapcsolat";
    QTest::newRow("English") << "MNyelvEnglish" << "English" << " Not connected";
}

void MainWindowTest::languageMenuSwitchesAndWrites() {
    QFETCH(QString, itemName);
    QFETCH(QString, storedName);
    QFETCH(QString, statusText);

    // The leading comment, the foreign [Other] section and the absent BaudRate key are there to
    // prove that a language switch replaces the one Language line, keeps everything else and adds
    // no missing keys.
    writeFile(folder_->filePath("Controller.ini"), "; mine\n[Setup]\nComPortNr=COM2\nLanguage=Dutch\n[Other]\nk=v\n");
    MainWindow w;
    startWindow(w);
    item(w, itemName.toLatin1())->trigger();

    QCOMPARE(readFile(folder_->filePath("Controller.ini")),
             "; mine\n[Setup]\nComPortNr=COM2\nLanguage=" + storedName + "\n[Other]\nk=v\n");
    // The settings held in memory must agree with what was written to the file.
    QCOMPARE(QString::fromStdString(w.settings().languageName), storedName);
    QCOMPARE(panel(w, 2), statusText);
    // Bold marks the current language. The loop covers all five items, so it also proves that the
    // mark was taken off Dutch, the language the window started with, whenever another one is
    // picked.
    for (const char* name : {"MNyelvDeutsch", "MNyelvDutch", "MNyelvEnglish", "MNyelvFrench", "MNyelvMagyar"})
        QCOMPARE(item(w, name)->font().bold(), itemName == name);
}

// French and Dutch entries the tables leave empty show the English text: no menu, label
// or panel is left without a caption (an invisible "Exit" would quit at once).
void MainWindowTest::emptyTextsShowEnglish_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("menus"); // Setup, Communication, Tools, event editor
    QTest::addColumn<QStringList>("items"); // contact setup, copy to device, exit
    // Every text listed in this row falls back to English, including the exit item.
    QTest::newRow("French") << "French" << QStringList{"Setup", "Communication", "Tools", "Event editor"}
                            << QStringList{"Contact...", "Copy from file to device...", "Exit"};
    // Own and English texts are mixed here: "Communicatie" and "Verlaten" are Dutch while "Setup"
    // and "Tools" are English. The fallback therefore works for each text and not for the language
    // as a whole.
    QTest::newRow("Dutch") << "Dutch" << QStringList{"Setup", "Communicatie", "Tools", "Event editor"}
                           << QStringList{"Contact...", QString::fromUtf8("Copiëer van bestand naar apparaat..."),
                                          "Verlaten"};
}

void MainWindowTest::emptyTextsShowEnglish() {
    QFETCH(QString, language);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, items);
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=" + language.toUtf8() + "\n");
    MainWindow w;
    startWindow(w);
    QCOMPARE(QStringList({menu(w, "mBeallitas")->title(), menu(w, "mKommunikacio")->title(),
                          menu(w, "mEszkozok")->title(), menu(w, "mEsemeny")->title()}),
             menus);
    QCOMPARE(QStringList({item(w, "mBeallitasKapcsolat")->text(), item(w, "mKommFajlEszkozbe")->text(),
                          item(w, "mKilepes")->text()}),
             items);
    // With French stored, the fallback is also checked outside the menus: in the status panel, the
    // note and a caption label. The French item is marked as current yet cannot be chosen.
    if (language == "French") {
        QCOMPARE(panel(w, 2), " Not connected");
        QVERIFY(w.findChild<QPlainTextEdit*>("mFoMegjegyzes")->toPlainText().startsWith("While no contact exist"));
        QCOMPARE(w.findChild<QLabel*>("lEszkozTipusK")->text(), "Device type:");
        QVERIFY(!item(w, "MNyelvFrench")->isEnabled());
        QVERIFY(item(w, "MNyelvFrench")->font().bold());
    }
}

void MainWindowTest::menuCaptionsAndStructure() {
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\n");
    MainWindow w;
    startWindow(w);
    QCOMPARE(w.windowTitle(), "Controller v.7.5.");
    QCOMPARE(w.size(), QSize(343, 435));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());

    // Turns a menu into a list of strings: "|" for a separator, the title for a submenu, the text
    // for a plain item. A comparison with such a list checks the order, the grouping and the
    // captions in one go.
    auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions()) out << (a->isSeparator() ? "|" : a->menu() ? a->menu()->title() : a->text());
        return out;
    };
    QCOMPARE(captions(menu(w, "mBeallitas")), QStringList({"Contact...", "Line log...", "|", "Language"}));
    QCOMPARE(captions(menu(w, "mBeallitasNyelv")),
             QStringList({"Deutsch (D)", "Dutch (NL)", "English (GB)", "French (FR)", "Magyar (HU)"}));
    QCOMPARE(captions(menu(w, "mKommunikacio")),
             QStringList({"Contact establishing", "|", "Copy from file to device...", "Copy from device to file...", "|",
                          "Contact interrupt"}));
    // Both entries are submenus, so the strings come from their menu titles. Their contents are
    // mProjector, checked in the projector tests, and mEsemeny, checked on the next line.
    QCOMPARE(captions(menu(w, "mEszkozok")), QStringList({"Projector Install maker", "Event editor"}));
    QCOMPARE(captions(menu(w, "mEsemeny")), QStringList({"Quarnel Controller 1"}));
    QCOMPARE(captions(menu(w, "mSugo")), QStringList({"Device information", "About"}));
    QCOMPARE(item(w, "mKilepes")->text(), "Exit");

    QCOMPARE(item(w, "tbtnKapcsFelv")->toolTip(), "Contact establishing with device");
    QCOMPARE(item(w, "tbtnLetoltes")->toolTip(), "Copy from file to device");
    QCOMPARE(item(w, "tbtnKiolvasas")->toolTip(), "Copy from device to file");
    QCOMPARE(item(w, "tbtnKapcsBont")->toolTip(), "Contact abort with device");
    // The item's name is passed as the message, so a failure says which of the four icons is
    // missing.
    for (const char* name : {"tbtnKapcsFelv", "tbtnLetoltes", "tbtnKiolvasas", "tbtnKapcsBont"})
        QVERIFY2(!item(w, name)->icon().isNull(), name);

    const QStringList captionLabels = {"lEszkozTipusK", "lGyartasDatumK", "lSorozatszamK", "lSzoftverVerzioK",
                                       "lKiadasDatumK"};
    const QStringList expected = {"Device type:", "Producing date:", "Serial number:", "Software version:",
                                  "Production date:"};
    // The two lists are paired by position, so a label added to one needs its text at the same
    // place in the other.
    for (int i = 0; i < captionLabels.size(); ++i)
        QCOMPARE(w.findChild<QLabel*>(captionLabels[i])->text(), expected[i]);
    QCOMPARE(w.findChild<QPlainTextEdit*>("mFoMegjegyzes")->toPlainText(),
             "While no contact exist, file operation is not possible. For this click the 'Contact establishing' icon "
             "or select the 'Connection / Contact establishing' menu");
    QVERIFY(w.findChild<QPlainTextEdit*>("mFoMegjegyzes")->isReadOnly());
    QVERIFY(item(w, "MNyelvEnglish")->font().bold());
}

void MainWindowTest::projectorSubmenuIsFourBoundSeparators() {
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\n");
    MainWindow w;
    // Records the editors in the order they are asked for, so the final comparison proves which
    // item is bound to which editor and that each trigger calls the hook once.
    QList<ProjectorEditor> opened;
    MainLinkHooks hooks;
    hooks.projectorEditor = [&](ProjectorEditor e) { opened << e; };
    w.setLinkHooks(hooks);
    startWindow(w);

    QVERIFY(!menu(w, "mProjector")->separatorsCollapsible()); // all four lines are drawn
    const QList<QAction*> items = menu(w, "mProjector")->actions();
    QCOMPARE(items.size(), 4);
    const QStringList names = {"mTamrodedigi32U", "mTamrodeGenius", "mTamrodedigi64U", "mTamrodedigi128U"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(items[i]->objectName(), names[i]);
        QVERIFY(items[i]->isSeparator());
        QVERIFY(items[i]->text().isEmpty()); // drawn as a bare line
        items[i]->trigger(); // the commands stay bound to the separator items
    }
    // The last two entries are equal: the 64U and the 128U item both ask for the TamDigi64U
    // editor.
    QCOMPARE(opened, QList<ProjectorEditor>({ProjectorEditor::TamDigi32U, ProjectorEditor::TamGenius,
                                             ProjectorEditor::TamDigi64U, ProjectorEditor::TamDigi64U}));
}

void MainWindowTest::projectorEditorsSettingShowsTheDesignCaptions() {
    // ProjectorEditors=1 is the one difference from the setup of the previous test. It turns the
    // four separators into captioned entries.
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\nProjectorEditors=1\n");
    MainWindow w;
    QList<ProjectorEditor> opened;
    MainLinkHooks hooks;
    hooks.projectorEditor = [&](ProjectorEditor e) { opened << e; };
    w.setLinkHooks(hooks);
    startWindow(w);

    const QList<QAction*> items = menu(w, "mProjector")->actions();
    const QStringList captions = {"Tamrode digi 32U", "Tamrode genius", "Tamrode digi 64U", "Tamrode digi 128U"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!items[i]->isSeparator());
        QCOMPARE(items[i]->text(), captions[i]);
        QVERIFY(items[i]->isEnabled());
        items[i]->trigger();
    }
    // The same list as with separators: the setting changes how the items look, not what they are
    // bound to.
    QCOMPARE(opened, QList<ProjectorEditor>({ProjectorEditor::TamDigi32U, ProjectorEditor::TamGenius,
                                             ProjectorEditor::TamDigi64U, ProjectorEditor::TamDigi64U}));
}

void MainWindowTest::looks_data() {
    // Carries a WindowLook value as an int; looks() casts it back.
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("copySupported");
    // Enabled states: contact, tool copy, menu copy, disconnect, port settings.
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("status");

    // Read against the order given above, {true, false, false, false, true} means that only
    // establishing contact and the port settings are available.
    QTest::newRow("not connected") << int(WindowLook::NotConnected) << false
                                   << QList<bool>{true, false, false, false, true} << "Alap" << " Not connected";
    // Connected but not identified is the one row where the two copy groups differ: the menu
    // entries are enabled while the tool buttons are not.
    QTest::newRow("connected") << int(WindowLook::Connected) << false << QList<bool>{false, false, true, true, false}
                               << "Kapcsolodva" << " Contact ok";
    QTest::newRow("identified with copy") << int(WindowLook::ConnectedIdentified) << true
                                          << QList<bool>{false, true, true, true, false} << "Kapcsolodva"
                                          << " Contact ok";
    // Once the device is identified, copySupported decides over both copy groups. Without it, only
    // disconnecting is left.
    QTest::newRow("identified without copy") << int(WindowLook::ConnectedIdentified) << false
                                             << QList<bool>{false, false, false, true, false} << "Kapcsolodva"
                                             << " Contact ok";
}

void MainWindowTest::looks() {
    QFETCH(int, look);
    QFETCH(bool, copySupported);
    QFETCH(QList<bool>, enabled);
    QFETCH(QString, page);
    QFETCH(QString, status);

    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\n");
    MainWindow w;
    MainLinkHooks hooks;
    // Both copy hooks are set, if only to empty functions, so the enabled states below belong to a
    // window that has its copy commands bound.
    hooks.copyFileToDevice = [] {};
    hooks.copyDeviceToFile = [] {};
    w.setLinkHooks(hooks);
    startWindow(w);
    // This look enables both copy groups and disconnect, so the look under test has to switch off
    // what it does not allow and cannot pass on leftovers from start-up.
    w.applyLook(WindowLook::ConnectedIdentified, true); // looks do not depend on the one before
    w.applyLook(static_cast<WindowLook>(look), copySupported);

    // A tool button and its menu twin share one flag for contact and one for disconnect; for
    // copying, the buttons use enabled[1] and the menu entries enabled[2].
    QCOMPARE(item(w, "tbtnKapcsFelv")->isEnabled(), enabled[0]);
    QCOMPARE(item(w, "mKommKapcsFelv")->isEnabled(), enabled[0]);
    QCOMPARE(item(w, "tbtnLetoltes")->isEnabled(), enabled[1]);
    QCOMPARE(item(w, "tbtnKiolvasas")->isEnabled(), enabled[1]);
    QCOMPARE(item(w, "mKommFajlEszkozbe")->isEnabled(), enabled[2]);
    QCOMPARE(item(w, "mKommFajlEszkozbol")->isEnabled(), enabled[2]);
    QCOMPARE(item(w, "tbtnKapcsBont")->isEnabled(), enabled[3]);
    QCOMPARE(item(w, "mKommKapcsBont")->isEnabled(), enabled[3]);
    QCOMPARE(item(w, "mBeallitasKapcsolat")->isEnabled(), enabled[4]);
    QCOMPARE(w.findChild<QStackedWidget*>("nbMain")->currentWidget()->objectName(), page);
    QCOMPARE(panel(w, 2), status);
}

void MainWindowTest::portDialogWritesOnlyOnOk() {
    // Neither COM3 nor 115200 is offered by the port dialog, which makes it possible to tell the
    // stored values from those the dialog shows.
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nComPortNr=COM3\nBaudRate=115200\nLanguage=English\n");
    MainWindow w;
    startWindow(w);
    QStringList shown;
    ModalDriver driver;
    // Notes what the dialog shows on opening, as "port/rate", and has to run before a button is
    // clicked. It is used for the cancelled and for the confirmed dialog.
    auto record = [&](QDialog* d) {
        shown << d->findChild<QComboBox*>("cbPort")->currentText() + "/" +
                     d->findChild<QComboBox*>("cbBaudRate")->currentText();
    };
    // The step is queued before the menu item is triggered, because the file is compared as soon
    // as trigger() returns.
    driver.then([&](QDialog* d) {
        record(d);
        d->findChild<QAbstractButton*>("btnMegsem")->click();
    });
    item(w, "mBeallitasKapcsolat")->trigger();
    // The dialog showed COM1/57600, yet Cancel leaves COM3 and 115200 in the file and COM3 in the
    // panel.
    QCOMPARE(readFile(folder_->filePath("Controller.ini")),
             "[Setup]\nComPortNr=COM3\nBaudRate=115200\nLanguage=English\n");
    QCOMPARE(panel(w, 0), " COM3");

    driver.then([&](QDialog* d) {
        record(d);
        d->findChild<QAbstractButton*>("btnOk")->click();
    });
    item(w, "mBeallitasKapcsolat")->trigger();
    // An unlisted port shows as COM1 and an unlisted rate as 57600. OK stores the rate;
    // the port was not changed, so the configured name stays as it was.
    QCOMPARE(shown, QStringList({"COM1/57600", "COM1/57600"}));
    QCOMPARE(readFile(folder_->filePath("Controller.ini")),
             "[Setup]\nComPortNr=COM3\nBaudRate=57600\nLanguage=English\n");
    QCOMPARE(panel(w, 0), " COM3");
    QCOMPARE(panel(w, 1), " 57600");

    // Another port is stored and shown.
    driver.then([&](QDialog* d) {
        // Only the port is changed this time, so the rate stays at the 57600 stored by the OK
        // before it.
        d->findChild<QComboBox*>("cbPort")->setCurrentText("COM2");
        d->findChild<QAbstractButton*>("btnOk")->click();
    });
    item(w, "mBeallitasKapcsolat")->trigger();
    QCOMPARE(readFile(folder_->filePath("Controller.ini")),
             "[Setup]\nComPortNr=COM2\nBaudRate=57600\nLanguage=English\n");
    QCOMPARE(panel(w, 0), " COM2");
    QVERIFY(driver.unexpected().isEmpty());
}

void MainWindowTest::unwritableSettingsFileIsReportedAndProgramGoesOn() {
    const QString path = folder_->filePath("Controller.ini");
    writeFile(path, "[Setup]\nLanguage=English\n");
    // Takes away write access but leaves reading possible, so start-up passes without a dialog and
    // the language switch is the first to fail. The test needs an account bound by this flag; a
    // Unix superuser could still write.
    QFile::setPermissions(path, QFile::ReadOwner);
    MainWindow w;
    startWindow(w);
    QString message;
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        // The cast relies on the dialog being the message box, which the check of seen() below
        // confirms by its name.
        message = static_cast<QMessageBox*>(d)->text();
        d->accept();
    });
    item(w, "MNyelvDeutsch")->trigger();
    QCOMPARE(driver.seen(), QStringList({"settingsError"}));
    // The message has to name the file as well as the system's reason.
    QVERIFY2(message.contains(path) && message.contains("Permission denied"), qPrintable(message));
    QCOMPARE(menu(w, "mBeallitas")->title(), "Einstellung"); // the switch still happens
    QCOMPARE(readFile(path), "[Setup]\nLanguage=English\n");
    // Gives write access back before cleanup drops the folder object; Windows, for one, refuses to
    // delete a read-only file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A settings file that cannot be read is no first run: the dialog says why, the
// defaults are used, and the file is left as it is.
void MainWindowTest::unreadableSettingsFileIsReportedAndDefaultsUsed_data() {
    // Selects how the test body makes the file unreadable: a folder of that name, a file with
    // binary content, or a link that points to itself.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder") << "folder" << "folder";
    // The offset follows from the bytes written in the test: four bytes at offsets 0 to 3, then
    // the zero byte at offset 4.
    QTest::newRow("binary garbage") << "binary" << "binary data (a byte 0x00 at offset 4)";
#ifndef _WIN32
    // Left out on Windows, where QFile::link creates a shortcut file and not a symbolic link.
    QTest::newRow("link to itself") << "loop" << "Too many levels of symbolic links";
#endif
}

void MainWindowTest::unreadableSettingsFileIsReportedAndDefaultsUsed() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // The current language is shared by the whole process, so an earlier test may have left
    // another one set.
    setCurrentLanguage(Language::English); // as at program start, before any file is read
    const QString path = folder_->filePath("Controller.ini");
    // The length 10 is given explicitly, because the zero byte in the middle would otherwise end
    // the string. The literal is split after \x7F because the E that follows is a hex digit and
    // would be read as part of the escape.
    const QByteArray garbage("\x7F" "ELF\0\x01\x02\x03\xFF\xFE", 10);
    if (kind == "folder") QVERIFY(QDir(folder_->path()).mkdir("Controller.ini"));
    if (kind == "binary") {
        // The file object lives in this block only, so it is closed and its content written out
        // before the window reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    // The link's relative target is resolved in the link's own folder, so it leads back to the
    // link.
    if (kind == "loop") QVERIFY(QFile::link("Controller.ini", path));
    QString message;
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        message = static_cast<QMessageBox*>(d)->text();
        d->accept();
    });
    MainWindow w;
    startWindow(w);
    QCOMPARE(driver.seen(), QStringList({"settingsError"})); // no first-run questions
    QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    // English was set at the top, so a Hungarian caption can only come from start-up applying its
    // defaults.
    QCOMPARE(menu(w, "mBeallitas")->title(), QString::fromUtf8("Beállítás")); // the defaults: Hungarian
    if (kind == "binary") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
    }
}

void MainWindowTest::firstRunThatCannotWriteKeepsTheChosenValues() {
    // A dangling link: no settings file exists, and none can be created behind it.
    const QString missingTarget = folder_->filePath("gone/Controller.ini");
    // The folder "gone" is never created, so writing through the link fails with "No such file or
    // directory".
    QVERIFY(QFile::link(missingTarget, folder_->filePath("Controller.ini")));
    QString message;
    ModalDriver driver;
    // The three steps follow the order of start-up: language, port, then the error about the
    // failed write. The write is therefore attempted only after both questions are answered.
    driver.then(chooseLanguageRow(0)) // Deutsch
        .then([](QDialog* d) {
            d->findChild<QComboBox*>("cbPort")->setCurrentText("COM2");
            d->findChild<QAbstractButton*>("btnOk")->click();
        })
        .then([&](QDialog* d) {
            // Joins both texts of the message box, since the checks below look for the writer's
            // message and for the warning without caring which part holds it.
            message = static_cast<QMessageBox*>(d)->text() + " / " + static_cast<QMessageBox*>(d)->informativeText();
            d->accept();
        });
    MainWindow w;
    startWindow(w);
    QCOMPARE(driver.seen(), QStringList({"frmNyelv", "frmKommunikacio", "settingsError"}));
    QVERIFY2(message.contains("Controller.ini") && message.contains("No such file or directory"), qPrintable(message));
    // The file writer's message and the warning in the language just chosen.
    QVERIFY2(message.contains("kann nicht gespeichert werden") && message.contains("Das Programm arbeitet"),
             qPrintable(message));
    // Not the defaults of an empty file (COM2 would hide it, Magyar would not): the choices stay.
    QCOMPARE(menu(w, "mBeallitas")->title(), "Einstellung");
    QCOMPARE(panel(w, 0), " COM2");
}

void MainWindowTest::eventEditorGetsComposedTitle() {
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\n");
    MainWindow w;
    startWindow(w);
    // No hooks have been set at this point, so the item is enabled by what the window itself
    // provides.
    QVERIFY(item(w, "mEsemenyTamOut1")->isEnabled()); // the window plugs its event editor in
    std::string title;
    MainLinkHooks hooks;
    hooks.eventEditor = [&](const std::string& t) { title = t; };
    // The hooks are set after start-up here, and the trigger must reach the new function.
    w.setLinkHooks(hooks);
    QVERIFY(item(w, "mEsemenyTamOut1")->isEnabled());
    item(w, "mEsemenyTamOut1")->trigger();
    // The title consists of a space, the submenu's caption "Event editor", " - " and the caption
    // of the item that was triggered.
    QCOMPARE(QString::fromStdString(title), " Event editor - Quarnel Controller 1");
}

void MainWindowTest::exitClosesPortWithoutDisconnect() {
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\n");
    MainWindow w;
    // Stands in for the real port: isPortOpen reports it, and closePort sets it to false so that a
    // later query sees the port closed.
    bool portOpen = true;
    int closes = 0;
    int disconnects = 0;
    int contacts = 0;
    MainLinkHooks hooks;
    hooks.isPortOpen = [&] { return portOpen; };
    hooks.closePort = [&] { ++closes; portOpen = false; };
    hooks.disconnect = [&] { ++disconnects; };
    hooks.contact = [&] { ++contacts; };
    w.setLinkHooks(hooks);
    startWindow(w);
    item(w, "mKommKapcsFelv")->trigger(); // port open: contact does nothing
    QCOMPARE(contacts, 0);
    item(w, "mKilepes")->trigger();
    // Exit closes the open port exactly once, does not go through the disconnect hook and hides
    // the window.
    QCOMPARE(closes, 1);
    QCOMPARE(disconnects, 0);
    QVERIFY(!w.isVisible());
}

void MainWindowTest::longLineNameKeepsTheWindowWidth_data() {
    QTest::addColumn<QString>("line");
    // Says whether the name is too long for the panel and has to appear with an ellipsis.
    QTest::addColumn<bool>("shortened");
    QTest::newRow("COM1") << "COM1" << false;
    QTest::newRow("serial server") << "rfc2217://controller-room-serial-server.example.org:4001" << true;
    QTest::newRow("device path") << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0" << true;
}

void MainWindowTest::longLineNameKeepsTheWindowWidth() {
    QFETCH(QString, line);
    QFETCH(bool, shortened);
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nComPortNr=" + line.toUtf8() + "\nLanguage=English\n");
    MainWindow w;
    startWindow(w);
    // 343 is the fixed width that menuCaptionsAndStructure checks; a long name must not push the
    // window wider.
    QCOMPARE(w.width(), 343);
    auto* port = w.findChild<QLabel*>("StatusPanel0");
    QCOMPARE(port->toolTip(), line); // the whole name
    // U+2026 is the single ellipsis character, so it must be present exactly in the rows marked as
    // shortened.
    QCOMPARE(port->text().contains(QChar(0x2026)), shortened);
    // At least the first eight characters stay readable, "rfc2217:" for the serial server. For
    // "COM1", left(8) returns the whole name.
    QVERIFY(port->text().startsWith(" " + line.left(8)));
    // The width the label asks for has to fit into the width it has, otherwise the text would be
    // cut at the edge in spite of the ellipsis.
    QVERIFY(port->sizeHint().width() <= port->width());
}

// Creates the application object and runs the slots. The moc include after it is needed because a
// class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
