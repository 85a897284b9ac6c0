// The two copy wizards and the transfer window in all five languages: no text cut, no
// caption empty, no hint behind a scroll bar, and every page within a 1366 x 768
// screen, for the longest texts each page shows.
//
// With CONTROLLER_SCREENSHOTS=<folder> set, a picture of each page in each language is
// saved there, to look at.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include "CopyWizardRig.h"
#include "TextFit.h"
#include "core/common/MessageTexts.h"
#include "core/copy/SaveGroups.h"
#include "gui/transfer/SaveWizard.h"

using namespace ctl;
using namespace testing_gui;

namespace {

const QStringList kLanguageNames = {"Magyar", "English", "Deutsch", "French", "Dutch"};
const QStringList kLanguageCodes = {"hu", "en", "de", "fr", "nl"};

void addLanguageRows() {
    QTest::addColumn<int>("language");
    for (int i = 0; i < kLanguageNames.size(); ++i) QTest::newRow(qPrintable(kLanguageNames[i])) << i;
}

// What does not fit in `window` as it is shown now.
QStringList misfits(QWidget& window) {
    QCoreApplication::processEvents();
    QStringList found = cutTexts(window) + missingCaptions(window) + tooLargeForSmallScreenList(window);
    auto* hint = window.findChild<QPlainTextEdit*>("mListaMagyarazat");
    if (hint && hint->isVisible() && hint->verticalScrollBar()->maximum() > 0)
        found << "the hint scrolls: " + hint->toPlainText();
    return found;
}

class Pictures {
public:
    // Makes `language` (a row of kLanguageNames) the current one.
    explicit Pictures(int language) : suffix_("-" + kLanguageCodes[language] + ".png") {
        setCurrentLanguage(languageFromSettingName(kLanguageNames[language].toStdString()).value_or(Language::English));
    }
    // Checks the window and saves its picture under `name`.
    void check(QWidget& window, const QString& name) {
        const QStringList found = misfits(window);
        saveScreenshotIfAsked(window, name + suffix_);
        if (!found.isEmpty()) failures_ << name + ": " + found.join(" | ");
    }
    const QStringList& failures() const { return failures_; }

private:
    QString suffix_;
    QStringList failures_;
};

} // namespace

class WizardsFitTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setCurrentLanguage(Language::English); }
    void copyWizard_data() { addLanguageRows(); }
    void copyWizard();
    void copyStoppedOrNotStoppable_data() { addLanguageRows(); }
    void copyStoppedOrNotStoppable();
    void saveWizard_data() { addLanguageRows(); }
    void saveWizard();
    void saveWizardAfterALostLine_data() { addLanguageRows(); }
    void saveWizardAfterALostLine();
};

void WizardsFitTest::copyWizard() {
    QFETCH(int, language);
    Pictures pictures(language);
    CopyWizardRig rig("digi32u,wire=fast,memory=pattern");

    // A refused file names its reason under the hint.
    rig.click(rig.writeFile("Spring tour shape.Bin", 14, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 14, 1)));
    pictures.check(rig.wizard, "copy-wizard-refused");
    rig.click(rig.writeFile("unit.bin", 12, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 12, 1)));
    pictures.check(rig.wizard, "copy-wizard-file");

    rig.next()->click(); // the unit list, read in the transfer window
    QVERIFY(rig.wizard.transferWindow()->isVisible());
    pictures.check(*rig.wizard.transferWindow(), "copy-wizard-reading");
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    QCOMPARE(rig.wizard.page(), 1);
    rig.chooseEntry(1);
    pictures.check(rig.wizard, "copy-wizard-units");

    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 2);
    pictures.check(rig.wizard, "copy-wizard-summary");

    rig.next()->click();
    QVERIFY(rig.wizard.transferWindow()->isVisible());
    pictures.check(*rig.wizard.transferWindow(), "copy-wizard-copying");
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    QCOMPARE(rig.wizard.page(), 3);
    pictures.check(rig.wizard, "copy-wizard-outcome");

    // One shape: the item list with its hint.
    rig.next()->click(); // Again
    rig.click(rig.writeFile("shape.bin", 14, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 14, 1)));
    rig.clickNext();
    QCOMPARE(rig.wizard.page(), 1);
    pictures.check(rig.wizard, "copy-wizard-items");
    rig.wizard.close();
    QVERIFY2(pictures.failures().isEmpty(), qPrintable(pictures.failures().join("\n")));
}

// A data copy with its Cancel, stopped; a firmware upgrade that says why it has none.
void WizardsFitTest::copyStoppedOrNotStoppable() {
    QFETCH(int, language);
    Pictures pictures(language);
    {
        CopyWizardRig rig("digi32u,wire=fast");
        rig.click(rig.writeFile("units.bin", 11, rig.deviceType(), payloadOf(ControllerFamily::Digi32U, 11, 0)));
        rig.clickNext();
        rig.next()->click();
        TransferWindow& window = *rig.wizard.transferWindow();
        const auto received = rig.port.simulator().handshakeBytesReceived();
        rig.scheduler.runUntil([&] { return rig.port.simulator().handshakeBytesReceived() > received + 1000; }, kLimit);
        pictures.check(window, "copy-wizard-cancel");
        window.findChild<QPushButton*>("btnMegsem")->click();
        rig.scheduler.runUntil([&] { return !window.isVisible() && !rig.link.LinkIsOpen(); }, kLimit);
        pictures.check(rig.wizard, "copy-wizard-stopped");
        rig.wizard.close();
    }
    CopyWizardRig rig("genius,wire=fast");
    rig.chooseFirmware("genius.bin", unitLibraryFirmware(rig.deviceType()));
    rig.next()->click();
    pictures.check(*rig.wizard.transferWindow(), "copy-wizard-no-cancel");
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    rig.wizard.close();
    QVERIFY2(pictures.failures().isEmpty(), qPrintable(pictures.failures().join("\n")));
}

void WizardsFitTest::saveWizard() {
    QFETCH(int, language);
    Pictures pictures(language);
    WizardRig<SaveWizard> rig("digi32u,wire=fast", ",memory=pattern");
    rig.wizard.openFor(rig.connection.identity(), rig.folder.path());
    auto* groups = rig.child<QComboBox>("cbFajlTipus");
    QVERIFY(groups->count() > 1);
    // Each group's hint on page 0, and its title on the item page.
    for (int g = 0; g < groups->count(); ++g) {
        groups->setCurrentIndex(g);
        emit groups->activated(g);
        pictures.check(rig.wizard, QString("save-wizard-group%1").arg(g));
        if (g == 0) continue; // all data: no item list
        rig.next()->click();
        rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
        QCOMPARE(rig.wizard.page(), 1);
        pictures.check(rig.wizard, QString("save-wizard-items%1").arg(g));
        rig.child<QPushButton>("btnVissza")->click();
    }
    groups->setCurrentIndex(1); // the projector library, on to the summary
    emit groups->activated(1);
    rig.next()->click();
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    if (!rig.child<QCheckBox>("lOsszesMasolas")->isChecked()) rig.child<QCheckBox>("lOsszesMasolas")->click();
    for (int page = 2; page <= 4; ++page) {
        rig.next()->click();
        QCOMPARE(rig.wizard.page(), page);
        pictures.check(rig.wizard, QString("save-wizard-page%1").arg(page));
    }
    rig.next()->click(); // save
    QVERIFY(rig.wizard.transferWindow()->isVisible());
    pictures.check(*rig.wizard.transferWindow(), "save-wizard-reading");
    rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
    QCOMPARE(rig.wizard.page(), 5);
    pictures.check(rig.wizard, "save-wizard-outcome");
    rig.wizard.close();
    QVERIFY2(pictures.failures().isEmpty(), qPrintable(pictures.failures().join("\n")));
}

// A read whose line goes for good: the transfer window while it contacts the controller
// again, the outcome naming the kept bytes, and the summary offering to resume them.
void WizardsFitTest::saveWizardAfterALostLine() {
    QFETCH(int, language);
    Pictures pictures(language);
    const auto toTheSummary = [](WizardRig<SaveWizard>& rig) {
        auto* groups = rig.child<QComboBox>("cbFajlTipus");
        groups->setCurrentIndex(1);
        emit groups->activated(1);
        rig.next()->click();
        rig.scheduler.runUntil([&] { return !rig.wizard.transferWindow()->isVisible(); }, kLimit);
        if (!rig.child<QCheckBox>("lOsszesMasolas")->isChecked()) rig.child<QCheckBox>("lOsszesMasolas")->click();
        for (int page = 2; page <= 4; ++page) rig.next()->click();
        QCOMPARE(rig.wizard.page(), 4);
    };
    std::uint64_t readStarts = 0; // the handshake bytes before the read itself
    {
        WizardRig<SaveWizard> probe("digi32u,wire=fast", ",memory=pattern");
        probe.wizard.openFor(probe.connection.identity(), probe.folder.path());
        toTheSummary(probe);
        readStarts = probe.port.simulator().handshakeBytesReceived();
        probe.wizard.close();
    }
    WizardRig<SaveWizard> rig("digi32u,wire=fast",
                              ",memory=pattern,drop-for=600000,drop-at=" + std::to_string(readStarts + 500));
    rig.wizard.openFor(rig.connection.identity(), rig.folder.path());
    toTheSummary(rig);
    rig.next()->click(); // save
    TransferWindow& window = *rig.wizard.transferWindow();
    auto* line2 = window.findChild<QLabel*>("lMasodikSor");
    const QString retrying = QString::fromStdString(Tx(msgLineLostContactingAgain, {"1", "3"}));
    QVERIFY(rig.scheduler.runUntil([&] { return line2->text() == retrying; }, kLimit));
    pictures.check(window, "save-wizard-retrying");
    rig.scheduler.runUntil([&] { return !window.isVisible(); }, kLimit);
    QCOMPARE(rig.wizard.page(), 5);
    pictures.check(rig.wizard, "save-wizard-lost");
    // The cable back in, the controller contacted again from the main window.
    rig.wizard.close();
    rig.scheduler.advanceBy(Micros{600} * 1'000'000);
    std::optional<bool> identified;
    rig.connection.setIdentifiedHandler([&](const Result<void>& r) { identified = r.ok(); });
    QVERIFY(rig.connection.startContact(rig.contactView).ok());
    rig.scheduler.runUntil([&] { return identified.has_value(); }, kLimit);
    rig.connection.setIdentifiedHandler({});
    QVERIFY(identified.value_or(false));
    rig.wizard.openFor(rig.connection.identity(), rig.folder.path());
    toTheSummary(rig);
    QVERIFY(rig.child<QPushButton>("btnResume")->isVisibleTo(&rig.wizard));
    pictures.check(rig.wizard, "save-wizard-resume");
    rig.wizard.close();
    QVERIFY2(pictures.failures().isEmpty(), qPrintable(pictures.failures().join("\n")));
}

QTEST_MAIN(WizardsFitTest)
#include "test_wizards_fit.moc"
