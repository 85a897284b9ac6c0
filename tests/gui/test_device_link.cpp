// The main window on the device link, against the built-in controller simulator:
// the contact dialog, the identity on the connected page, the disconnect question,
// ports that cannot be opened, "Abort" while polling, and a line lost after contact;
// an RFC 2217 line that connects in the background, and a hostile server.
//
// With CONTROLLER_SCREENSHOTS=<folder> set, the contact test also saves pictures of
// the dialog while polling and of the connected main window there.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "ModalDriver.h"
#include "core/app/Texts.h"
#include "core/link/DeviceTypes.h"
#include "core/trace/TracingPort.h"
#include "gui/app/MainWindow.h"
#include "gui/link/ContactDialog.h"
#include "gui/link/DisconnectDialog.h"
#include "gui/link/MainWindowLink.h"
#include "ports/SimulatedPort.h"
#include "ports/TcpSocket.h"
#include "support/FloodingPeer.h"

using namespace ctl;
using namespace testing_gui;

namespace {

// Contact at 2400 baud answers within a few polls; the identification of 135 bytes at
// 2400 baud takes about 1.5 s. Every wait below is bounded well above that. Tests that
// do not depend on timing use the simulator's fast wire (wire=fast); the abort while
// polling, the disconnect while the identity loads and the time-out stay on the
// modelled wire.
constexpr int kIdentifyTimeoutMs = 15000;
constexpr int kDisconnectTimeoutMs = 5000;

QAction* item(const QWidget& w, const char* name) { return w.findChild<QAction*>(name); }
QString text(const QWidget& w, const char* label) { return w.findChild<QLabel*>(label)->text(); }
QString panel(const MainWindow& w, int i) { return text(w, qPrintable(QString("StatusPanel%1").arg(i))); }
QString page(const MainWindow& w) { return w.findChild<QStackedWidget*>("nbMain")->currentWidget()->objectName(); }
QString remark(const MainWindow& w) { return w.findChild<QPlainTextEdit*>("mFoMegjegyzes")->toPlainText(); }
QString tx(MainText id) { return QString::fromStdString(Tx(id)); }
QColor colour(const QWidget& w, const char* label) {
    return w.findChild<QLabel*>(label)->palette().color(QPalette::WindowText);
}
QPushButton* button(const QWidget& w, const char* name) { return w.findChild<QPushButton*>(name); }

// The controller at the other end of a simulated line.
// The GUI records every contact into its line log, so the port may be wrapped.
sim::ControllerSimulator& controllerOf(const MainWindowLink& link) {
    Port* port = link.port();
    if (auto* traced = dynamic_cast<TracingPort*>(port)) port = &traced->inner();
    return dynamic_cast<SimulatedPort&>(*port).simulator();
}

// The bytes the program sent to the controller since the trace was started.
int bytesSentToController(const MainWindowLink& link) {
    const auto& trace = controllerOf(link).trace();
    return static_cast<int>(std::count_if(trace.begin(), trace.end(), [](const auto& r) { return r.toController; }));
}

ContactDialog* contactDialog(const MainWindow& w) { return w.findChild<ContactDialog*>("frmKapcsFelv"); }
DisconnectDialog* disconnectQuestion(const MainWindow& w) { return w.findChild<DisconnectDialog*>("frmKapcsSzunt"); }

void saveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("CONTROLLER_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(300); // let the layout settle
    QVERIFY(widget.grab().save(folder + "/" + name));
}

// The enabled states of contact, tool copy, menu copy, disconnect and port settings.
QList<bool> commandStates(const MainWindow& w) {
    return {item(w, "tbtnKapcsFelv")->isEnabled() && item(w, "mKommKapcsFelv")->isEnabled(),
            item(w, "tbtnLetoltes")->isEnabled() && item(w, "tbtnKiolvasas")->isEnabled(),
            item(w, "mKommFajlEszkozbe")->isEnabled() && item(w, "mKommFajlEszkozbol")->isEnabled(),
            item(w, "tbtnKapcsBont")->isEnabled() && item(w, "mKommKapcsBont")->isEnabled(),
            item(w, "mBeallitasKapcsolat")->isEnabled()};
}

void verifyNotConnectedLook(const MainWindow& w) {
    QCOMPARE(commandStates(w), QList<bool>({true, false, false, false, true}));
    QCOMPARE(page(w), QString("Alap"));
    QCOMPARE(panel(w, 2), " " + tx(txtNotConnected));
}

// The main window with its link on `port`, started up with English settings. The
// copy wizards are stand-ins, so that the copy commands can be enabled.
struct LinkedWindow {
    MainWindow window;
    std::unique_ptr<MainWindowLink> link;

    explicit LinkedWindow(const std::string& port) {
        MainLinkHooks hooks;
        hooks.copyFileToDevice = [] {};
        hooks.copyDeviceToFile = [] {};
        window.setLinkHooks(hooks);
        link = std::make_unique<MainWindowLink>(window, port);
        window.show();
    }
    bool started() { return window.startedUp(); }
};

} // namespace

class DeviceLinkTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<WorkingFolder>();
        writeFile(folder_->filePath("Controller.ini"), "[Setup]\nComPortNr=COM1\nBaudRate=57600\nLanguage=English\n");
    }
    void cleanup() {
        folder_.reset();
        setCurrentLanguage(Language::English);
    }

    void contactShowsIdentityAndDisconnects_data();
    void contactShowsIdentityAndDisconnects();
    void exitWhileConnectedClosesThePortWithoutDisconnect();
    void portThatCannotBeOpenedShowsItsErrorInTheDialog_data();
    void portThatCannotBeOpenedShowsItsErrorInTheDialog();
    void abortWhilePollingClosesThePort();
    void rfc2217ConnectsInTheBackgroundAndAbortEndsIt();
    void rfc2217FloodingServerLeavesTheWindowResponsive();
    void portOptionAndPortDialogChooseTheLine();
    void disconnectWhileTheIdentityLoadsFinishesQuietly();
    void lineLostAfterContactIsReported_data();
    void lineLostAfterContactIsReported();
    void lineLogAlwaysRecordsEachContactInItsFolder();

private:
    std::unique_ptr<WorkingFolder> folder_;
};

void DeviceLinkTest::contactShowsIdentityAndDisconnects_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QStringList>("values"); // production date, serial, version, release date
    QTest::addColumn<int>("remarkText");
    QTest::addColumn<QStringList>("hungarianDates"); // empty: the dates are not shown
    QTest::addColumn<QString>("screenshot");
    QTest::addColumn<int>("disconnectBytes"); // bytes the disconnect sends

    const QStringList dates = {" 12/03/2005", "01/04/2005"};
    const QStringList hungarian = {" 2005.03.12.", "2005.04.01."};
    // The simulator's defaults: serial 100000 + 1000 x type + 1, version 3.07, the dates above.
    // The first row (and its pictures) runs on the modelled wire; the others on the fast
    // one, as nothing in them depends on timing.
    QTest::newRow("digi 32U, extended layout")
        << "sim:5" << 5 << QStringList{dates[0], " 105001", " v.3.07", dates[1]}
        << int(txtRemarkUpdateable) << hungarian << "connected" << 18;
    QTest::newRow("digi 32U without firmware")
        << "sim:5,firmware=missing,wire=fast" << 5 << QStringList{"-", "-", "-", "-"} << int(txtRemarkUpdateNeeded)
        << QStringList{} << "" << 1;
    QTest::newRow("KV 8, basic layout with baud switch")
        << "sim:kv8,serial=7,version=2.105,wire=fast" << 3 << QStringList{dates[0], " 7", " v.2.99", dates[1]}
        << int(txtRemarkUpdateable) << hungarian << "" << 18;
    QTest::newRow("Quarnel-12, no copy support, not updateable")
        << "sim:quarnel12,serial=42,wire=fast" << 15 << QStringList{dates[0], " 42", " v.3.07", dates[1]}
        << int(txtRemarkNotUpdateable) << hungarian << "" << 18;
    QTest::newRow("genius, disconnected by closing the port")
        << "sim:genius,serial=9,wire=fast" << 1 << QStringList{dates[0], " 9", " v.3.07", dates[1]}
        << int(txtRemarkUpdateable) << hungarian << "" << 0;
}

void DeviceLinkTest::contactShowsIdentityAndDisconnects() {
    QFETCH(QString, port);
    QFETCH(int, deviceType);
    QFETCH(QStringList, values);
    QFETCH(int, remarkText);
    QFETCH(QStringList, hungarianDates);
    QFETCH(QString, screenshot);
    QFETCH(int, disconnectBytes);

    LinkedWindow lw(port.toStdString());
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
    // A long line name is shortened in the panel and whole in its tooltip.
    QCOMPARE(w.findChild<QLabel*>("StatusPanel0")->toolTip(), port);
    QSignalSpy identified(lw.link.get(), &MainWindowLink::identified);

    // The dialog opens in its polling state.
    item(w, "tbtnKapcsFelv")->trigger();
    ContactDialog* dialog = contactDialog(w);
    QVERIFY(dialog && dialog->isVisible() && dialog->isModal());
    QCOMPARE(dialog->windowTitle(), tx(txtContactEstablishing));
    QCOMPARE(text(*dialog, "lSzov1"), tx(txtContactInProcess));
    QCOMPARE(text(*dialog, "lSzov2"), tx(txtSwitchOn));
    QCOMPARE(colour(*dialog, "lSzov1"), QColor(Qt::blue));
    QCOMPARE(colour(*dialog, "lSzov2"), QColor(Qt::blue));
    QCOMPARE(button(*dialog, "btnMegsem")->text(), tx(txtAbort));
    QCOMPARE(dialog->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(panel(w, 2), " " + tx(txtContactEstablishing) + "...");
    if (!screenshot.isEmpty()) saveScreenshot(*dialog, "contact-polling-en.png");

    // The contact closes the dialog; the identification fills the connected page.
    QVERIFY(identified.wait(kIdentifyTimeoutMs));
    QCOMPARE(identified.first().at(0).toBool(), true);
    QVERIFY(!dialog->isVisible());
    QVERIFY(lw.link->portOpen());
    const bool copy = HasCopySupport(deviceType);
    QCOMPARE(commandStates(w), QList<bool>({false, copy, copy, true, false}));
    QCOMPARE(page(w), QString("Kapcsolodva"));
    QCOMPARE(panel(w, 2), " " + tx(txtContactOk));
    QCOMPARE(text(w, "lEszkozTipus"), QString::fromStdString(MainTypeName(deviceType)));
    QCOMPARE(QStringList({text(w, "lGyartasDatum"), text(w, "lSorozatszam"), text(w, "lSzoftverVerzio"),
                          text(w, "lKiadasDatum")}),
             values);
    QCOMPARE(remark(w), tx(static_cast<MainText>(remarkText)));
    if (!screenshot.isEmpty()) saveScreenshot(w, screenshot + "-en.png");

    // A language change re-formats the dates, shows the remark in the new language and
    // keeps every other value.
    const QString englishRemark = remark(w);
    item(w, "MNyelvMagyar")->trigger();
    QCOMPARE(remark(w), tx(static_cast<MainText>(remarkText)));
    QVERIFY(remark(w) != englishRemark);
    if (!hungarianDates.isEmpty()) {
        QCOMPARE(text(w, "lGyartasDatum"), hungarianDates[0]);
        QCOMPARE(text(w, "lKiadasDatum"), hungarianDates[1]);
    } else {
        QCOMPARE(text(w, "lGyartasDatum"), values[0]);
        QCOMPARE(text(w, "lKiadasDatum"), values[3]);
    }
    QCOMPARE(text(w, "lSorozatszam"), values[1]);
    QCOMPARE(panel(w, 2), " " + tx(txtContactOk));
    if (!screenshot.isEmpty()) saveScreenshot(w, screenshot + "-hu.png");
    item(w, "MNyelvEnglish")->trigger();
    QCOMPARE(text(w, "lGyartasDatum"), values[0]);
    QCOMPARE(remark(w), englishRemark);

    // "Cancel" keeps the connection as it is.
    item(w, "tbtnKapcsBont")->trigger();
    DisconnectDialog* question = disconnectQuestion(w);
    QVERIFY(question && question->isVisible() && question->isModal());
    QCOMPARE(question->windowTitle(), tx(txtContactAbort));
    QCOMPARE(text(*question, "lSzov1"), tx(txtContactActive));
    QCOMPARE(text(*question, "lSzov2"), tx(txtAbortConnection));
    QCOMPARE(question->findChild<QLabel*>("lSzov1")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    QCOMPARE(button(*question, "btnIgen")->text(), tx(txtYes));
    QCOMPARE(button(*question, "btnMegsem")->text(), tx(txtCancel));
    if (!screenshot.isEmpty()) saveScreenshot(*question, "disconnect-question-en.png");
    button(*question, "btnMegsem")->click();
    QVERIFY(!question->isVisible());
    QCOMPARE(commandStates(w), QList<bool>({false, copy, copy, true, false}));
    QVERIFY(lw.link->portOpen());

    // "Yes": the not-connected look at once, the port closed after the command.
    QSignalSpy disconnected(lw.link.get(), &MainWindowLink::disconnected);
    controllerOf(*lw.link).setTraceEnabled(true);
    item(w, "mKommKapcsBont")->trigger();
    QVERIFY(question->isVisible());
    button(*question, "btnIgen")->click();
    QVERIFY(!question->isVisible());
    verifyNotConnectedLook(w);
    QCOMPARE(remark(w), tx(txtRemarkNoContact));
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kDisconnectTimeoutMs);
    QVERIFY(!lw.link->portOpen());
    QCOMPARE(bytesSentToController(*lw.link), disconnectBytes);
    // The disconnect question is offered only while the port is open.
    item(w, "mKommKapcsBont")->trigger();
    QVERIFY(!question->isVisible());
}

void DeviceLinkTest::exitWhileConnectedClosesThePortWithoutDisconnect() {
    LinkedWindow lw("sim:5,wire=fast");
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
    QSignalSpy identified(lw.link.get(), &MainWindowLink::identified);
    item(w, "tbtnKapcsFelv")->trigger();
    QVERIFY(identified.wait(kIdentifyTimeoutMs));
    controllerOf(*lw.link).setTraceEnabled(true);

    item(w, "mKilepes")->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(!lw.link->portOpen());
    QTest::qWait(200);
    QCOMPARE(bytesSentToController(*lw.link), 0);
}

void DeviceLinkTest::portThatCannotBeOpenedShowsItsErrorInTheDialog_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing device") << "/dev/does-not-exist" << "English" << "/dev/does-not-exist does not exist";
    QTest::newRow("unknown name") << "no-such-line" << "English" << "Unknown port name";
    QTest::newRow("unknown simulator model") << "sim:no-such-model" << "English" << "no-such-model";
    // The port's own messages come in the language of the window.
    QTest::newRow("missing device, German")
        << "/dev/does-not-exist" << "Deutsch" << "Die serielle Schnittstelle /dev/does-not-exist existiert nicht";
    QTest::newRow("unknown name, Hungarian") << "no-such-line" << "Magyar" << QString::fromUtf8("Ismeretlen portnév");
    // A missing port points to the program's own port dialog.
    QTest::newRow("missing device, the advice") << "/dev/does-not-exist" << "English"
                                                << QString::fromUtf8("Choose the port in Setup › Contact...");
    QTest::newRow("missing device, the advice in German")
        << "/dev/does-not-exist" << "Deutsch" << QString::fromUtf8("unter Einstellung › Kontakt... aus");
}

void DeviceLinkTest::portThatCannotBeOpenedShowsItsErrorInTheDialog() {
    QFETCH(QString, port);
    QFETCH(QString, language);
    QFETCH(QString, cause);
    writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=" + language.toUtf8() + "\n");
    LinkedWindow lw(port.toStdString());
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);

    for (int attempt = 0; attempt < 2; ++attempt) { // the dialog starts afresh each time
        item(w, "tbtnKapcsFelv")->trigger();
        ContactDialog* dialog = contactDialog(w);
        QVERIFY(dialog->isVisible());
        QCOMPARE(text(*dialog, "lSzov1"), tx(txtContactError));
        QCOMPARE(text(*dialog, "lSzov2"), tx(txtCheckAndRetry));
        QCOMPARE(colour(*dialog, "lSzov1"), QColor(Qt::red));
        QCOMPARE(colour(*dialog, "lSzov2"), QColor(Qt::red));
        QVERIFY(dialog->findChild<QLabel*>("lDetail")->isVisible());
        QVERIFY2(text(*dialog, "lDetail").contains(cause), qPrintable(text(*dialog, "lDetail")));
        QVERIFY2(!text(*dialog, "lDetail").contains("controller-cli"), qPrintable(text(*dialog, "lDetail")));
        QCOMPARE(button(*dialog, "btnMegsem")->text(), tx(txtClose));
        QVERIFY(dialog->cursor().shape() != Qt::WaitCursor);
        QVERIFY(!dialog->findChild<QWidget*>("sLineGomboc")->isVisible());
        QVERIFY(!lw.link->portOpen());
        verifyNotConnectedLook(w);
        if (attempt == 0 && language == "English") saveScreenshot(*dialog, "contact-error-en.png");
        button(*dialog, "btnMegsem")->click();
        QVERIFY(!dialog->isVisible());
        verifyNotConnectedLook(w);
    }
}

void DeviceLinkTest::abortWhilePollingClosesThePort() {
    // This controller answers at 9600 baud only: the first 52 polls at 2400 go unheard.
    LinkedWindow lw("sim:5,baud=9600");
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
    QSignalSpy identified(lw.link.get(), &MainWindowLink::identified);

    item(w, "mKommKapcsFelv")->trigger();
    ContactDialog* dialog = contactDialog(w);
    QVERIFY(dialog->isVisible());
    QVERIFY(lw.link->portOpen());
    // The square moves within its band.
    QWidget* square = dialog->findChild<QWidget*>("sLineGomboc");
    QVERIFY(square->isVisible());
    const int start = square->x();
    QTRY_VERIFY_WITH_TIMEOUT(square->x() != start, 2000);
    QVERIFY(square->x() >= 160 && square->x() <= 240);

    button(*dialog, "btnMegsem")->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(!lw.link->portOpen());
    QVERIFY(!lw.link->connection().contactRunning());
    QVERIFY(dialog->cursor().shape() != Qt::WaitCursor);
    verifyNotConnectedLook(w);
    // Nothing goes on behind the closed dialog, past the first baud change.
    QTest::qWait(3000);
    QVERIFY(!lw.link->portOpen());
    QCOMPARE(identified.count(), 0);
    verifyNotConnectedLook(w);

    // Escape acts as "Abort".
    item(w, "tbtnKapcsFelv")->trigger();
    QVERIFY(dialog->isVisible() && lw.link->portOpen());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!lw.link->portOpen());
}

void DeviceLinkTest::rfc2217ConnectsInTheBackgroundAndAbortEndsIt() {
    // The kernel accepts the connection, but nobody answers the set-up.
    auto listening = tcp::listenOn({"127.0.0.1", 0});
    QVERIFY(listening.ok());
    tcp::SocketHandle listenFd = *listening;
    const std::string name = "rfc2217://127.0.0.1:" + std::to_string(tcp::localPort(listenFd));
    LinkedWindow lw(name);
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);

    QElapsedTimer clock;
    clock.start();
    item(w, "tbtnKapcsFelv")->trigger();
    ContactDialog* dialog = contactDialog(w);
    QVERIFY(dialog->isVisible());
    QVERIFY2(clock.elapsed() < 2000, "the contact command waited for the network"); // set-up wait: 3 s
    QCOMPARE(text(*dialog, "lSzov1"), tx(txtContactInProcess));
    QVERIFY2(text(*dialog, "lDetail").contains(QString::fromStdString("Connecting to " + name)),
             qPrintable(text(*dialog, "lDetail")));
    QCOMPARE(button(*dialog, "btnMegsem")->text(), tx(txtAbort));
    QVERIFY(dialog->findChild<QWidget*>("sLineGomboc")->isVisible());
    saveScreenshot(*dialog, "contact-connecting-en.png");

    button(*dialog, "btnMegsem")->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(!lw.link->portOpen());
    QVERIFY(!lw.link->connection().contactRunning());
    verifyNotConnectedLook(w);
    tcp::closeSocket(listenFd);
}

void DeviceLinkTest::rfc2217FloodingServerLeavesTheWindowResponsive() {
    test::FloodingPeer peer; // accepts the set-up, then floods and never reads
    LinkedWindow lw("rfc2217://127.0.0.1:" + std::to_string(peer.port()));
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
    item(w, "tbtnKapcsFelv")->trigger();
    ContactDialog* dialog = contactDialog(w);
    QVERIFY(dialog->isVisible());
    // Polling starts once the set-up is through; the square keeps moving under the flood.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->findChild<QLabel*>("lDetail")->isVisible(), 5000);
    QWidget* square = dialog->findChild<QWidget*>("sLineGomboc");
    const int start = square->x();
    QTRY_VERIFY_WITH_TIMEOUT(square->x() != start, 2000);
    QVERIFY(peer.bytesFlooded() > 0);
    button(*dialog, "btnMegsem")->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(!lw.link->portOpen());
    verifyNotConnectedLook(w);
}

void DeviceLinkTest::portOptionAndPortDialogChooseTheLine() {
    const QByteArray settings = "[Setup]\nComPortNr=COM1\nBaudRate=57600\nLanguage=English\n"
                                "[Ports]\nCOM2=/dev/does-not-exist-com2\n";
    writeFile(folder_->filePath("Controller.ini"), settings);
    LinkedWindow lw("sim:5");
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
    QCOMPARE(panel(w, 0), " sim:5");
    QCOMPARE(lw.link->portName(), std::string("sim:5"));
    QCOMPARE(readFile(folder_->filePath("Controller.ini")), QString::fromUtf8(settings)); // nothing written

    // The port dialog shows the line in use; OK without another port keeps it and
    // writes no --port line into the settings.
    {
        ModalDriver driver;
        QString shown;
        driver.then([&](QDialog* d) {
            shown = d->findChild<QComboBox*>("cbPort")->currentText();
            d->findChild<QAbstractButton*>("btnOk")->click();
        });
        item(w, "mBeallitasKapcsolat")->trigger();
        QCOMPARE(shown, QString("sim:5"));
    }
    QCOMPARE(panel(w, 0), " sim:5");
    QCOMPARE(lw.link->portName(), std::string("sim:5"));
    QCOMPARE(readFile(folder_->filePath("Controller.ini")), QString::fromUtf8(settings));

    // A choice in the port dialog is the user's and replaces the option.
    {
        ModalDriver driver;
        driver.then([](QDialog* d) {
            d->findChild<QComboBox*>("cbPort")->setCurrentText("COM2");
            d->findChild<QAbstractButton*>("btnOk")->click();
        });
        item(w, "mBeallitasKapcsolat")->trigger();
        QCOMPARE(driver.seen(), QStringList({"frmKommunikacio"}));
        QVERIFY(driver.unexpected().isEmpty());
    }
    QCOMPARE(panel(w, 0), " COM2");
    QVERIFY(readFile(folder_->filePath("Controller.ini")).contains("ComPortNr=COM2"));

    // COM2 goes to the device the [Ports] section names.
    item(w, "tbtnKapcsFelv")->trigger();
    ContactDialog* dialog = contactDialog(w);
    QVERIFY(dialog->isVisible());
    QVERIFY2(text(*dialog, "lDetail").contains("/dev/does-not-exist-com2"), qPrintable(text(*dialog, "lDetail")));
    button(*dialog, "btnMegsem")->click();
    QVERIFY(!dialog->isVisible());
}

// "Yes" while the connected page still fills: the disconnect is carried out like any
// other, with no "Contact error!" afterwards.
void DeviceLinkTest::disconnectWhileTheIdentityLoadsFinishesQuietly() {
    LinkedWindow lw("sim:5");
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
    QSignalSpy disconnected(lw.link.get(), &MainWindowLink::disconnected);
    item(w, "tbtnKapcsFelv")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(lw.link->connection().identifying(), kIdentifyTimeoutMs);
    controllerOf(*lw.link).setTraceEnabled(true);
    ModalDriver driver; // answers the question; a message dialog after it would be unexpected
    driver.then(clickButton("btnIgen"));
    item(w, "tbtnKapcsBont")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kDisconnectTimeoutMs);
    QVERIFY(!lw.link->portOpen());
    verifyNotConnectedLook(w);
    QTest::qWait(300);
    QCOMPARE(driver.seen(), QStringList({"frmKapcsSzunt"}));
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(", ")));
    QVERIFY(bytesSentToController(*lw.link) >= 18); // the whole command went out
}

void DeviceLinkTest::lineLostAfterContactIsReported_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("cause");
    QTest::newRow("line dropped") << "sim:5,drop-at=40,wire=fast" << "";
    QTest::newRow("controller falls silent") << "sim:5,silent-after=40" << "stopped answering";
}

void DeviceLinkTest::lineLostAfterContactIsReported() {
    QFETCH(QString, port);
    QFETCH(QString, cause);
    LinkedWindow lw(port.toStdString());
    MainWindow& w = lw.window;
    QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
    QSignalSpy identified(lw.link.get(), &MainWindowLink::identified);
    // Answers the message dialog; the contact dialog, modal too, is left alone.
    QStringList message;
    QTimer watcher;
    watcher.callOnTimeout([&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible() || d->objectName() != "frmUzenet") return;
        message << text(*d, "lUzenet1") << text(*d, "lUzenet2") << text(*d, "lDetail");
        // The link's failure: two red lines, the cause below them in the usual colour.
        QCOMPARE(colour(*d, "lUzenet1"), QColor(Qt::red));
        QCOMPARE(colour(*d, "lUzenet2"), QColor(Qt::red));
        QVERIFY(colour(*d, "lDetail") != QColor(Qt::red));
        saveScreenshot(*d, "link-failure-en.png");
        d->findChild<QAbstractButton*>("btnBezar")->click();
    });
    watcher.start(10);

    item(w, "tbtnKapcsFelv")->trigger();
    QVERIFY(identified.wait(kIdentifyTimeoutMs));
    QCOMPARE(identified.first().at(0).toBool(), false);
    QVERIFY(!contactDialog(w)->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(message.size(), 3, 5000);
    QCOMPARE(message.value(0), tx(txtContactError));
    QCOMPARE(message.value(1), tx(txtCheckAndRetry));
    QVERIFY2(message.value(2).contains(cause) && !message.value(2).isEmpty(), qPrintable(message.value(2)));
    QVERIFY(!lw.link->portOpen());
    verifyNotConnectedLook(w);
    QCOMPARE(remark(w), tx(txtRemarkNoContact));
    QTest::qWait(100);
    QCOMPARE(message.size(), 3); // reported once
}

// Setup / "Line log" set to "Always": each contact's every event goes to a file of
// its own in the chosen folder.
void DeviceLinkTest::lineLogAlwaysRecordsEachContactInItsFolder() {
    const QString logs = folder_->filePath("logs");
    QVERIFY(QDir().mkpath(logs));
    const QString settings = "[Setup]\nComPortNr=COM1\nBaudRate=57600\nLanguage=English\nLineLog=Always\n"
                             "LineLogFolder=" + logs + "\n";
    writeFile(folder_->filePath("Controller.ini"), settings.toUtf8());
    {
        LinkedWindow lw("sim:digi32u,wire=fast");
        QTRY_VERIFY_WITH_TIMEOUT(lw.started(), 10000);
        QSignalSpy identified(lw.link.get(), &MainWindowLink::identified);
        item(lw.window, "tbtnKapcsFelv")->trigger();
        QVERIFY(identified.wait(kIdentifyTimeoutMs));
        QVERIFY(lw.link->lineLog().recording());
        QSignalSpy disconnected(lw.link.get(), &MainWindowLink::disconnected);
        item(lw.window, "mKommKapcsBont")->trigger();
        button(*disconnectQuestion(lw.window), "btnIgen")->click();
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kDisconnectTimeoutMs);
    }
    const QStringList files = QDir(logs).entryList({"line-log-*.jsonl"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(QDir(logs).filePath(files.front()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(file.readAll());
    QVERIFY(trace.startsWith("{\"t\":0,\"ev\":\"header\""));
    QVERIFY(trace.contains("\"port\":\"sim:digi32u,wire=fast\""));
    for (const char* phase : {"contact", "identity", "boot information", "disconnect"}) {
        QVERIFY2(trace.contains(QString("\"ev\":\"phase\",\"name\":\"%1\"").arg(phase)), phase);
    }
}

QTEST_MAIN(DeviceLinkTest)
#include "test_device_link.moc"
