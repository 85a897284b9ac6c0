// The small dialogs: what each shows when it opens and how each closes.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "ModalDriver.h"
#include "core/common/Language.h"
#include "gui/app/DeviceInfoDialog.h"
#include "gui/app/LineLogDialog.h"
#include "gui/app/PortDialog.h"
#include "gui/app/AboutDialog.h"
#include "gui/app/LanguageDialog.h"
#include "gui/app/MessageDialog.h"

using namespace ctl;
using namespace testing_gui;

namespace {
// The name is the label's object name, searched for at any depth below d. The label must exist,
// because the result is dereferenced directly.
QString labelText(QWidget* d, const char* name) { return d->findChild<QLabel*>(name)->text(); }
} // namespace

// A test queues a step with ModalDriver, then makes the call that runs the dialog modally. The
// step works on the open dialog from inside that blocking call: it copies texts into local
// variables and closes the dialog, which lets the call return. Most comparisons therefore stand
// after the call, when the locals are filled. A step has to be queued before the dialog opens, and
// it has to close it.
class SmallDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row. The current
    // language outlives a test: the last row of the about test leaves French set, while the
    // message test that follows expects the English "Close".
    void init() { setCurrentLanguage(Language::English); }

    void deviceInformationListsTwoDevices();
    void aboutShowsVersionAndDistributorAndClosesOnClick_data();
    void aboutShowsVersionAndDistributorAndClosesOnClick();
    void messageShowsBothLines();
    void portDialogShowsNearestEntries_data();
    void portDialogShowsNearestEntries();
    void lineLogDialogHandsBackTheChoice();
    void languageDialogClosesOnlyWithAChoiceOrNone();
};

void SmallDialogsTest::deviceInformationListsTwoDevices() {
    DeviceInfoDialog dialog;
    ModalDriver driver;
    QString title, heading, text;
    // Queued first because exec() blocks: nothing after it runs until the step has clicked the
    // button.
    driver.then([&](QDialog* d) {
        title = d->windowTitle();
        heading = labelText(d, "lFocim");
        text = d->findChild<QPlainTextEdit*>("mInfo")->toPlainText();
        d->findChild<QPushButton*>("btnMegsem")->click();
    });
    dialog.exec();
    QCOMPARE(title, " Info");
    QCOMPARE(heading, "Compatible devices and their functions:");
    // The empty last entry makes the expected text end with a line break: nine entries joined give
    // eight breaks.
    QCOMPARE(text, QStringList({"Quarn Technik", "", " - Quarnel Controller 1", "       (Software update)",
                                "       (All data)", "", " - Quarnel-12", "       (Software update)", ""})
                       .join('\n'));
    // Shown twice, the box is rebuilt, not appended to.
    driver.then([&](QDialog* d) {
        text = d->findChild<QPlainTextEdit*>("mInfo")->toPlainText();
        d->reject();
    });
    dialog.exec();
    // Text left over from the first showing would make this 2. The other device, "Quarnel
    // Controller 1", does not contain the searched text and so cannot disturb the count.
    QCOMPARE(text.count("Quarnel-12"), 1);
}

void SmallDialogsTest::aboutShowsVersionAndDistributorAndClosesOnClick_data() {
    // The enum travels as an int, a type Qt Test can already store in a column, and is cast back
    // when the row is fetched.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("softwareCaption");
    QTest::addColumn<QString>("note");
    QTest::newRow("english") << int(Language::English) << " About" << "Software:"
                             << "Visit our homepage for the newest versions.";
    QTest::newRow("german") << int(Language::German) << " Karte" << "Anwendung:"
                            << QString::fromUtf8("Besuchen Sie unsere Homepage für neueste Versionen.");
    // French has its own "Logiciel"; its empty entries show the English text.
    QTest::newRow("french") << int(Language::French) << " About" << "Logiciel:"
                            << "Visit our homepage for the newest versions.";
}

void SmallDialogsTest::aboutShowsVersionAndDistributorAndClosesOnClick() {
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, softwareCaption);
    QFETCH(QString, note);
    // Replaces the English set by init(). It comes before the constructor, so the row's language
    // is current both when the dialog is built and when it is shown.
    setCurrentLanguage(static_cast<Language>(language));

    AboutDialog dialog;
    ModalDriver driver;
    QStringList values;
    QString shownTitle, caption, shownNote;
    driver.then([&](QDialog* d) {
        shownTitle = d->windowTitle();
        caption = labelText(d, "lSzoftverNev");
        shownNote = d->findChild<QPlainTextEdit*>("mFelhivas")->toPlainText();
        // These five values are compared with the same list in all three rows: they stay the same
        // whatever the language, unlike the title, caption and note.
        for (const char* name : {"lSzoftverNevAdat", "lSzoftverVerzioAdat", "lForgalmazoAdat", "lWebcimAdat",
                                 "lEmailcimAdat"})
            values << labelText(d, name);
        // A click on a label reaches the background and closes the dialog.
        QTest::mouseClick(d->findChild<QLabel*>("lWebcim"), Qt::LeftButton);
    });
    // Accepted shows that the click closed the dialog; Escape would end a QDialog with Rejected.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(shownTitle, title);
    QCOMPARE(caption, softwareCaption);
    QCOMPARE(shownNote, note);
    QCOMPARE(values, QStringList({"Controller", "v.7.5.", "Quarn Technik", "www.quarn-technik.example",
                                  "info@quarn-technik.example"}));
}

void SmallDialogsTest::messageShowsBothLines() {
    MessageDialog dialog;
    ModalDriver driver;
    QStringList seen;
    driver.then([&](QDialog* d) {
        seen << d->windowTitle() << labelText(d, "lUzenet1") << labelText(d, "lUzenet2")
             << d->findChild<QPushButton*>("btnBezar")->text();
        // Tested as a bit, because alignment() may also carry a vertical flag.
        QVERIFY(d->findChild<QLabel*>("lUzenet1")->alignment() & Qt::AlignHCenter);
        d->findChild<QPushButton*>("btnBezar")->click();
    });
    // Returns only after the step has clicked the button, so the list is complete when it is
    // compared below.
    dialog.showMessage("Contact error!", "Check the communication,and try again!");
    QCOMPARE(seen, QStringList({" Warning", "Contact error!", "Check the communication,and try again!", "Close"}));

    // A failure shows red lines and its cause; a plain message after it neither.
    auto lookOf = [](QDialog* d) {
        auto* line = d->findChild<QLabel*>("lUzenet2");
        auto* detail = d->findChild<QLabel*>("lDetail");
        // Has to be called while the dialog is open: isVisible() is false for a child of a hidden
        // window. "-" stands for a hidden detail line, so hidden and shown-but-empty give
        // different results.
        return QStringList{line->palette().color(QPalette::WindowText).name(),
                           detail->isVisible() ? detail->text() : QString("-")};
    };
    QList<QStringList> looks;
    // Both steps are queued up front, and the two showMessage() calls below use them in order:
    // looks[0] belongs to the failure, looks[1] to the plain message.
    for (int i = 0; i < 2; ++i) {
        driver.then([&](QDialog* d) {
            looks << lookOf(d);
            d->findChild<QPushButton*>("btnBezar")->click();
        });
    }
    dialog.showMessage("Contact error!", "Check the communication,and try again!", MessageDialog::Tone::Failure,
                       "Lost the line on sim:5.");
    // Uses the same dialog object as the failure before it, so the red colour and the detail line
    // must be taken back, not merely left unset.
    dialog.showMessage("a", "b");
    // value() gives an empty list instead of reading out of range if a step did not run, and the
    // comparisons then fail normally. Colours are compared by name, here "#ff0000".
    QCOMPARE(looks.value(0), QStringList({QColor(Qt::red).name(), "Lost the line on sim:5."}));
    QVERIFY(looks.value(1).value(0) != QColor(Qt::red).name());
    QCOMPARE(looks.value(1).value(1), QString("-"));
}

void SmallDialogsTest::portDialogShowsNearestEntries_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("shownPort");
    QTest::addColumn<QString>("shownBaud");
    // The number of entries in the port box: 2 for COM1 and COM2 alone, 3 when the requested line
    // is added to them.
    QTest::addColumn<int>("entries");
    QTest::newRow("listed") << "COM2" << 38400 << "COM2" << "38400" << 2;
    QTest::newRow("9600") << "COM1" << 9600 << "COM1" << "9600" << 2;
    // A rate that is not in the list selects one that is: 115200 is shown, and later returned, as
    // 57600.
    QTest::newRow("unlisted rate") << "COM2" << 115200 << "COM2" << "57600" << 2;
    // An unlisted COM name is not added as a third entry; the box falls back to COM1. The next row
    // shows that the match is case-sensitive, since "com2" falls back in the same way.
    QTest::newRow("COM3 and lower case") << "COM3" << 19200 << "COM1" << "19200" << 2;
    QTest::newRow("com2 is not COM2") << "com2" << 57600 << "COM1" << "57600" << 2;
    // A line named directly (--port, a device path in the settings) is shown as it is.
    QTest::newRow("device path") << "/dev/ttyUSB0" << 57600 << "/dev/ttyUSB0" << "57600" << 3;
    QTest::newRow("simulator") << "sim:digi32u,firmware=missing" << 9600 << "sim:digi32u,firmware=missing"
                               << "9600" << 3;
}

void SmallDialogsTest::portDialogShowsNearestEntries() {
    QFETCH(QString, port);
    QFETCH(int, baud);
    QFETCH(QString, shownPort);
    QFETCH(QString, shownBaud);
    QFETCH(int, entries);
    PortDialog dialog;
    ModalDriver driver;
    QStringList texts;
    driver.then([&](QDialog* d) {
        texts << d->windowTitle() << labelText(d, "lPort") << labelText(d, "lBaudRate");
        QCOMPARE(d->findChild<QComboBox*>("cbPort")->currentText(), shownPort);
        QCOMPARE(d->findChild<QComboBox*>("cbBaudRate")->currentText(), shownBaud);
        QCOMPARE(d->findChild<QComboBox*>("cbPort")->count(), entries);
        d->findChild<QPushButton*>("btnOk")->click();
    });
    const auto answer = dialog.ask({port.toStdString(), baud});
    QVERIFY(answer.has_value());
    // The answer holds what was shown, not what was passed in: asking with COM3 returns COM1.
    QCOMPARE(QString::fromStdString(answer->chosen.comPortName), shownPort);
    QCOMPARE(answer->chosen.baudRate, shownBaud.toInt());
    // A change is measured against the entry first shown. With COM3 passed in and COM1 shown,
    // pressing OK still counts as unchanged.
    QVERIFY(!answer->portChanged);
    QCOMPARE(texts, QStringList({"Communication setup", "Port", "Speed"}));

    // Another port is a change; the next showing starts from its own line again.
    driver.then([](QDialog* d) {
        // Going through COM2 first moves the selection even where COM1 was already shown, so only
        // the final choice may decide portChanged.
        d->findChild<QComboBox*>("cbPort")->setCurrentText("COM2");
        d->findChild<QComboBox*>("cbPort")->setCurrentText("COM1");
        d->findChild<QPushButton*>("btnOk")->click();
    });
    const auto changed = dialog.ask({port.toStdString(), baud});
    QVERIFY(changed.has_value());
    QCOMPARE(changed->chosen.comPortName, std::string("COM1"));
    // For "/dev/ttyUSB0" the move to COM1 is a change. For "COM3", already shown as COM1, it is
    // not.
    QCOMPARE(changed->portChanged, shownPort != "COM1");

    // Leaving by this button gives an empty optional, not the values passed in.
    driver.then(clickButton("btnMegsem"));
    QVERIFY(!dialog.ask({port.toStdString(), baud}).has_value());
}

void SmallDialogsTest::lineLogDialogHandsBackTheChoice() {
    LineLogDialog dialog;
    ModalDriver driver;
    driver.then([](QDialog* d) {
        QVERIFY(d->findChild<QRadioButton*>("rbLineLogOff")->isChecked());
        QVERIFY(!d->findChild<QLineEdit*>("eLineLogFolder")->isEnabled()); // off: no folder needed
        d->findChild<QRadioButton*>("rbLineLogAlways")->click();
        QVERIFY(d->findChild<QLineEdit*>("eLineLogFolder")->isEnabled());
        // The surrounding spaces are deliberate: the folder comes back without them.
        d->findChild<QLineEdit*>("eLineLogFolder")->setText("  /var/log/controller ");
        d->findChild<QPushButton*>("btnOk")->click();
    });
    const auto chosen = dialog.ask({LineLogMode::Off, ""});
    QVERIFY(chosen.has_value());
    QCOMPARE(static_cast<int>(chosen->mode), static_cast<int>(LineLogMode::Always));
    QCOMPARE(QString::fromStdString(chosen->folder), QString("/var/log/controller"));

    // The mode passed in decides which button is checked on opening. The first showing ended with
    // Always, so a leftover choice would be noticed here.
    driver.then([](QDialog* d) {
        QVERIFY(d->findChild<QRadioButton*>("rbLineLogOnFailure")->isChecked());
        QCOMPARE(d->windowTitle(), QString("Line log"));
        d->findChild<QPushButton*>("btnMegsem")->click();
    });
    QVERIFY(!dialog.ask({LineLogMode::OnFailure, "x"}).has_value());
}

void SmallDialogsTest::languageDialogClosesOnlyWithAChoiceOrNone() {
    // One dialog object serves all five showings below, so a choice remembered from an earlier one
    // would surface in a later result.
    LanguageDialog dialog;
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    ModalDriver driver;
    QStringList entries;
    driver.then([&](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("lbNyelvek");
        for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
        // chooseLanguageRow() returns a step. It is called directly here so that reading the
        // entries and choosing happen in the same showing. Row 1 is "Dutch (NL)", hence
        // Language::Dutch below.
        chooseLanguageRow(1)(d);
    });
    QCOMPARE(dialog.choose(), std::optional<Language>(Language::Dutch));
    QCOMPARE(entries, QStringList({"Deutsch (D)", "Dutch (NL)", "English (GB)", "French (FR)", "Magyar (HU)", "", ""}));

    // A close box a window manager draws anyway, and Escape, choose nothing, even after
    // a click on an entry.
    driver.then([](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("lbNyelvek");
        // Item views receive mouse events on their viewport, so the click goes there, at the
        // centre of row 4, "Magyar (HU)". The dialog must still be open afterwards for close() to
        // be what ends it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
        QVERIFY(d->close());
    });
    QCOMPARE(dialog.choose(), std::optional<Language>());
    QVERIFY(!dialog.isVisible());
    driver.then([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    QCOMPARE(dialog.choose(), std::optional<Language>());

    // Shown again, it starts without a choice; an empty entry chooses nothing.
    driver.then(chooseLanguageRow(6));
    QCOMPARE(dialog.choose(), std::optional<Language>());
    driver.then(chooseLanguageRow(3));
    QCOMPARE(dialog.choose(), std::optional<Language>(Language::French));
}

// The moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(SmallDialogsTest)
#include "test_small_dialogs.moc"
