// The copy wizard CopyWizard on simulated controllers in virtual time: a file of each
// family chosen in the tree, the acceptance test, the place page (units, items,
// numbered places), the summary, the copy in the transfer window, and the three
// outcomes with "Again" and the quit-on-close flag.
//
// With CONTROLLER_SCREENSHOTS=<folder> set, pictures of every page are saved there
// (CONTROLLER_SCREENSHOTS_LANGUAGE=de: in German).
#include <QCheckBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>
#include <set>

#include "CopyWizardRig.h"
#include "core/common/MessageTexts.h"
#include "core/app/Texts.h"
#include "core/common/LinkConstants.h"
#include "core/link/Connection.h"
#include "core/link/Disconnect.h"
#include "core/link/VirtualScheduler.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/families/MemoryMap.h"
#include "gui/app/MainWindow.h"
#include "gui/link/MainWindowLink.h"
#include "gui/transfer/CopyWizard.h"
#include "gui/transfer/FileTree.h"
#include "gui/transfer/MainWindowTransfers.h"
#include "gui/transfer/TransferWindow.h"

using namespace ctl;
using namespace testing_gui;

namespace {

using Rig = CopyWizardRig;
// How long a test waits for the file model to list a folder.
constexpr int kFileModelMs = 30000;

// One row of the table that drives everyFamilyTakesAFile(): a controller model, the kind of file
// to copy to it, and the numbers the wizard must report for it. A row left at -1 says that the
// kind has no place page, so the test expects the summary right after the file page.
struct CopyCase {
    const char* model;
    ControllerFamily family;
    std::uint8_t kind;
    // Counts from 0, while the numbers the wizard reports count from 1: row 2 of digi32u kind 14
    // must give element 3, and row 4 of halcyra8 must give place 5.
    int row = -1; // the list entry chosen on the place page
    // What placeNumber() and elementNumber() must return on the summary page. The table sets at
    // most one of the two per row, and 0 means that the wizard reports no such number. The test
    // also takes the one that is set as the item number for the payload, so a new row must keep to
    // this.
    int place = 0, element = 0;
};

// One kind into each family, through each kind of place page.
const CopyCase kCases[] = {
    {"digi32u", ControllerFamily::Digi32U, 14, 2, 0, 3},
    {"digi32u", ControllerFamily::Digi32U, 11},
    {"digi64u", ControllerFamily::Digi64U, 18, 31, 0, 32},
    {"vantrel768", ControllerFamily::Digi64U, 11},
    {"halcyra8", ControllerFamily::Halcyra8, 16, 4, 5, 0},
    {"dorvik12", ControllerFamily::Dorvik12, 22, 11, 12, 0},
    {"kv8", ControllerFamily::Kv, 15},
    {"qz1", ControllerFamily::Qz1, 10},
};

// A classic profile named `name` with `channels` channels, each with one preset record
// and the terminator record.
std::vector<std::uint8_t> profilePayload(const std::string& name, int channels) {
    // Offsets here are written as positions in the whole file, whose header takes 320 bytes, less
    // those 320. The fixed part is therefore 778 - 320 = 458 bytes, and the channel records are
    // appended after it.
    std::vector<std::uint8_t> payload(778 - 320, 0);
    // The count is stored less one, so 4 channels store 3 at payload index 209. With 0 channels
    // the cast would store 255, so callers pass at least 1.
    payload[529 - 320] = static_cast<std::uint8_t>(channels - 1);
    // The name fills ten bytes: a shorter one is padded with spaces, a longer one is cut, and the
    // mask is applied to the padding too. "Spot 575" has eight characters, so two spaces follow;
    // this is the form "Spot 575  " that unitLibraryProfileDownload() looks for in the controller.
    for (std::size_t i = 0; i < 10; ++i) {
        payload[576 - 320 + i] = static_cast<std::uint8_t>((i < name.size() ? name[i] : ' ') ^ link_constants::kCommentMask);
    }
    // Two records of 46 bytes per channel, told apart by their first byte: 10 for the preset, 255
    // for the terminator. With 4 channels that makes 8 records or 368 bytes, and a payload of 458
    // + 368 = 826 bytes.
    for (int c = 0; c < channels; ++c) {
        for (const std::uint8_t value : {std::uint8_t{10}, std::uint8_t{255}}) {
            std::vector<std::uint8_t> record(46, 0x6B);
            record[0] = value;
            payload.insert(payload.end(), record.begin(), record.end());
        }
    }
    return payload;
}

} // namespace

// Qt Test runs the private slots in the order declared; a slot ending in _data is not a test but
// fills the rows for the test it is named after. The tests that need a controller build their own
// Rig, so nothing carries over from one to the next but the current language, which is global to
// the program.
class CopyWizardTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and again for each of its data rows. Some tests switch the
    // language, and a failed check leaves a test at once, before it can switch back, so the
    // language is set anew here.
    void init() {
        setCurrentLanguage(qEnvironmentVariable("CONTROLLER_SCREENSHOTS_LANGUAGE") == "de" ? Language::German
                                                                                          : Language::English);
    }

    void oneUnitGoesToTheFreeSlotOfA32U();
    void unitListNeverLetsTheFirstEntryBeChosen();
    void a64UUnitGoesToTheChosenOrTheFreeSlot();
    void everyFamilyTakesAFile_data();
    void everyFamilyTakesAFile();
    void progressRepaintsStayNearThirtyASecond_data();
    void progressRepaintsStayNearThirtyASecond();
    void copyWindowCaptionFollowsTheFamily_data();
    void copyWindowCaptionFollowsTheFamily();
    void refusedFilesKeepNextDisabled();
    void allDataSkipsThePlacePageBothWays();
    void silentControllerEndsWithContactLost_data();
    void silentControllerEndsWithContactLost();
    void aLineThatComesBackLetsTheCopyGoOn();
    void cancelWhileContactingAgainStopsAtOnce();
    void firmwareOfAnotherLoaderAsksForANewContact();
    void mainWindowCommandOpensTheWizard();
    void verifyReadsBackTheCopy_data();
    void verifyReadsBackTheCopy();
    void unitLibraryProfileDownload_data();
    void unitLibraryProfileDownload();
    void unitLibraryFirmwareSkipsThePlacePage();
    void silentFreePlaceCheckEndsWithContactLost();
    void refusalReasonsSpeakTheWindowsLanguage_data();
    void refusalReasonsSpeakTheWindowsLanguage();
    void cancelStopsADataCopyAtACycleEndAndDisconnects();
    void copiesThatCannotBeStoppedSayWhy_data();
    void copiesThatCannotBeStoppedSayWhy();
    void verifyTickIsOffWhereNothingCanBeReadBack_data();
    void verifyTickIsOffWhereNothingCanBeReadBack();
    void fileTreeLivesOnlyWhileShown();
    void fileTreeShowsTheFolderAndTakesTheKeyboard();
};

// Follows one file through the four pages: 0 the file, 1 the place, 2 the summary, 3 the outcome,
// and then "Again" back to 0. On the way it checks when Next is enabled and what the hint says.
void CopyWizardTest::oneUnitGoesToTheFreeSlotOfA32U() {
    Rig rig("digi32u,wire=fast");
    // The gap at 4 tells the lowest free slot apart from other answers: the slot after the last
    // unit would be 6, and the number of units plus one would be 5, which is taken.
    rig.placeUnits({1, 2, 3, 5});
    QCOMPARE(rig.wizard.windowTitle(), tx(txtDataCopyToDevice) + " - Tamrode digi 32U");
    QVERIFY(!rig.next()->isEnabled());
    QCOMPARE(rig.hint(), tx(txtNoFileSelectedOrNotCopiable));
    const QString path = rig.writeFile("unit.bin", 12, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 12, 1));
    rig.click(path);
    QVERIFY(rig.next()->isEnabled());
    QCOMPARE(rig.child<QLineEdit>("eFajlNev")->text(), QString("unit.bin"));
    QCOMPARE(rig.child<QLabel>("lTipusInf")->text(), tx(txtOneProjector));
    QCOMPARE(rig.hint(), tx(txtSelectedFileCanBeCopied));
    saveScreenshot(rig.wizard, "copy-wizard-file-en.png");

    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 1);
    auto* free = rig.child<QRadioButton>("rbUjHelyre");
    QVERIFY(free->isVisible());
    QVERIFY(free->isEnabled());
    QCOMPARE(rig.hint(), tx(txtSelectPlaceOrCopyToFree));
    QVERIFY(rig.list()->count() > 1);
    // Opening the place page chooses nothing by itself. Next waits until either a list entry or
    // the free place is picked.
    QVERIFY(!rig.next()->isEnabled());
    free->click();
    QVERIFY(rig.next()->isEnabled());
    saveScreenshot(rig.wizard, "copy-wizard-place-en.png");

    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 2);
    QCOMPARE(rig.next()->text(), tx(txtCopy));
    QCOMPARE(rig.child<QLabel>("lOsszUtvonalAdat")->text(), path);
    QCOMPARE(rig.child<QPlainTextEdit>("mOsszMegj")->toPlainText(), QString("Spring tour"));
    QCOMPARE(rig.list()->count(), 4);
    QCOMPARE(rig.wizard.placeNumber(), 4); // the lowest slot that no unit uses, named in the summary
    QCOMPARE(rig.child<QLabel>("lOsszCelAdat")->text(), tx(txtToFreePlace) + "\n4 - " + tx(txtFree));
    saveScreenshot(rig.wizard, "copy-wizard-summary-en.png");

    // The spy records only signals sent after it is made, so it has to stand before the click that
    // starts the copy.
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    // A plain click rather than clickNext(): the copy moves on in virtual time, so it stands still
    // here and the transfer window can be seen before runUntil() lets it go on.
    rig.next()->click();
    QVERIFY(rig.wizard.transferWindow()->isVisible());
    // The limit is four hours of virtual time. A copy that hangs makes the loop give up, and the
    // count check below then fails instead of the test running for ever.
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(rig.wizard.page(), 3);
    QCOMPARE(rig.child<QPlainTextEdit>("mErtesito")->toPlainText(), tx(txtDataCopyReady));
    QCOMPARE(rig.hint(), tx(txtClickAgainOrCancel));
    QCOMPARE(rig.next()->text(), tx(txtAgain));
    QVERIFY(!rig.child<QPushButton>("btnVissza")->isVisible());
    // After a copy that succeeded the controller stays in contact and closing the wizard does not
    // end the application; this is what lets "Again" start another copy on the same link.
    QVERIFY(!rig.wizard.quitOnClose());
    QVERIFY(rig.link.LinkIsOpen());
    const auto payload = payloadOf(ControllerFamily::Digi32U, 12, 1);
    // Slots count from 1, so slot 4 lies three address steps of 256 beyond the first one: 0x05F100
    // + 0x300 = 0x05F400.
    QVERIFY(rig.memoryAt(0x05F100 + 256 * 3, 264) == std::vector<std::uint8_t>(payload.begin(), payload.begin() + 264));
    saveScreenshot(rig.wizard, "copy-wizard-outcome-en.png");

    rig.next()->click(); // Again: the same file, shown without a new test
    QCOMPARE(rig.wizard.page(), 0);
    QCOMPARE(rig.child<QLineEdit>("eFajlNev")->text(), QString("unit.bin"));
    QVERIFY(rig.next()->isEnabled());
    QCOMPARE(rig.next()->text(), tx(txtNext) + " >>");
}

// The first entry of the unit list must stay out of reach both when nothing is chosen yet and when
// another entry already is.
void CopyWizardTest::unitListNeverLetsTheFirstEntryBeChosen() {
    Rig rig("digi32u,wire=fast");
    // Rows 0, 1 and 2 hold units 2, 3 and 7, so a row number taken for a slot number shows up as a
    // wrong placeNumber().
    rig.placeUnits({2, 3, 7});
    rig.click(rig.writeFile("unit.bin", 12, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 12, 1)));
    rig.clickNext();
    QCOMPARE(rig.list()->count(), 3);
    // The tooltip says why the first entry cannot be chosen.
    QCOMPARE(rig.list()->item(0)->toolTip(), QString::fromStdString(Tx(msgFirstUnitKept)));
    QVERIFY(rig.list()->item(1)->toolTip().isEmpty());
    // Nothing was chosen before, so there is no entry to go back to and Next stays disabled. The
    // second attempt below covers the case where an earlier choice must come back.
    rig.chooseEntry(0);
    QVERIFY(!rig.next()->isEnabled());
    rig.chooseEntry(1);
    QVERIFY(rig.next()->isEnabled());
    rig.chooseEntry(0); // restores the entry chosen before
    QCOMPARE(rig.list()->currentRow(), 1);
    rig.clickNext();
    QCOMPARE(rig.child<QLabel>("lOsszCelAdat")->text(), tx(txtChosenPlaceOverwritten) + "\n3 - Unit 3");
    QCOMPARE(rig.wizard.placeNumber(), 3); // the second entry: unit 3
    rig.child<QPushButton>("btnVissza")->click(); // back to the list, which is not read again
    QCOMPARE(rig.wizard.page(), 1);
    QCOMPARE(rig.list()->currentRow(), 1);
    // A new choice made after Back has to replace the number kept from the first visit to the
    // summary: 3 becomes 7.
    rig.chooseEntry(2);
    rig.clickNext();
    QCOMPARE(rig.wizard.placeNumber(), 7);
}

// 64U slots run to 256; the list shows the slot numbers of the controller's units.
void CopyWizardTest::a64UUnitGoesToTheChosenOrTheFreeSlot() {
    Rig rig("digi64u,wire=fast");
    // Row 1 is slot 120 and the lowest free slot is 2, so the two ways of choosing a place lead to
    // clearly different numbers below.
    rig.placeUnits({1, 120, 256}, true);
    rig.click(rig.writeFile("unit.bin", 12, rig.deviceType(), payloadOf(ControllerFamily::Digi64U, 12, 1)));
    rig.clickNext();
    QCOMPARE(rig.list()->count(), 3);
    QCOMPARE(rig.list()->item(1)->text().left(6), QString("120 - "));
    rig.chooseEntry(1);
    rig.clickNext();
    QCOMPARE(rig.wizard.placeNumber(), 120);
    // The free place is picked while entry 120 is still the one chosen earlier. The later choice
    // must win, which changes the place number from 120 to 2.
    rig.child<QPushButton>("btnVissza")->click();
    rig.child<QRadioButton>("rbUjHelyre")->click();
    rig.clickNext();
    QCOMPARE(rig.wizard.placeNumber(), 2);
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    // clickNext() returns with the copy already at its end, so the signal can be counted without
    // running the scheduler here.
    rig.clickNext();
    QCOMPARE(finished.count(), 1);
    const auto payload = payloadOf(ControllerFamily::Digi64U, 12, 1);
    // Slot 2 is one step of 512 beyond the first slot, that is at 0x150200.
    QVERIFY(rig.memoryAt(0x150000 + 512, 528) == std::vector<std::uint8_t>(payload.begin(), payload.begin() + 528));
}

// The rows carry only an index into kCases, which spares registering CopyCase as a Qt meta type.
// The kind is part of the row's name because models such as digi32u appear more than once.
void CopyWizardTest::everyFamilyTakesAFile_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        QTest::newRow((std::string(kCases[i].model) + " kind " + std::to_string(kCases[i].kind)).c_str()) << i;
    }
}

// Takes a kind from the table through the pages it has and checks the numbers, the summary text
// and the outcome. With a row of 0 or more the place page comes in between; otherwise the first
// Next must already lead to page 2.
void CopyWizardTest::everyFamilyTakesAFile() {
    QFETCH(int, index);
    const CopyCase& c = kCases[index];
    Rig rig(std::string(c.model) + ",wire=fast");
    // The place or the element number, whichever the row sets: 5 for halcyra8, 32 for digi64u kind
    // 18, and 0 for a kind that has no number.
    const int item = c.place ? c.place : c.element;
    rig.click(rig.writeFile("data.bin", c.kind, rig.deviceType(), payloadOf(c.family, c.kind, item)));
    QVERIFY2(rig.next()->isEnabled(), qPrintable(rig.hint()));
    rig.clickNext();
    if (c.row >= 0) {
        QCOMPARE(rig.wizard.page(), 1);
        // These kinds have numbered places, so the button for a free place, which single units
        // offer, must be hidden and the hint has a different text.
        QVERIFY(!rig.child<QRadioButton>("rbUjHelyre")->isVisible());
        QCOMPARE(rig.hint(), tx(txtSelectPlaceOrFree));
        // Guards the code below: item() returns null for a row past the end of the list, and its
        // text is read for the summary check.
        QVERIFY(rig.list()->count() > c.row);
        rig.chooseEntry(c.row);
        QVERIFY(rig.next()->isEnabled());
        rig.clickNext();
    }
    QCOMPARE(rig.wizard.page(), 2);
    QCOMPARE(rig.wizard.placeNumber(), c.place);
    QCOMPARE(rig.wizard.elementNumber(), c.element);
    const QString destination = rig.child<QLabel>("lOsszCelAdat")->text();
    if (c.row >= 0) { // the summary names the place chosen
        QCOMPARE(destination, tx(txtChosenPlaceOverwritten) + "\n" + rig.list()->item(c.row)->text().trimmed());
    } else {
        QCOMPARE(destination, tx(txtChosenPlaceOverwritten));
    }
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    // The copy is started without running the scheduler, so the page behind the transfer window
    // can be looked at while the copy is still under way.
    rig.next()->click();
    // Behind the transfer window: the notification page, empty, not the summary.
    QVERIFY(rig.wizard.transferWindow()->isVisible());
    QCOMPARE(rig.child<QStackedWidget>("Notebook1")->currentIndex(), 3);
    QCOMPARE(rig.child<QLabel>("lVezerSzov")->text(), tx(txtNotification));
    QVERIFY(rig.child<QPlainTextEdit>("mErtesito")->toPlainText().isEmpty());
    // Waits for the window to go rather than for the signal, so that the check of the signal count
    // also proves that the outcome was reported by the time the window closed.
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    QCOMPARE(finished.count(), 1);
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(rig.child<QPlainTextEdit>("mErtesito")->toPlainText()));
    QVERIFY(!rig.wizard.transferWindow()->isVisible());
}

// The second row runs the read-back as well, so its repaints and its line time count together with
// those of the copy against the same limits.
void CopyWizardTest::progressRepaintsStayNearThirtyASecond_data() {
    QTest::addColumn<bool>("verify");
    QTest::newRow("the copy") << false;
    QTest::newRow("the copy and its read-back") << true;
}

// Compares the number of progress repaints with the virtual time the copy took on the line. For 10
// seconds the limits allow at most 10 * 31 + 2 = 312 repaints and ask for more than 200.
void CopyWizardTest::progressRepaintsStayNearThirtyASecond() {
    QFETCH(bool, verify);
    Rig rig("digi32u"); // the modelled wire: hundreds of bytes a second
    const auto payload = payloadOf(ControllerFamily::Digi32U, 11, 0);
    rig.click(rig.writeFile("all.bin", 11, rig.deviceType(), payload));
    rig.clickNext();
    rig.child<QCheckBox>("cbVerify")->setChecked(verify);
    // Taken after the contact and the page changes, so that only the time from the start of the
    // copy counts. Time spent before it would raise the upper limit without a repaint to show for
    // it.
    const Micros start = rig.scheduler.now();
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.next()->click();
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    // Compares only the beginning, because a passed read-back adds a second line to the outcome.
    QVERIFY2(rig.child<QPlainTextEdit>("mErtesito")->toPlainText().startsWith(tx(txtDataCopyReady)),
             qPrintable(rig.child<QPlainTextEdit>("mErtesito")->toPlainText()));
    const double seconds = double(rig.scheduler.now() - start) / 1e6;
    const auto label = rig.wizard.transferWindow()->findChild<QLabel*>("lHarmadikSor");
    // The last state is shown, whatever the throttle held back.
    QVERIFY2(label->text().startsWith(QString::number(payload.size()) + " / "), qPrintable(label->text()));
    qInfo("%d repaints in %.1f s of line time", rig.wizard.progressRepaints(), seconds);
    // 30 a second, one a second for the remaining time, the first and the last.
    QVERIFY2(rig.wizard.progressRepaints() <= int(seconds * 31) + 2,
             qPrintable(QString("%1 repaints in %2 s").arg(rig.wizard.progressRepaints()).arg(seconds)));
    // The lower limit keeps the display alive: a throttle that held back nearly everything would
    // pass the upper limit easily.
    QVERIFY(rig.wizard.progressRepaints() > int(seconds * 20));
}

void CopyWizardTest::copyWindowCaptionFollowsTheFamily_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("caption");
    QTest::newRow("halcyra8") << "halcyra8" << tx(txtDataCopyToDevice); // its window names no device
    QTest::newRow("dorvik12") << "dorvik12" << tx(txtDataCopyToDevice) + " - Dorvik 12 Controller";
    QTest::newRow("tobrin") << "tobrin" << tx(txtDataCopyToDevice) + " - Tobrin";
}

// Looks at the caption after the copy has ended; the transfer window is hidden by then but keeps
// its title.
void CopyWizardTest::copyWindowCaptionFollowsTheFamily() {
    QFETCH(QString, model);
    QFETCH(QString, caption);
    Rig rig(model.toStdString() + ",wire=fast");
    // The same payload serves the three models. Only the type byte differs, taken from the
    // controller on the link, and page 2 below shows that the file was accepted.
    rig.click(rig.writeFile("all.bin", 10, rig.deviceType(), payloadOf(ControllerFamily::Dorvik12, 10, 0)));
    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 2);
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.clickNext();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rig.wizard.transferWindow()->windowTitle(), caption);
}

// Clicks files that must be refused, each for a different reason, and looks for a word of that
// reason in the hint. The words are English, whatever language init() has set.
void CopyWizardTest::refusedFilesKeepNextDisabled() {
    setCurrentLanguage(Language::English); // the reasons' words below (other languages: refusalReasons...)
    Rig rig("digi32u,wire=fast");
    const auto payload = payloadOf(ControllerFamily::Digi32U, 14, 1);
    const QString good = rig.writeFile("shape.bin", 14, rig.deviceType(), payload);
    const struct {
        QString path;
        const char* why;
    } refused[] = {
        {rig.writeFile("shape.Bin", 14, rig.deviceType(), payload), "shape.bin"}, // only "bin" and "BIN"
        {rig.writeFile("shape.txt", 14, rig.deviceType(), payload), "\"bin\""},
        {rig.writeFile("kv.bin", 15, 3, payloadOf(ControllerFamily::Kv, 15, 0)), "type"}, // another family
        {rig.writeFile("short.bin", 14, rig.deviceType(), {1, 2, 3}), "size"},
        {rig.folder.path(), ""}, // a folder
    };
    for (const auto& file : refused) {
        // A good file is chosen before each refused one. Without it Next would still be disabled
        // from the round before, and the check after the second click would prove nothing.
        rig.click(good);
        QVERIFY(rig.next()->isEnabled());
        rig.click(file.path);
        QVERIFY2(!rig.next()->isEnabled(), qPrintable(file.path));
        QCOMPARE(rig.child<QLabel>("lTipusInf")->text(), QString(" -"));
        QVERIFY(rig.hint().startsWith(tx(txtNoFileSelectedOrNotCopiable)));
        QVERIFY2(rig.hint().contains(file.why, Qt::CaseInsensitive), qPrintable(rig.hint()));
    }
    // A wrong signature with fitting type and kind bytes.
    QFile copy(good);
    // ReadWrite opens the file without emptying it, so the single byte written replaces the first
    // byte of the signature and the rest stays as it was. WriteOnly alone would cut the file and
    // have it refused for its size.
    QVERIFY(copy.open(QIODevice::ReadWrite));
    copy.write("X");
    // Closing writes the changed byte out before the wizard reads the file again. The path is the
    // one accepted earlier, so the click must lead to a fresh test of its contents.
    copy.close();
    rig.click(good);
    QVERIFY(!rig.next()->isEnabled());
}

// A file with all data needs no place, so Next has to go from page 0 to page 2, and Back from 2 to
// 0, with the file still chosen on return.
void CopyWizardTest::allDataSkipsThePlacePageBothWays() {
    Rig rig("digi64u,wire=fast");
    rig.click(rig.writeFile("all.bin", 10, rig.deviceType(), payloadOf(ControllerFamily::Digi64U, 10, 0)));
    QCOMPARE(rig.child<QLabel>("lTipusInf")->text(), tx(txtAllData));
    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 2);
    rig.child<QPushButton>("btnVissza")->click();
    QCOMPARE(rig.wizard.page(), 0);
    QVERIFY(!rig.child<QPushButton>("btnVissza")->isVisible());
    QVERIFY(rig.next()->isEnabled());
}

// Two ways to lose the controller for good, which must end alike: it receives but no longer
// answers, or the line itself is gone.
void CopyWizardTest::silentControllerEndsWithContactLost_data() {
    QTest::addColumn<QString>("fault");
    // The limit counts the bytes the controller has received, those of the contact included.
    QTest::newRow("the controller falls silent") << ",silent-after=3000";
    // Out for longer than the three tries to contact it again.
    QTest::newRow("the line goes for good") << ",drop-at=3000,drop-for=600000";
}

// A cable out for 3 s: the window says that it contacts the controller again, with
// Cancel, and the copy goes on to its end.
void CopyWizardTest::aLineThatComesBackLetsTheCopyGoOn() {
    // drop-for counts milliseconds, so the line is back after 3 seconds, while the attempts to
    // contact the controller again are still going on.
    Rig rig("digi32u,wire=fast,drop-at=3000,drop-for=3000");
    rig.click(rig.writeFile("all.bin", 11, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 11, 0)));
    rig.clickNext();
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.next()->click();
    auto* window = rig.wizard.findChild<TransferWindow*>();
    auto* line2 = window->findChild<QLabel*>("lMasodikSor");
    const QString retrying = QString::fromStdString(Tx(msgLineLostContactingAgain, {"1", "3"}));
    // The whole text is compared, attempt number included, so this stops during attempt 1 of 3.
    // The result is checked because the condition may never come true within the limit.
    QVERIFY(rig.scheduler.runUntil([&] { return line2->text() == retrying; }, kLimit));
    // isVisibleTo() asks about the button itself relative to the window, whatever the state of the
    // window on the screen.
    QVERIFY(window->findChild<QPushButton*>("btnMegsem")->isVisibleTo(window));
    saveScreenshot(*window, "copy-wizard-retrying-en.png");
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QCOMPARE(rig.child<QPlainTextEdit>("mErtesito")->toPlainText().section('\n', 0, 0), tx(txtDataCopyReady));
}

// The cable out for good: Cancel while the controller is contacted again stops the copy
// at once, as a stopped copy, not a lost one that closes the application.
void CopyWizardTest::cancelWhileContactingAgainStopsAtOnce() {
    // The line stays away for 600000 ms, ten minutes, so the copy cannot recover by itself before
    // Cancel is pressed.
    Rig rig("digi32u,wire=fast,drop-at=3000,drop-for=600000");
    rig.click(rig.writeFile("all.bin", 11, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 11, 0)));
    rig.clickNext();
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.next()->click();
    TransferWindow& window = *rig.wizard.transferWindow();
    auto* line2 = window.findChild<QLabel*>("lMasodikSor");
    const QString retrying = QString::fromStdString(Tx(msgLineLostContactingAgain, {"1", "3"}));
    QVERIFY(rig.scheduler.runUntil([&] { return line2->text() == retrying; }, kLimit));
    window.findChild<QPushButton*>("btnMegsem")->click();
    // The limit here is 100,000 microseconds, a tenth of a second of virtual time. With the usual
    // four hours the test would also pass if Cancel took effect only after the remaining attempts
    // had run out.
    QVERIFY(rig.scheduler.runUntil([&] { return finished.count() > 0 && !window.isVisible(); }, 100'000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(rig.child<QPlainTextEdit>("mErtesito")->toPlainText(),
             QString::fromStdString(Tx(msgCopyStopped, {Tx(txtFullProjectorLibrary)})));
    QVERIFY(!rig.wizard.quitOnClose());
}

// Expects an outcome that cannot be continued from: the wizard names the data concerned, locks
// Next and Back, closes the link and ends the application when it is closed.
void CopyWizardTest::silentControllerEndsWithContactLost() {
    QFETCH(QString, fault);
    Rig rig("digi32u,wire=fast" + fault.toStdString()); // early in the copy
    rig.click(rig.writeFile("all.bin", 11, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 11, 0)));
    rig.clickNext();
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    QSignalSpy quit(&rig.wizard, &CopyWizard::quitApplication);
    rig.next()->click();
    // Waits for both the outcome and the closed link, because the two need not come at the same
    // moment and both are checked below.
    rig.scheduler.runUntil([&] { return finished.count() > 0 && !rig.link.LinkIsOpen(); }, kLimit);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The outcome says what happened to the controller's data, naming it; no second
    // message box speaks of a contact that failed or a disconnect left unconfirmed.
    const QString shown = rig.child<QPlainTextEdit>("mErtesito")->toPlainText();
    QCOMPARE(shown.section('\n', 0, 0), QString::fromStdString(Tx(msgCopyStoppedAnswering, {Tx(txtFullProjectorLibrary)})));
    QVERIFY2(rig.mainView.failures.isEmpty(), qPrintable(rig.mainView.failures.join("; ")));
    QCOMPARE(rig.hint(), tx(txtClickCloseAndRestart));
    QVERIFY(!rig.next()->isEnabled());
    QVERIFY(!rig.child<QPushButton>("btnVissza")->isEnabled());
    QCOMPARE(rig.child<QPushButton>("btnMegsem")->text(), tx(txtClose));
    QVERIFY(rig.wizard.quitOnClose());
    QVERIFY(!rig.link.LinkIsOpen());
    // The button that was Cancel now reads Close. With quitOnClose() set, pressing it must ask the
    // application to quit, and exactly once.
    rig.child<QPushButton>("btnMegsem")->click();
    QCOMPARE(quit.count(), 1);
}

void CopyWizardTest::firmwareOfAnotherLoaderAsksForANewContact() {
    Rig rig("digi32u,wire=fast");
    // A loader code the controller does not run: the restart into the loader.
    std::vector<std::uint8_t> image(64, 0);
    std::copy(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), image.begin());
    image[16] = 39;
    image[17] = static_cast<std::uint8_t>(rig.deviceType());
    image[23] = 0x7E;
    image[33] = 4; // section 2: 4 bytes
    image[37] = 4; // section 1: 4 bytes
    // The bytes of the two sections follow the 64-byte header. Their number has to match the two
    // lengths set above, 4 + 4 = 8, which makes a file of 72 bytes.
    for (int i = 0; i < 8; ++i) image.push_back(static_cast<std::uint8_t>(i));
    rig.chooseFirmware("firmware.bin", image);
    // The summary shows the comment of a data file here; for this firmware file the box must be
    // empty.
    QVERIFY(rig.child<QPlainTextEdit>("mOsszMegj")->toPlainText().isEmpty());
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.clickNext();
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(rig.child<QPlainTextEdit>("mErtesito")->toPlainText(), tx(txtUpdateNeedsNewContact));
    // The present contact ends with this outcome too: closing the wizard then ends the
    // application, as it does after a lost contact.
    QVERIFY(rig.wizard.quitOnClose());
}

// Calls the main window's command the way its menu code would, through the hook, and expects the
// wizard on its first page. The three objects refer to one another, and C++ destroys them in
// reverse order, so the transfers go before the link and the window they use.
void CopyWizardTest::mainWindowCommandOpensTheWizard() {
    MainWindow window;
    MainWindowLink link(window, "sim:digi32u");
    MainWindowTransfers transfers(window, link);
    // The hook is called on the next line, so it must have been filled in by now.
    QVERIFY(window.linkHooks().copyFileToDevice);
    window.linkHooks().copyFileToDevice();
    QVERIFY(transfers.copyWizard()->isVisible());
    QCOMPARE(transfers.copyWizard()->page(), 0);
    transfers.copyWizard()->close();
}

// The outcome column holds a message number as an int. It is -1 in the row that passes, where the
// test compares fixed texts and never reads the column.
void CopyWizardTest::verifyReadsBackTheCopy_data() {
    QTest::addColumn<QString>("faults");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("outcome");
    QTest::newRow("clean") << QString() << false << true << -1;
    QTest::newRow("a stored byte corrupted") << QString(",corrupt-write=10") << false << false << int(msgVerifyDifference);
    QTest::newRow("cancelled") << QString() << true << false << int(msgVerifyCancelled);
}

// Copies one program to a kv8 with the read-back ticked and checks its three endings: equal,
// different, and cancelled. In the last two the copy counts as not successful, yet the controller
// still answers and the link stays open.
void CopyWizardTest::verifyReadsBackTheCopy() {
    QFETCH(QString, faults);
    QFETCH(bool, cancel);
    QFETCH(bool, ready);
    QFETCH(int, outcome);
    Rig rig("kv8,wire=fast" + faults.toStdString());
    rig.click(rig.writeFile("prog.bin", 16, rig.deviceType(), payloadOf(ControllerFamily::Kv, 16, 3)));
    rig.clickNext();
    // Row 2 is the third place, to go with the payload built for item 3.
    rig.chooseEntry(2);
    rig.clickNext();
    auto* verify = rig.child<QCheckBox>("cbVerify");
    QVERIFY(verify->isEnabled());
    QVERIFY(!verify->isChecked()); // off unless the user ticks it
    verify->setChecked(true);
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.next()->click();
    TransferWindow& window = *rig.wizard.transferWindow();
    if (cancel) { // Cancel while the read-back runs
        // The caption ending in the name of the read-back shows that the writing is over. A Cancel
        // pressed earlier would stop the copy itself and lead to a different outcome.
        rig.scheduler.runUntil([&] { return window.windowTitle().endsWith(" - " + QString::fromStdString(Tx(msgVerifyTick))); }, kLimit);
        QVERIFY(window.isVisible());
        window.findChild<QPushButton*>("btnMegsem")->click();
    }
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    QCOMPARE(finished.count(), 1);
    const QString shown = rig.child<QPlainTextEdit>("mErtesito")->toPlainText();
    QCOMPARE(finished.at(0).at(0).toBool(), ready);
    if (ready) { // a passed verify says so
        QCOMPARE(shown, tx(txtDataCopyReady) + "\n" + QString::fromStdString(Tx(msgVerifyPassed)));
    } else {
        // The first differing address is named; the controller still answers, so
        // "Again" stays open.
        const QString start = QString::fromStdString(Tx(MessageText(outcome))).section('%', 0, 0);
        // Only the words before the first placeholder are compared, since what follows depends on
        // the run.
        QVERIFY2(shown.startsWith(start), qPrintable(shown));
        // A cancelled read-back found no difference, so it has no address to name.
        if (!cancel) QVERIFY2(shown.contains("address 0x"), qPrintable(shown));
        QVERIFY(!rig.wizard.quitOnClose());
        QCOMPARE(rig.next()->text(), tx(txtAgain));
        QVERIFY(rig.link.LinkIsOpen());
    }
    QVERIFY(!window.isVisible());
    // No operation may be left on the link after the outcome, or a copy started with "Again" would
    // find it busy.
    QVERIFY(!rig.link.anyOp());
}

// A stored value of -1 is not a count: the test turns it into a library filled to its capacity,
// for the row in which no place is free.
void CopyWizardTest::unitLibraryProfileDownload_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("stored");    // profiles the controller holds before
    QTest::addColumn<bool>("sameName"); // one of them has the file's name
    QTest::addColumn<int>("hint");
    QTest::newRow("type 2, free place") << "rx528" << 0 << false << int(txtNoSimilarProjectorFreePlace);
    QTest::newRow("type 7, the name is known") << "vantrel512" << 3 << true << int(txtSimilarProjectorExists);
    QTest::newRow("type 1, full") << "genius" << -1 << false << int(txtNoFreePlaceDeleteFirst);
}

// Sends a unit profile to a controller that keeps a library of them. The first Next asks the
// controller for free places and for the name, and the place page then shows only the answer in
// its hint, with an empty list.
void CopyWizardTest::unitLibraryProfileDownload() {
    QFETCH(QString, model);
    QFETCH(int, stored);
    QFETCH(bool, sameName);
    QFETCH(int, hint);
    Rig rig(model.toStdString() + ",wire=fast");
    // A reference to the simulator's own list, not a copy, so the checks after the download see
    // what the controller stored.
    auto& profiles = rig.port.simulator().unitProfiles();
    // Names in the controller are ten characters long, padded with spaces, so the trailing spaces
    // matter here and in the comparison at the end.
    profiles.assign(stored < 0 ? sim::kUnitLibraryCapacity : std::size_t(stored), "Wash 1200 ");
    // Replaces the last profile instead of adding one, so the number stored stays as the row gives
    // it.
    if (sameName) profiles.back() = "Spot 575  ";
    const std::size_t before = profiles.size();
    // Profile files carry type 0 here instead of the controller's own type, and the same file is
    // accepted by the three models.
    rig.click(rig.writeFile("spot.bin", 1, 0, profilePayload("Spot 575", 4)));
    QVERIFY2(rig.next()->isEnabled(), qPrintable(rig.hint()));
    QCOMPARE(rig.child<QLabel>("lTipusInf")->text(), tx(txtOneProjector));
    rig.clickNext(); // the free-place and name check
    QCOMPARE(rig.wizard.page(), 1);
    QCOMPARE(rig.list()->count(), 0);
    QCOMPARE(rig.hint(), tx(MainText(hint)));
    QVERIFY(rig.link.LinkIsOpen());
    // With a full library Next stays locked, so there is nothing further to copy or check in this
    // row.
    if (stored < 0) {
        QVERIFY(!rig.next()->isEnabled());
        return;
    }
    QVERIFY(rig.next()->isEnabled());
    if (sameName) saveScreenshot(rig.wizard, "unit-library-place-en.png");
    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 2);
    QVERIFY(!rig.child<QCheckBox>("cbVerify")->isEnabled()); // the unit library is not read back
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.next()->click();
    TransferWindow& window = *rig.wizard.transferWindow();
    QVERIFY(window.isVisible());
    QCOMPARE(window.findChild<QLabel*>("lElsoSor")->text(), tx(txtDataCopyToDeviceInProgress));
    if (sameName) {
        // Lets the download run until more than 200 bytes are sent, so that the picture shows some
        // progress. Nothing checked later depends on it.
        rig.scheduler.runUntil([&] { return window.findChild<QLabel*>("lHarmadikSor")->text().section(" / ", 1).toInt() > 200; }, kLimit);
        saveScreenshot(window, "unit-library-download-en.png");
    }
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    QCOMPARE(finished.count(), 1);
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(rig.child<QPlainTextEdit>("mErtesito")->toPlainText()));
    QCOMPARE(rig.child<QPlainTextEdit>("mErtesito")->toPlainText(), tx(txtDataCopyReady));
    // A known name is overwritten in its place; a new one takes a free place.
    QCOMPARE(profiles.size(), sameName ? before : before + 1);
    // Exactly one profile with this name may exist: 0 would mean that it was not stored, 2 that a
    // known name was added again instead of overwritten.
    QCOMPARE(std::count(profiles.begin(), profiles.end(), std::string("Spot 575  ")), 1);
}

// chooseFirmware() already ends on the summary page, so the single Next starts the installation,
// and the simulator's own count confirms that it took place once.
void CopyWizardTest::unitLibraryFirmwareSkipsThePlacePage() {
    Rig rig("genius,wire=fast");
    rig.chooseFirmware("genius.bin", unitLibraryFirmware(rig.deviceType()));
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.clickNext();
    QCOMPARE(finished.count(), 1);
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(rig.child<QPlainTextEdit>("mErtesito")->toPlainText()));
    QCOMPARE(rig.port.simulator().firmwareInstalls(), 1);
}

void CopyWizardTest::silentFreePlaceCheckEndsWithContactLost() {
    // Silent from the first byte after the identification.
    const auto contactBytes = Rig("rx528,wire=fast").port.simulator().handshakeBytesReceived();
    // The throwaway rig above measured how many bytes a contact takes. With that number as the
    // limit this rig's contact still succeeds, and the silence begins with the free-place check.
    // Both rigs need the same model and wire, or the measured number would not fit.
    Rig rig("rx528,wire=fast,silent-after=" + std::to_string(contactBytes));
    rig.click(rig.writeFile("spot.bin", 1, 0, profilePayload("Spot 575", 1)));
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    // This click starts the free-place check and not a copy. copyFinished is expected all the
    // same, because the lost contact sends the wizard straight to its outcome.
    rig.next()->click();
    rig.scheduler.runUntil([&] { return finished.count() > 0 && !rig.link.LinkIsOpen(); }, kLimit);
    QCOMPARE(finished.count(), 1);
    // Nothing has been sent to the controller's library yet, so the text names no data, unlike the
    // outcome of a copy that was cut off.
    QCOMPARE(rig.child<QPlainTextEdit>("mErtesito")->toPlainText(), tx(txtContactLostRestart));
    QVERIFY(rig.wizard.quitOnClose());
    QVERIFY(!rig.wizard.transferWindow()->isVisible());
    QVERIFY(!rig.link.LinkIsOpen());
}

void CopyWizardTest::refusalReasonsSpeakTheWindowsLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Hungarian") << int(Language::Hungarian);
    QTest::newRow("German") << int(Language::German);
    QTest::newRow("French") << int(Language::French);
}

// Checks the refusal in the hint word for word in three languages. The wizard takes the current
// language, while the expected texts are built with the language passed explicitly.
void CopyWizardTest::refusalReasonsSpeakTheWindowsLanguage() {
    QFETCH(int, language);
    const auto lang = static_cast<Language>(language);
    setCurrentLanguage(lang);
    Rig rig("digi32u,wire=fast");
    const auto payload = payloadOf(ControllerFamily::Digi32U, 14, 1);
    const std::string type = std::to_string(rig.deviceType());
    // The size of a proper file of this kind: the 320 bytes of the header and the payload. The
    // short file below has 3 bytes of payload, which gives the 323 in its expected reason.
    const std::string size = std::to_string(320 + payload.size());
    const struct {
        QString path;
        std::string reason; // in the window's language
    } cases[] = {
        {rig.writeFile("shape.Bin", 14, rig.deviceType(), payload), Tx(msgNameMixedCaseBin, lang, {"Bin", "shape.bin"})},
        {rig.writeFile("kv.bin", 15, 3, payloadOf(ControllerFamily::Kv, 15, 0)), Tx(msgTypeDoesNotSuit, lang, {"3", "15", type})},
        {rig.writeFile("short.bin", 14, rig.deviceType(), {1, 2, 3}),
         Tx(msgWrongFileSize, lang, {"323", "14", size, std::to_string(payload.size())})},
    };
    for (const auto& c : cases) {
        rig.click(c.path);
        QVERIFY(!rig.next()->isEnabled());
        const std::string name = QFileInfo(c.path).fileName().toStdString();
        const QString expected = QString::fromStdString(Tx(msgFileRefused, lang, {name, c.reason}));
        // The hint starts with the general sentence that nothing can be copied, so only its end is
        // compared with the refusal.
        QVERIFY2(rig.hint().endsWith(expected), qPrintable(rig.hint() + " / " + expected));
    }
    setCurrentLanguage(Language::English);
}

// The number after " / " in the transfer window's progress: the bytes sent so far.
int bytesSent(TransferWindow& window) {
    // Takes what follows the first separator, so "1200 / 1500" gives 1500. A text without a
    // separator gives 0, which lets callers wait for the number to grow from the start.
    return window.findChild<QLabel*>("lHarmadikSor")->text().section(" / ", 1).toInt();
}

// Cancels a data copy in the middle of its first sector write, then looks at three things: what
// the wizard says, which commands reached the controller, and what its memory holds now.
void CopyWizardTest::cancelStopsADataCopyAtACycleEndAndDisconnects() {
    // The memory starts with a pattern, so that at the end bytes the copy wrote can be told from
    // bytes it never reached.
    Rig rig("digi32u,wire=fast,memory=pattern");
    const auto payload = payloadOf(ControllerFamily::Digi32U, 11, 0);
    rig.click(rig.writeFile("all.bin", 11, rig.deviceType(), payload));
    rig.clickNext();
    // Switched on after the contact and before the copy, so the log covers the copy's commands and
    // the disconnect that follows.
    rig.port.simulator().setCommandLogEnabled(true);
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.next()->click();
    TransferWindow& window = *rig.wizard.transferWindow();
    auto* cancel = window.findChild<QPushButton*>("btnMegsem");
    QVERIFY(cancel->isVisible()); // a data copy can be stopped
    QCOMPARE(cancel->text(), tx(txtCancel));
    QVERIFY(!window.findChild<QLabel*>("lNoCancel")->isVisible());
    // Stopped within the first of the copy's three sector writes (26 136 bytes at 0x05F100).
    const auto received = rig.port.simulator().handshakeBytesReceived();
    // The counter already includes the contact, so the wait is for 5000 bytes more than before.
    // That lies well inside the first write of 26 136 bytes.
    rig.scheduler.runUntil([&] { return rig.port.simulator().handshakeBytesReceived() > received + 5000; }, kLimit);
    saveScreenshot(window, "copy-cancel-en.png");
    QTest::keyClick(&window, Qt::Key_Escape); // as Cancel
    // The button locks at once although the copy goes on to the end of its current cycle, so a
    // stop cannot be asked for twice.
    QVERIFY(!cancel->isEnabled());
    // The outcome and the closed link are awaited together, since stopping a data copy also
    // disconnects the controller.
    rig.scheduler.runUntil([&] { return finished.count() > 0 && !rig.link.LinkIsOpen(); }, kLimit);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    const int sent = bytesSent(window);
    // Fewer than 26 136 bytes sent proves that the copy stopped within the first write and did not
    // wait for it to end.
    QVERIFY2(sent > 5000 && sent < 26136, qPrintable(QString::number(sent)));

    // The outcome names what is now partly written; the way on is a new contact.
    QCOMPARE(rig.child<QPlainTextEdit>("mErtesito")->toPlainText(),
             QString::fromStdString(Tx(msgCopyStopped, {Tx(txtFullProjectorLibrary)})));
    QCOMPARE(rig.hint(), QString::fromStdString(Tx(msgMakeContactAndCopyAgain)));
    QCOMPARE(rig.child<QPushButton>("btnMegsem")->text(), tx(txtClose));
    // The link is closed, so "Again" is not offered; the user has to make contact first, as the
    // hint says.
    QVERIFY(!rig.next()->isEnabled());
    QVERIFY(!rig.wizard.quitOnClose()); // Close closes the wizard only
    QVERIFY(rig.mainView.failures.isEmpty());
    saveScreenshot(rig.wizard, "copy-cancelled-en.png");

    // The controller took the last sector write's bytes whole, then the disconnect.
    const auto& log = rig.port.simulator().commandLog();
    // The checks below read the last two entries of the log, which must exist.
    QVERIFY(log.size() >= 2);
    QCOMPARE(int(log.back().command), int(kCmdDisconnect));
    QCOMPARE(QString::fromStdString(log.back().note), QString());
    const auto& write = log[log.size() - 2];
    QCOMPARE(int(write.command), 0x10);
    QCOMPARE(QString::fromStdString(write.note), QString());
    const auto written = static_cast<std::ptrdiff_t>(write.data.size());
    // The data stored must be less than the bytes sent, because that number counts more than the
    // data itself. For the same reason the lower limit is 4900 and not 5000.
    QVERIFY(written > 4900 && written < sent);
    QVERIFY(std::equal(write.data.begin(), write.data.end(), payload.begin()));
    // Its memory holds the bytes written and, after them, what it held before.
    const auto memory = rig.memoryAt(0x05F100, write.data.size() + 264);
    QVERIFY(std::equal(memory.begin(), memory.begin() + written, payload.begin()));
    // The 264 bytes after the point where the copy stopped must differ from the payload. Without
    // this check a copy that ran on past Cancel would go unnoticed.
    QVERIFY(!std::equal(memory.begin() + written, memory.end(), payload.begin() + written));
    // The controller was already disconnected when the copy stopped, so no further disconnect may
    // be offered.
    QVERIFY(!rig.connection.canDisconnect());

    rig.child<QPushButton>("btnMegsem")->click();
    QVERIFY(!rig.wizard.isVisible());
}

void CopyWizardTest::copiesThatCannotBeStoppedSayWhy_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("reason");
    QTest::newRow("the unit library's download") << "rx528" << int(msgNoCancelUnitLibrary);
    QTest::newRow("a firmware upgrade") << "genius" << int(msgNoCancelFirmware);
}

// Brings two very different copies to the summary page and then treats them alike: the transfer
// window must show a reason in place of its Cancel button.
void CopyWizardTest::copiesThatCannotBeStoppedSayWhy() {
    QFETCH(QString, model);
    QFETCH(int, reason);
    Rig rig(model.toStdString() + ",wire=fast");
    if (reason == msgNoCancelUnitLibrary) {
        rig.click(rig.writeFile("spot.bin", 1, 0, profilePayload("Spot 575", 4)));
        rig.clickNext(); // the free-place check
        rig.clickNext();
    } else {
        // This leads directly to the summary page, while the profile above needs two steps, one to
        // the place page and one past it.
        rig.chooseFirmware("genius.bin", unitLibraryFirmware(rig.deviceType()));
    }
    QCOMPARE(rig.wizard.page(), 2);
    QSignalSpy finished(&rig.wizard, &CopyWizard::copyFinished);
    rig.next()->click();
    TransferWindow& window = *rig.wizard.transferWindow();
    QVERIFY(window.isVisible());
    QVERIFY(!window.findChild<QPushButton*>("btnMegsem")->isVisible());
    auto* why = window.findChild<QLabel*>("lNoCancel");
    QVERIFY(why->isVisible());
    QCOMPARE(why->text(), QString::fromStdString(Tx(MessageText(reason))));
    if (reason == msgNoCancelFirmware) saveScreenshot(window, "copy-no-cancel-en.png");
    QTest::keyClick(&window, Qt::Key_Escape); // does nothing
    // Lets the copy run to its end after Escape; its success shows that the key neither stopped it
    // nor closed it off.
    rig.scheduler.runUntil([&] { return finished.count() > 0; }, kLimit);
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(rig.child<QPlainTextEdit>("mErtesito")->toPlainText()));
}

void CopyWizardTest::verifyTickIsOffWhereNothingCanBeReadBack_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("reason"); // -1: the tick is offered
    QTest::newRow("32U, all units") << "digi32u" << 11 << -1;
    QTest::newRow("32U, one unit: sorted after") << "digi32u" << 12 << int(msgNoVerifySort);
    QTest::newRow("64U, all units: sorted after") << "digi64u" << 11 << int(msgNoVerifySort);
    QTest::newRow("unit library: no read command") << "rx528" << 1 << int(msgNoVerifyUnitLibrary);
}

// Checks that the tick for the read-back is enabled just where a read-back is possible, and that a
// disabled tick gives its reason in the tooltip.
void CopyWizardTest::verifyTickIsOffWhereNothingCanBeReadBack() {
    QFETCH(QString, model);
    QFETCH(int, kind);
    QFETCH(int, reason);
    Rig rig(model.toStdString() + ",wire=fast");
    if (kind == 1) {
        rig.click(rig.writeFile("spot.bin", 1, 0, profilePayload("Spot 575", 4)));
    } else {
        const ControllerFamily family = model == "digi64u" ? ControllerFamily::Digi64U : ControllerFamily::Digi32U;
        rig.click(rig.writeFile("units.bin", std::uint8_t(kind), rig.deviceType(), payloadOf(family, std::uint8_t(kind), 1)));
    }
    QVERIFY2(rig.next()->isEnabled(), qPrintable(rig.hint()));
    rig.clickNext();
    // Some of these kinds stop on the place page and some go straight to the summary, so both ways
    // lead on from here.
    if (rig.wizard.page() == 1) {
        // For a single unit Next stays locked until a place is chosen, so the free place is taken.
        // The unit library hides this button and needs no choice.
        if (rig.child<QRadioButton>("rbUjHelyre")->isVisible()) rig.child<QRadioButton>("rbUjHelyre")->click();
        rig.clickNext();
    }
    QCOMPARE(rig.wizard.page(), 2);
    auto* verify = rig.child<QCheckBox>("cbVerify");
    QCOMPARE(verify->isEnabled(), reason < 0);
    if (reason < 0) {
        QVERIFY(verify->toolTip().isEmpty());
    } else {
        QCOMPARE(verify->toolTip(),
                 QString::fromStdString(Tx(msgNoVerifyTooltip, {Tx(MessageText(reason))})));
    }
}

// Counts the events that reach `root` or any object below it.
class EventCounter : public QObject {
public:
    // A filter on the application object sees the events for objects of the main thread before
    // they are delivered. It does not see those of other threads, such as the one in which the
    // file model lists folders.
    explicit EventCounter(QObject& root) : root_(root) { qApp->installEventFilter(this); }
    ~EventCounter() override { qApp->removeEventFilter(this); }
    // Holds a line for each event with its type number and the receiver's class, so a failed check
    // can say what arrived.
    QStringList seen;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Climbs from the receiver through its parents, because an event for a child widget
        // concerns the root too. It stops at the root, so an event is noted once.
        for (QObject* o = receiver; o; o = o->parent()) {
            if (o == &root_) {
                seen << QString("%1 to %2").arg(int(event->type())).arg(receiver->metaObject()->className());
                break;
            }
        }
        // False passes the event on, so watching changes nothing in how the program behaves.
        return false;
    }

private:
    // Must outlive the counter. In the test the rig is declared first and is therefore destroyed
    // last.
    QObject& root_;
};

// The file model, which watches folders, may exist only while the wizard is open. Closing must
// remove it with everything it sets off, and opening again must build a new one without losing the
// last position in the tree.
void CopyWizardTest::fileTreeLivesOnlyWhileShown() {
    Rig rig("digi32u,wire=fast");
    FileTree* tree = rig.tree();
    const QString chosen = rig.writeFile("shape.bin", 14, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 14, 1));
    // The model reads folders in real time on a thread of its own, so running the virtual
    // scheduler would not help; the test has to wait by the clock.
    QTRY_VERIFY_WITH_TIMEOUT(tree->fileModel()->index(chosen).isValid(), kFileModelMs);
    rig.click(chosen);
    // The program's own pictures, which need no theme look-up.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    QCOMPARE(picture(tree->fileModel()->fileIcon(tree->fileModel()->index(chosen))), picture(QIcon(":/icons/file.svg")));
    QCOMPARE(picture(tree->fileModel()->fileIcon(tree->fileModel()->index(rig.folder.path()))),
             picture(QIcon(":/icons/folder.svg")));

    rig.wizard.close();
    QVERIFY(!tree->fileModel());
    QVERIFY(rig.wizard.findChildren<QFileSystemModel*>().isEmpty());
    // Gives events already queued and deletions put off for later their turn, so that the counter
    // made next sees only what the new files cause.
    QTest::qWait(100); // what was under way when it closed
    // 20 changes a second in the working folder reach nothing of the closed wizard.
    EventCounter counter(rig.wizard);
    // Twenty files 50 ms apart make one second of steady changes. They have no payload, as only
    // their appearance in the folder matters.
    for (int i = 0; i < 20; ++i) {
        rig.writeFile(QString("change-%1.bin").arg(i), 14, rig.deviceType(), {});
        QTest::qWait(50);
    }
    QVERIFY2(counter.seen.isEmpty(), qPrintable(counter.seen.join(", ")));

    // Opened again, the tree shows the node chosen last; nothing is taken until chosen again.
    rig.wizard.openFor(QDir::rootPath());
    QVERIFY(tree->fileModel());
    QCOMPARE(tree->currentPath(), chosen);
    QVERIFY(!rig.next()->isEnabled());
    rig.wizard.close();
}

// Checks that the tree comes up on the working folder, scrolled into view, and that the arrow keys
// and Return choose files as a click does.
void CopyWizardTest::fileTreeShowsTheFolderAndTakesTheKeyboard() {
    Rig rig("digi32u,wire=fast");
    FileTree* tree = rig.tree();
    // The names put this file first in the folder, so the Down key pressed on the folder must land
    // on it.
    const QString first = rig.writeFile("a-shape.bin", 14, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 14, 1));
    rig.writeFile("b-shape.bin", 14, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 14, 1));
    // Opened a second time, as a technician does, with both files already there: the new
    // file model must list them. (Files made while a tree is shown appear only through a
    // change notification, which a file made while the folder is being read misses.)
    rig.wizard.close();
    rig.wizard.openFor(rig.folder.path());
    QCOMPARE(tree->currentPath(), rig.folder.path());
    // The working folder is in view once its parents are loaded, wherever it is in the tree.
    // The file model lists folders on its own thread, which a loaded machine (a sanitized
    // build beside other tests) can keep waiting for many seconds.
    QTRY_VERIFY_WITH_TIMEOUT(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())), kFileModelMs);
    // Waits until both files are listed. Before that the folder has no children for the Down key
    // to move to.
    QTRY_COMPARE_WITH_TIMEOUT(tree->fileModel()->rowCount(tree->currentIndex()), 2, kFileModelMs);

    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down); // the folder's first file
    QCOMPARE(tree->currentPath(), first);
    QVERIFY(rig.next()->isEnabled());
    QCOMPARE(rig.child<QLineEdit>("eFajlNev")->text(), QString("a-shape.bin"));
    QTest::keyClick(tree, Qt::Key_Up); // back on the folder: nothing chosen
    QVERIFY(!rig.next()->isEnabled());
    QTest::keyClick(tree, Qt::Key_Down);
    // Makes the wizard drop the file while the tree's current node stays on it. The next key is
    // then the only thing that can bring the file back.
    rig.wizard.chooseFile(rig.folder.path());
    QVERIFY(!rig.next()->isEnabled());
    QTest::keyClick(tree, Qt::Key_Return); // Return takes the current node again
    QVERIFY(rig.next()->isEnabled());
    rig.wizard.close();
}

// The test class is declared in this .cpp, so the code generated for its Q_OBJECT has to be
// included below; without it the program would not link.
QTEST_MAIN(CopyWizardTest)
#include "test_copy_wizard.moc"
