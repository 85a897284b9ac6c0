// No text of any language is cut, no caption is empty and no window is larger than a
// 1366 x 768 screen: the main window with long line names and long device names, and
// every dialog, in all five languages.
//
// With CONTROLLER_SCREENSHOTS=<folder> set, a picture of each window in each language
// is saved there, to look at.
#include <QtTest>
#include <memory>

#include "ModalDriver.h"
#include "TextFit.h"
#include "core/common/MessageTexts.h"
#include "core/link/DeviceTypes.h"
#include "gui/app/DeviceInfoDialog.h"
#include "gui/app/LineLogDialog.h"
#include "gui/app/PortDialog.h"
#include "gui/app/MainWindow.h"
#include "gui/app/AboutDialog.h"
#include "gui/app/LanguageDialog.h"
#include "gui/app/MessageDialog.h"
#include "gui/link/ContactDialog.h"
#include "gui/link/DisconnectDialog.h"

using namespace ctl;
using namespace testing_gui;

namespace {

// The order is shared with the list in languageCode(), which looks codes up by position. The names
// also serve as the Language value in the settings file, so languageFromSettingName() has to know
// them.
const QStringList kLanguageNames = {"Magyar", "English", "Deutsch", "French", "Dutch"};

void addLanguageRows() {
    QTest::addColumn<QString>("language");
    for (const QString& name : kLanguageNames) QTest::newRow(qPrintable(name)) << name;
}

// "hu", "en", "de", "fr", "nl": the language part of a picture's name.
QString languageCode(const QString& name) {
    // "Deutsch" is at index 2 and gives "de". An unknown name has index -1, for which value()
    // returns an empty string.
    return QStringList({"hu", "en", "de", "fr", "nl"}).value(kLanguageNames.indexOf(name));
}

// Makes the named language current; returns the end of its pictures' names ("-de.png").
QString useLanguage(const QString& name) {
    // A name that languageFromSettingName() does not recognise selects English.
    setCurrentLanguage(languageFromSettingName(name.toStdString()).value_or(Language::English));
    return "-" + languageCode(name) + ".png";
}

// The widest name the connected page can show.
QString longestDeviceName(const QFontMetrics& metrics) {
    // Width is measured in pixels with the caller's font, not in characters, so the result can
    // differ between fonts. The comparison is strict: of equally wide names the lowest code wins.
    QString longest;
    for (std::int32_t code = 0; code < 32; ++code) {
        const QString name = QString::fromStdString(MainTypeName(code));
        if (metrics.horizontalAdvance(name) > metrics.horizontalAdvance(longest)) longest = name;
    }
    return longest;
}

QString tx(MainText id) { return QString::fromStdString(Tx(id)); }

// Texts are fetched in the current language, so useLanguage() has to run first. A failed state is
// red, offers Close and carries a detail; a running one is blue, busy and offers Abort.
ContactDialogState contactState(bool failed) {
    ContactDialogState state;
    state.caption = Tx(txtContactEstablishing);
    state.line1 = Tx(failed ? txtContactError : txtContactInProcess);
    state.line2 = Tx(failed ? txtCheckAndRetry : txtSwitchOn);
    state.colour = failed ? LineColour::Red : LineColour::Blue;
    state.button = failed ? ContactDialogState::Button::Close : ContactDialogState::Button::Abort;
    state.busy = !failed;
    if (failed) state.detail = Tx(msgSerialPortNoPermission, {"/dev/ttyUSB0"});
    return state;
}

// Shows a dialog that opens without blocking and checks it.
void verifyShownFits(QDialog& dialog, const QString& picture) {
    // show() returns at once, so the wait and the event processing let the window appear and its
    // layout settle before anything is measured.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCoreApplication::processEvents();
    // Saved before the check, so that a window that does not fit has its picture too.
    saveScreenshotIfAsked(dialog, picture);
    const QStringList cut = cutTexts(dialog) + missingCaptions(dialog) + tooLargeForSmallScreenList(dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(picture + ": " + cut.join(" | ")));
    dialog.hide();
}

// Checks a dialog that runs modally, from inside its exec().
ModalDriver::Step fitsThenClose(QStringList& cut, const QString& picture) {
    // The step runs later, inside the dialog's exec(). The list is captured by reference and must
    // outlive it; the picture name is copied, because callers pass a temporary.
    return [&cut, picture](QDialog* d) {
        QCoreApplication::processEvents();
        saveScreenshotIfAsked(*d, picture);
        cut << cutTexts(*d) << missingCaptions(*d) << tooLargeForSmallScreenList(*d);
        // done() ends a dialog of any type without knowing its buttons.
        d->done(QDialog::Accepted);
    };
}

} // namespace

// Windows are opened with their longest texts and searched for cut texts, missing captions and
// excess size. Dialogs that open without blocking go through verifyShownFits(), which checks at
// once. Those that block are checked by a queued fitsThenClose() step, whose findings gather in
// one list judged at the end of the test.
class TextsFitTest : public QObject {
    Q_OBJECT
private slots:
    // A new folder for each data row, so a Controller.ini written for one row is not there for the
    // next.
    void init() { folder_ = std::make_unique<WorkingFolder>(); }
    void cleanup() {
        folder_.reset();
        setCurrentLanguage(Language::English);
    }

    void mainWindow_data();
    void mainWindow();
    void smallDialogs_data() { addLanguageRows(); }
    void smallDialogs();
    void linkDialogs_data() { addLanguageRows(); }
    void linkDialogs();

private:
    std::unique_ptr<WorkingFolder> folder_;
};

void TextsFitTest::mainWindow_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("port");
    for (const QString& name : kLanguageNames) {
        QTest::newRow(qPrintable(name + ", COM1")) << name << "COM1";
        QTest::newRow(qPrintable(name + ", simulator")) << name << "sim:digi32u,firmware=missing";
    }
    // These two long lines are tried in one language each, while COM1 and the simulator run in all
    // five.
    QTest::newRow("English, serial server") << "English" << "rfc2217://192.168.100.200:4001";
    QTest::newRow("Deutsch, long device path") << "Deutsch" << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KXYZ-if00-port0";
}

void TextsFitTest::mainWindow() {
    QFETCH(QString, language);
    QFETCH(QString, port);
    // Must be written before MainWindow is built: this test sets the language and the port through
    // the file alone.
    writeFile(folder_->filePath("Controller.ini"),
              "[Setup]\nComPortNr=" + port.toUtf8() + "\nBaudRate=115200\nLanguage=" + language.toUtf8() + "\n");
    MainWindow w;
    w.show();
    // Start-up goes on after show() returns, so this polls, processing events, for up to ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(w.startedUp(), 10000);
    QCOMPARE(w.height(), 435);
    // The height is fixed, but the width is only a lower bound, leaving room to grow for long
    // texts.
    QVERIFY(w.width() >= 343);
    QVERIFY(w.minimumSize() == w.maximumSize()); // not resizable by the user
    // Keeps the rows of one language from overwriting each other's pictures: COM1 gives "main-de",
    // a device path "main-de-dev", the simulator "main-de-sim" and the serial server
    // "main-en-rfc".
    const QString prefix = "main-" + languageCode(language) + (port == "COM1" ? "" : port.startsWith("/") ? "-dev" : "-" + port.left(3));
    saveScreenshotIfAsked(w, prefix + ".png");
    QStringList cut = cutTexts(w) + missingCaptions(w) + tooLargeForSmallScreenList(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));

    // Connected, with the widest device name and a long state text.
    w.applyLook(WindowLook::ConnectedIdentified, true);
    // The connected page is filled by hand, without a controller. 4294967295 is the largest
    // unsigned 32-bit number, ten digits wide.
    w.setIdentity({longestDeviceName(w.fontMetrics()), " 12/03/2005", " 4294967295", " v.99.99", "01/04/2005"});
    w.setConnectionState(tx(txtContactEstablishing) + "...");
    QCoreApplication::processEvents();
    saveScreenshotIfAsked(w, prefix + "-connected.png");
    cut = cutTexts(w);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
}

void TextsFitTest::smallDialogs() {
    QFETCH(QString, language);
    const QString suffix = useLanguage(language);

    DeviceInfoDialog info;
    verifyShownFits(info, "info" + suffix);
    AboutDialog about;
    verifyShownFits(about, "about" + suffix);
    LanguageDialog languages;
    verifyShownFits(languages, "language" + suffix);

    QStringList cut;
    ModalDriver driver;
    PortDialog port;
    driver.then(fitsThenClose(cut, "port" + suffix));
    (void)port.ask({"COM2", 57600});
    // A line that is neither COM1 nor COM2 is shown in the port box as it is, which makes it a
    // wider case than the one before.
    driver.then(fitsThenClose(cut, "port-line" + suffix));
    (void)port.ask({"rfc2217://192.168.100.200:4001", 57600});
    LineLogDialog lineLog;
    driver.then(fitsThenClose(cut, "line-log" + suffix));
    (void)lineLog.ask({LineLogMode::OnFailure, "/home/technician/line logs"});

    MessageDialog message;
    driver.then(fitsThenClose(cut, "message" + suffix));
    // The longest form of the message: a failure whose detail nests one message inside another,
    // with the address in both.
    message.showMessage(tx(txtContactError), tx(txtCheckAndRetry), MessageDialog::Tone::Failure,
                        QString::fromStdString(Tx(msgLineLost, {"rfc2217://192.168.100.200:4001",
                                                                Tx(msgServerClosed, {"192.168.100.200:4001"})})));
    // An empty list alone proves little, since steps that never ran would also leave it empty.
    QVERIFY(driver.done());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
}

void TextsFitTest::linkDialogs() {
    QFETCH(QString, language);
    const QString suffix = useLanguage(language);

    ContactDialog contact;
    contact.show();
    contact.showContactState(contactState(false));
    verifyShownFits(contact, "contact-polling" + suffix);
    // verifyShownFits() hides the dialog when it is done, so it is shown again before it is given
    // the next state.
    contact.show();
    contact.showContactState(contactState(true));
    verifyShownFits(contact, "contact-error" + suffix);
    ContactDialogState connecting = contactState(false); // a network line still setting up
    // contactState(false) leaves the detail empty; this adds one to the busy, blue state, a
    // combination the two calls above do not cover.
    connecting.detail = Tx(msgConnectingTo, {"rfc2217://192.168.100.200:4001"});
    contact.show();
    contact.showContactState(connecting);
    verifyShownFits(contact, "contact-connecting" + suffix);

    DisconnectDialog question;
    verifyShownFits(question, "disconnect-question" + suffix);
}

QTEST_MAIN(TextsFitTest)
#include "test_texts_fit.moc"
