// The save wizard SaveWizard and the transfer window on a simulated controller in
// virtual time: groups per device type, the item list read from the controller, the
// proposed file name, the save with its outcome, cancel, and the overwrite question.
//
// With CONTROLLER_SCREENSHOTS=<folder> set, pictures of the item page, the transfer
// window while reading and the outcome page are saved there.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ModalDriver.h"
#include "core/trace/SessionLineLog.h"
#include "gui/transfer/LineLogOffer.h"
#include "WizardRig.h"
#include "core/app/Texts.h"
#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/link/VirtualScheduler.h"
#include "core/copy/SaveTexts.h"
#include "gui/app/MainWindow.h"
#include "gui/link/MainWindowLink.h"
#include "gui/transfer/SaveWizard.h"
#include "gui/transfer/MainWindowTransfers.h"
#include "gui/transfer/TransferWindow.h"

using namespace ctl;
using namespace testing_gui;

namespace {

// A connected simulated controller and the wizard on its link.
struct Rig : WizardRig<SaveWizard> {
    // The wizard is opened here, so each test starts on the group page with the folder set. The
    // model string may carry further simulator options after a comma, as in
    // "digi32u,silent-after=...".
    explicit Rig(const std::string& model) : WizardRig(model, ",memory=pattern") {
        wizard.openFor(connection.identity(), folder.path());
    }
    QStringList groups() {
        QStringList names;
        auto* box = child<QComboBox>("cbFajlTipus");
        for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
        return names;
    }
    // Setting the index from code does not emit activated, which Qt sends only for a choice by the
    // user, so the helper emits it by hand. A name that is not listed gives index -1 and clears
    // the choice, so the name must match the entry's text exactly.
    void chooseGroup(const QString& name) {
        auto* box = child<QComboBox>("cbFajlTipus");
        box->setCurrentIndex(box->findText(name));
        emit box->activated(box->currentIndex());
    }
    // Rows count from 0 and the row must exist, since item() returns null outside the list.
    // setCurrentRow alone changes the selection without itemClicked, so the click is emitted
    // separately.
    void chooseEntry(int row) {
        auto* list = child<QListWidget>("lbEgyedek1");
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
    }
    // Next, then let a read the page starts run to its end.
    void clickNext() {
        // click() does nothing on a disabled button, so a test that calls this too early stays on
        // its page and fails at a later check.
        next()->click();
        // A page that starts no read leaves the transfer window hidden, so the condition holds
        // from the start. kLimit bounds the run if a read never ends.
        scheduler.runUntil([&] { return !wizard.transferWindow()->isVisible(); }, kLimit);
    }
    // All records of the 32U to the summary page (the item list read on the way), and Save.
    void saveAllRecords() {
        chooseGroup("Record");
        clickNext();
        child<QCheckBox>("lOsszesMasolas")->click();
        // Three steps lead from the item page to the summary: 1 to 2, 2 to 3, 3 to 4.
        for (int page = 1; page < 4; ++page) clickNext();
        // Save is clicked without running the scheduler afterwards. The caller decides how far the
        // read gets, which lets a test cancel it or watch it halfway.
        next()->click();
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own. Nearly all of them build a fresh Rig, so
// controller memory, folder and wizard pages do not carry over from one test to the next.
class SaveWizardTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before every test. The checks compare English literals as well as
    // looked-up texts, so the language has to be set before a wizard is built.
    void init() { setCurrentLanguage(Language::English); }

    void oneShapeIsSavedUnderItsName();
    void groupsFollowTheDeviceTypeAndAllDataSkipsTheItemPage();
    void programsOfThe32UAreSavedTogether();
    void emptyShapeListKeepsNextDisabled();
    void cancelWhileReadingKeepsOnlyThePartialFiles();
    void aLostLineIsContactedAgainWhileTheWindowOffersCancel();
    void cancelWhileContactingAgainStopsAtOnce();
    void theSummaryOffersToResumeAKeptRead();
    void silentControllerIsReportedOnTheItemPage();
    void failedReadOffersTheLineLog();
    void existingFileIsReplacedOnlyAfterAsking();
    void fileThatAppearsDuringTheReadIsKept();
    void mainWindowCommandOpensTheWizard();
};

void SaveWizardTest::oneShapeIsSavedUnderItsName() {
    Rig rig("digi32u");
    rig.chooseGroup("Shape");
    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 1);
    auto* list = rig.child<QListWidget>("lbEgyedek1");
    QCOMPARE(list->count(), 3); // the seeded shapes 1, 3 and 17
    // The number is padded to two letters and followed by " - ", which makes five letters before
    // the name. That is why the name column is checked at offset 5 below.
    QCOMPARE(list->item(1)->text(), QString(" 3 - Shape 3           (-)"));
    // The captions stand over their columns of the fixed-pitch entries: "Name" over the
    // name from the 6th letter, "Scene nr." over the step count from the 23rd.
    const int letter = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char(' '));
    // visualItemRect is in viewport coordinates and the captions are elsewhere in the wizard, so
    // both are mapped to the wizard before they are compared. With letters 7 pixels wide and
    // entries starting at x = 20, offset 5 gives 20 + 35 = 55.
    const auto columnLeft = [&](int letters) {
        return list->viewport()->mapTo(&rig.wizard, list->visualItemRect(list->item(0)).topLeft()).x() + letters * letter;
    };
    const auto captionLeft = [&](const char* name) { return rig.child<QLabel>(name)->mapTo(&rig.wizard, QPoint()).x(); };
    // One letter of tolerance either way allows for margins inside the list entries and the
    // labels.
    QVERIFY(std::abs(captionLeft("lNev") - columnLeft(5)) <= letter);
    QVERIFY(std::abs(captionLeft("lLepesSzam") - columnLeft(22)) <= letter);
    // The list has been read but no entry is chosen, so Next must stay disabled and the hint says
    // why.
    QVERIFY(!rig.next()->isEnabled());
    QCOMPARE(rig.hint(), tx(txtNoElementSelected));
    rig.chooseEntry(1);
    QVERIFY(rig.next()->isEnabled());
    QCOMPARE(rig.hint(), tx(txtSelectedShapeReadFromController));
    saveScreenshot(rig.wizard, "save-wizard-items-en.png");

    rig.clickNext();
    // The proposed name joins the group, a hyphen and the entry's name without its number or step
    // count.
    QCOMPARE(rig.child<QLineEdit>("eFajlNev")->text(), QString("Shape-Shape 3.bin"));
    rig.clickNext();
    rig.child<QPlainTextEdit>("mMegjegyzes")->setPlainText("Spring tour");
    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 4);
    QCOMPARE(rig.next()->text(), tx(txtSave));
    // The summary repeats the whole list entry, including the number and padding, not just the
    // name.
    QCOMPARE(rig.child<QLabel>("lOsszEsemenyAdat")->text(), list->item(1)->text());
    saveScreenshot(rig.wizard, "save-wizard-summary-en.png");

    // The spy must exist before Save is clicked, or a signal sent during the click would be
    // missed.
    QSignalSpy finished(&rig.wizard, &SaveWizard::saveFinished);
    rig.next()->click();
    QVERIFY(rig.wizard.transferWindow()->isVisible());
    // The read is run only partway, so that the picture shows the window in the middle of a
    // transfer.
    rig.scheduler.runUntil([&] { return rig.link.gStepCount > 100; }, kLimit);
    saveScreenshot(*rig.wizard.transferWindow(), "transfer-window-en.png");
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    // Exactly one signal is expected per save, and its first argument tells whether the save
    // succeeded.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(rig.wizard.page(), 5);
    QCOMPARE(rig.child<QLabel>("lErtesito1")->text(), tx(txtDataHadSaved));
    QCOMPARE(rig.next()->text(), tx(txtAgain));
    saveScreenshot(rig.wizard, "save-wizard-outcome-en.png");
    // The file on disk must have 602 bytes here, so a success message with a truncated file would
    // still fail the test.
    QCOMPARE(QFileInfo(rig.folder.filePath("Shape-Shape 3.bin")).size(), qint64(320 + 282));

    rig.clickNext(); // Again
    QCOMPARE(rig.wizard.page(), 0);
}

void SaveWizardTest::groupsFollowTheDeviceTypeAndAllDataSkipsTheItemPage() {
    Rig rig("digi32u");
    const QStringList all = {tx(txtAllData), tx(txtProjectorLibrary), "Shape", "Program", "Sequence", "Preset", "Record"};
    QCOMPARE(rig.groups(), all);
    rig.wizard.openFor(rig.connection.identity(), rig.folder.path());
    QCOMPARE(rig.groups(), all); // opened twice: listed once
    QVERIFY(!rig.next()->isEnabled());
    QCOMPARE(rig.hint(), tx(txtNoGroupSelected));

    rig.chooseGroup(tx(txtAllData));
    rig.clickNext();
    // Choosing all data leaves nothing to pick, so Next goes from page 0 straight to page 2.
    QCOMPARE(rig.wizard.page(), 2);
    QCOMPARE(rig.child<QLineEdit>("eFajlNev")->text(), tx(txtAllData) + ".bin");
    // Back has to skip the item page as well: from page 2 it returns to 0, not to 1.
    rig.child<QPushButton>("btnVissza")->click();
    QCOMPARE(rig.wizard.page(), 0);

    Rig halcyra("halcyra8");
    QCOMPARE(halcyra.groups(), QStringList({tx(txtAllData), "Program", "Record", "Preset"}));
    halcyra.chooseGroup("Record");
    halcyra.clickNext();
    QCOMPARE(halcyra.child<QListWidget>("lbEgyedek1")->count(), 12);
    // Row 4 is the fifth entry, which is why the proposed name below ends in (5).
    halcyra.chooseEntry(4);
    halcyra.clickNext();
    QCOMPARE(halcyra.child<QLineEdit>("eFajlNev")->text(), QString("Record-Record (5).bin"));

    // This device type offers no groups at all, and the hint has to explain the empty box.
    Rig genius("genius");
    QVERIFY(genius.groups().isEmpty());
    QVERIFY(genius.hint().contains("unit library"));
}

void SaveWizardTest::programsOfThe32UAreSavedTogether() {
    Rig rig("digi32u");
    rig.chooseGroup("Program");
    rig.clickNext();
    auto* all = rig.child<QCheckBox>("lOsszesMasolas");
    // The check box is set and locked: programs cannot be picked one by one, so Next is enabled
    // without a selection.
    QVERIFY(all->isChecked());
    QVERIFY(!all->isEnabled());
    QVERIFY(rig.next()->isEnabled());
    // A click on an entry must not narrow the save to that program; the selection is dropped again
    // and the box stays checked.
    rig.chooseEntry(0);
    QVERIFY(all->isChecked());
    QVERIFY(rig.child<QListWidget>("lbEgyedek1")->selectedItems().isEmpty());
}

void SaveWizardTest::emptyShapeListKeepsNextDisabled() {
    Rig rig("digi32u");
    // Clears the 32 cells 0x40700 to 0x4071F, after which no shape is listed. This must come
    // before clickNext, because that click starts the list read.
    for (std::uint32_t n = 0; n < 32; ++n) rig.port.simulator().memory().at(0x40700 + n).write(0);
    rig.chooseGroup("Shape");
    rig.clickNext();
    QCOMPARE(rig.child<QListWidget>("lbEgyedek1")->count(), 0);
    QVERIFY(!rig.next()->isEnabled());
    QCOMPARE(rig.hint(), tx(txtNoShapeInController));
}

void SaveWizardTest::cancelWhileReadingKeepsOnlyThePartialFiles() {
    Rig rig("digi32u");
    rig.saveAllRecords();
    // Cancelling only after more than 50 steps makes sure that the read is under way and has
    // something to keep.
    rig.scheduler.runUntil([&] { return rig.link.gStepCount > 50; }, kLimit);
    rig.wizard.transferWindow()->findChild<QPushButton*>("btnMegsem")->click();
    // The scheduler is not run between the click and this check, so Cancel has to close the window
    // within the click itself.
    QVERIFY(!rig.wizard.transferWindow()->isVisible());
    QCOMPARE(rig.child<QLabel>("lErtesito1")->text(), tx(txtDataSavingInterrupted));
    // The exact listing also proves that no Record.bin was left behind. QDir sorts by name by
    // default, so the order is fixed.
    QCOMPARE(QDir(rig.folder.path()).entryList(QDir::Files),
             QStringList({"Record.bin.partial", "Record.bin.partial.json"}));
}

// The cable is out for 3 s in the middle of the read: the window says that it contacts
// the controller again and offers Cancel meanwhile, and the read ends saved.
void SaveWizardTest::aLostLineIsContactedAgainWhileTheWindowOffersCancel() {
    // A throwaway rig is connected first to count the bytes the controller receives up to an
    // opened wizard. Adding 2000 puts the fault past that point: a count of 300 would give
    // drop-at=2300. Without the offset from a measured count, the line could drop while still
    // connecting.
    const auto identification = Rig("digi32u").port.simulator().handshakeBytesReceived();
    Rig rig("digi32u,drop-for=3000,drop-at=" + std::to_string(identification + 2000));
    rig.saveAllRecords();
    auto* window = rig.wizard.transferWindow();
    auto* line2 = window->findChild<QLabel*>("lMasodikSor");
    // The result of runUntil is checked, so reaching the limit without the expected text fails
    // here and not at a later line.
    QVERIFY(rig.scheduler.runUntil([&] { return line2->text().contains("contacting again"); }, kLimit));
    QCOMPARE(line2->text(), QString("line lost, contacting again (1 of 3)"));
    QVERIFY(window->findChild<QPushButton*>("btnMegsem")->isVisibleTo(window));
    saveScreenshot(*window, "save-wizard-retrying-en.png");
    rig.scheduler.runUntil([&] { return !window->isVisible(); }, kLimit);
    QCOMPARE(rig.child<QLabel>("lErtesito1")->text(), tx(txtDataHadSaved));
    // The size is that of a complete read, 9328 bytes, so the lost line may neither drop nor
    // double any data.
    QCOMPARE(QFileInfo(rig.folder.filePath("Record.bin")).size(), qint64(320 + 9008));
}

// The cable out for good: Cancel while the controller is contacted again stops at once,
// and the bytes read so far are kept for a resume.
void SaveWizardTest::cancelWhileContactingAgainStopsAtOnce() {
    const auto identification = Rig("digi32u").port.simulator().handshakeBytesReceived();
    // The outage lasts 600000 ms, ten minutes against the 3 s of the test above, so the line
    // cannot come back while Cancel is being checked.
    Rig rig("digi32u,drop-for=600000,drop-at=" + std::to_string(identification + 2000));
    rig.saveAllRecords();
    auto* window = rig.wizard.transferWindow();
    auto* line2 = window->findChild<QLabel*>("lMasodikSor");
    QVERIFY(rig.scheduler.runUntil([&] { return line2->text().contains("contacting again"); }, kLimit));
    window->findChild<QPushButton*>("btnMegsem")->click();
    // Unlike a cancel during plain reading, this one may need the scheduler to run before the
    // window closes. The limit is in microseconds.
    QVERIFY(rig.scheduler.runUntil([&] { return !window->isVisible(); }, 100'000)); // within 0.1 s
    QCOMPARE(rig.child<QLabel>("lErtesito1")->text(), tx(txtDataSavingInterrupted));
    QVERIFY(rig.child<QLabel>("lErtesito2")->text().contains("bytes kept in"));
    QCOMPARE(QDir(rig.folder.path()).entryList(QDir::Files),
             QStringList({"Record.bin.partial", "Record.bin.partial.json"}));
}

// A read the user stopped keeps its bytes; the same group into the same file offers
// "Resume" on the summary page, which goes on from them, and the kept files go.
void SaveWizardTest::theSummaryOffersToResumeAKeptRead() {
    Rig rig("digi32u");
    // Used for both rounds. A failed QCOMPARE in a lambda leaves only the lambda, so the test
    // function itself would go on.
    const auto toTheSummary = [&] {
        rig.chooseGroup("Record");
        rig.clickNext();
        // The box may still be checked in the second round, and another click would clear it, so
        // it is clicked only when unchecked.
        if (auto* all = rig.child<QCheckBox>("lOsszesMasolas"); !all->isChecked()) all->click();
        for (int page = 1; page < 4; ++page) rig.clickNext();
        QCOMPARE(rig.wizard.page(), 4);
    };
    toTheSummary();
    auto* resume = rig.child<QPushButton>("btnResume");
    QVERIFY(!resume->isVisibleTo(&rig.wizard)); // nothing kept yet
    rig.next()->click(); // Save
    // The read goes much further than in the cancel test, so that a good number of bytes is there
    // to resume from.
    rig.scheduler.runUntil([&] { return rig.link.gStepCount > 5000; }, kLimit);
    rig.wizard.transferWindow()->findChild<QPushButton*>("btnMegsem")->click();
    QVERIFY(rig.child<QLabel>("lErtesito2")->text().contains("bytes kept in"));
    rig.next()->click(); // Again
    rig.scheduler.advanceBy(1'000'000);
    toTheSummary();
    QVERIFY(resume->isVisibleTo(&rig.wizard));
    QCOMPARE(resume->text(), QString("Resume"));
    QVERIFY(rig.hint().contains("A partial backup of this controller and group is kept"));
    saveScreenshot(rig.wizard, "save-wizard-resume-en.png");
    // Resume starts the transfer directly from the summary page, in place of Save.
    resume->click();
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    QCOMPARE(rig.child<QLabel>("lErtesito1")->text(), tx(txtDataHadSaved));
    QCOMPARE(QFileInfo(rig.folder.filePath("Record.bin")).size(), qint64(320 + 9008));
    QCOMPARE(QDir(rig.folder.path()).entryList(QDir::Files), QStringList({"Record.bin"}));
}

void SaveWizardTest::silentControllerIsReportedOnTheItemPage() {
    const auto identification = Rig("digi32u").port.simulator().handshakeBytesReceived();
    // Fifty bytes past the opened wizard falls into the item list read, so the connection itself
    // still succeeds.
    Rig rig("digi32u,silent-after=" + std::to_string(identification + 50));
    rig.chooseGroup("Record");
    rig.clickNext(); // the list read stops after 10 s of silence
    // The wizard moves to the item page although the read failed, and reports the reason there.
    QCOMPARE(rig.wizard.page(), 1);
    QVERIFY(!rig.wizard.transferWindow()->isVisible());
    QVERIFY(rig.hint().startsWith(QString::fromStdString(St(SaveText::ControllerSilent))));
    QVERIFY(rig.hint().contains("10 s"));
    QVERIFY(!rig.next()->isEnabled());
    // The failed read must not leave an operation on the link, which would stand in the way of the
    // next one.
    QVERIFY(!rig.link.anyOp());
}

// A read that the controller's silence ends: "Save line log..." is offered, and with
// the line log on failure its events are written into the folder at once; with the
// line log off nothing is written by itself. A good read offers nothing.
void SaveWizardTest::failedReadOffersTheLineLog() {
    // The probe and the real runs share these steps, so the byte count measured in the probe also
    // holds for them.
    const auto throughTheList = [](Rig& rig) {
        rig.chooseGroup("Shape");
        rig.clickNext();
        rig.chooseEntry(1);
        for (int page = 1; page < 4; ++page) rig.clickNext();
    };
    // The count is taken after the list read, just before Save. Adding 100 makes the controller
    // fall silent during the save; an earlier silence would already stop the wizard on the item
    // page.
    std::uint64_t beforeTheSave = 0;
    {
        Rig probe("digi32u");
        throughTheList(probe);
        beforeTheSave = probe.port.simulator().handshakeBytesReceived();
    }
    struct Case {
        bool silent;
        LineLogMode mode;
        int filesWritten;
    };
    // The three cases separate the offer from the automatic file: silence alone brings the offer,
    // and a file is written only when silence and the OnFailure mode come together.
    for (const Case c : {Case{true, LineLogMode::OnFailure, 1}, Case{true, LineLogMode::Off, 0},
                         Case{false, LineLogMode::OnFailure, 0}}) {
        Rig rig(c.silent ? "digi32u,silent-after=" + std::to_string(beforeTheSave + 100) : "digi32u");
        QTemporaryDir logs;
        SessionLineLog log;
        QVERIFY(log.start(rig.scheduler, {c.mode, logs.path().toStdString()}, "test", "sim:5", "").ok());
        rig.wizard.setLineLog(&log);
        throughTheList(rig);
        QSignalSpy finished(&rig.wizard, &SaveWizard::saveFinished);
        rig.next()->click();
        rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
        QCOMPARE(rig.wizard.page(), 5);
        auto* offer = rig.wizard.lineLogOffer();
        // isVisibleTo asks whether the offer would show along with the wizard, so the answer does
        // not depend on the wizard itself being on screen.
        QCOMPARE(offer->isVisibleTo(&rig.wizard), c.silent);
        const QStringList written = QDir(logs.path()).entryList({"line-log-*-failed.jsonl"}, QDir::Files);
        QCOMPARE(written.size(), c.filesWritten);
        if (!c.silent) continue;
        QCOMPARE(offer->saveButton()->text(), QString("Save line log..."));
        // With the log off, the offer is still made, but no label may claim that a file was saved.
        if (c.filesWritten == 0) {
            QVERIFY(!rig.child<QLabel>("lLineLogSavedIn")->isVisibleTo(&rig.wizard));
            continue;
        }
        QVERIFY(rig.child<QLabel>("lLineLogSavedIn")->text().contains(written.front()));
        saveScreenshot(rig.wizard, "save-wizard-line-log-en.png");
    }
}

void SaveWizardTest::existingFileIsReplacedOnlyAfterAsking() {
    Rig rig("halcyra8");
    // The name has to equal the one the wizard will propose for row 1 of the group, or no question
    // would come up.
    writeFile(rig.folder.filePath("Preset-Preset (2).bin"), "earlier");
    rig.chooseGroup("Preset");
    rig.clickNext();
    rig.chooseEntry(1);
    for (int page = 1; page < 4; ++page) rig.clickNext();
    ModalDriver driver;
    // The answer is queued before the click, because a modal question runs inside click() and the
    // test regains control only once it is closed.
    driver.then([](QDialog* d) { d->done(0); }); // the question: "No"
    rig.next()->click();
    QCOMPARE(driver.seen(), QStringList({"overwriteQuestion"}));
    // After "No" the wizard stays on the summary page with the old file untouched, so Save can be
    // tried again.
    QCOMPARE(rig.wizard.page(), 4);
    QCOMPARE(readFile(rig.folder.filePath("Preset-Preset (2).bin")), QString("earlier"));

    driver.then([](QDialog* d) {
        // The button is found by its text in the current language, so this answer does not depend
        // on the order of the buttons.
        for (auto* b : d->findChildren<QAbstractButton*>()) {
            if (b->text() == QString::fromStdString(Tx(txtYes))) b->click();
        }
    });
    rig.next()->click();
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    QCOMPARE(rig.child<QLabel>("lErtesito1")->text(), tx(txtDataHadSaved));
    // The earlier content had 7 bytes and the saved file has 329, so the size shows that the file
    // was really replaced.
    QCOMPARE(QFileInfo(rig.folder.filePath("Preset-Preset (2).bin")).size(), qint64(320 + 9));
}

// Nobody was asked about a file that did not exist at "Save": one that appears during
// the read is kept, and the outcome names the file that holds the data.
void SaveWizardTest::fileThatAppearsDuringTheReadIsKept() {
    Rig rig("digi32u");
    rig.chooseGroup("Record");
    rig.clickNext();
    rig.child<QCheckBox>("lOsszesMasolas")->click();
    for (int page = 1; page < 4; ++page) rig.clickNext();
    const QString target = rig.folder.filePath("Record.bin");
    rig.next()->click(); // Save
    rig.scheduler.runUntil([&] { return rig.link.gStepCount > 50; }, kLimit);
    // The file is written once the read is running, after the check for an existing file at Save
    // has passed without a question.
    writeFile(target, "another program's");
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    // The outcome shows the interrupted text even though the data was read in full, since it did
    // not go into the file that was asked for.
    QCOMPARE(rig.child<QLabel>("lErtesito1")->text(), tx(txtDataSavingInterrupted));
    QVERIFY(rig.child<QLabel>("lErtesito2")->text().contains(rig.folder.filePath("Record.recovered-1.bin")));
    QCOMPARE(readFile(target), QString("another program's"));
    QCOMPARE(QFileInfo(rig.folder.filePath("Record.recovered-1.bin")).size(), qint64(320 + 9008));
}

void SaveWizardTest::mainWindowCommandOpensTheWizard() {
    WorkingFolder folder;
    // The settings are written before the main window is built, so that it finds them when it
    // starts up.
    writeFile(folder.filePath("Controller.ini"), "[Setup]\nComPortNr=COM1\nBaudRate=57600\nLanguage=English\n");
    MainWindow window;
    MainWindowLink link(window, "sim:digi32u,wire=fast");
    MainWindowTransfers transfers(window, link);
    window.show();
    // This test has no virtual scheduler of its own to run, so it waits in real time, here up to
    // 10 s, while Qt's event loop keeps going.
    QTRY_VERIFY_WITH_TIMEOUT(window.startedUp(), 10000);
    auto* command = window.findChild<QAction*>("tbtnKiolvasas");
    // Saving must stay unavailable until a controller is identified, as the groups depend on its
    // type.
    QVERIFY(!command->isEnabled());
    QSignalSpy identified(&link, &MainWindowLink::identified);
    window.findChild<QAction*>("tbtnKapcsFelv")->trigger();
    QVERIFY(identified.wait(15000));
    QVERIFY(command->isEnabled());
    command->trigger();
    SaveWizard* wizard = transfers.saveWizard();
    QVERIFY(wizard->isVisible());
    QCOMPARE(wizard->windowTitle(), tx(txtDataCopyFromDevice) + " - " + QString::fromStdString(OperationTypeName(5)));
    // The seven entries match the group list of the digi32u checked above, so the identity has
    // reached the wizard through the main window.
    QCOMPARE(wizard->findChild<QComboBox*>("cbFajlTipus")->count(), 7);
    wizard->reject();
}

// Supplies main() with a QApplication, which widgets need. The include after it brings in the moc
// output for the Q_OBJECT class defined in this source file.
QTEST_MAIN(SaveWizardTest)
#include "test_save_wizard.moc"
