// The event editor reached from the main window: one edit in every dialog, OK and
// Cancel, Save, and the bytes of the saved show; then a reopen, and the question about
// unsaved edits.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "ModalDriver.h"
#include "TextFit.h"
#include "core/common/Language.h"
#include "core/events/ShowImage.h"
#include "gui/app/MainWindow.h"
#include "gui/events/EsemenyTamOut1.h"

using namespace ctl;
using namespace testing_gui;

namespace {

void startWindow(MainWindow& w) {
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.startedUp(), 10000);
}

template <typename T>
T* child(QDialog* d, const char* name) {
    auto* widget = d->findChild<T*>(name);
    if (!widget) qWarning("no %s", name);
    return widget;
}

QAction* action(QWidget* w, const char* name) { return w->findChild<QAction*>(name); }

// Runs an editor command once the current step has returned, so that a dialog it opens
// is answered by the next step.
ModalDriver::Step later(std::function<void(TfrmEsemenyTamOut1*)> command) {
    return [command](QDialog* d) {
        auto* editor = qobject_cast<TfrmEsemenyTamOut1*>(d);
        QVERIFY2(editor, qPrintable(d->objectName()));
        QTimer::singleShot(0, editor, [command, editor] { command(editor); });
    };
}
ModalDriver::Step trigger(const char* actionName) {
    return later([actionName](TfrmEsemenyTamOut1* e) { action(e, actionName)->trigger(); });
}

void typeName(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
    emit edit->editingFinished();
}

void setSpin(QSpinBox* spin, int value) {
    spin->setValue(value);
    emit spin->editingFinished();
}

void chooseItem(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

std::uint8_t at(const QByteArray& file, std::size_t page, std::size_t byte) {
    return static_cast<std::uint8_t>(file[static_cast<qsizetype>(kShowHeaderSize + kShowPageSize * page + byte)]);
}

} // namespace

class EventEditorTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<WorkingFolder>();
        writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\n");
    }
    void cleanup() {
        folder_.reset();
        setCurrentLanguage(Language::English);
    }
    void everyDialogEditsAndTheSavedFileHoldsTheEdits();
    void textsFitInEveryLanguage_data();
    void textsFitInEveryLanguage();
    void unsavedEditsAreAskedAboutAndFaultyFilesAreNamed();

private:
    std::unique_ptr<WorkingFolder> folder_;
};

void EventEditorTest::everyDialogEditsAndTheSavedFileHoldsTheEdits() {
    MainWindow w;
    startWindow(w);
    auto* editor = w.findChild<TfrmEsemenyTamOut1*>();
    QVERIFY(editor);
    QStringList answers = {folder_->filePath("show"), folder_->filePath("show.bin")};
    editor->setFileChooser([&](TfrmEsemenyTamOut1::FileChoice, const QString&) { return answers.takeFirst(); });

    {
    ModalDriver driver;
    driver.then([](QDialog* d) {
              QVERIFY(d->windowTitle().startsWith(" Event editor - "));
              QVERIFY(!action(d, "nFajlMentes")->isEnabled());
              action(d, "mFajlUj")->trigger();
              QVERIFY(action(d, "nFajlMentes")->isEnabled());
          })
        .then(later([](TfrmEsemenyTamOut1* e) { QTest::mouseClick(e->findChild<QLabel*>("Label8"), Qt::LeftButton); }))
        .then([](QDialog* d) {
            QCOMPARE(d->windowTitle(), " Edit - Unit");
            setSpin(child<QSpinBox>(d, "seCsatSzam"), 4);
            auto* dimmer = child<QComboBox>(d, "cbDimmer");
            QCOMPARE(dimmer->count(), 5);
            QCOMPARE(dimmer->itemText(1), " 1 - Ch-01   "); // names keep their padding
            chooseItem(dimmer, 1);
            child<QSpinBox>(d, "seLampBe")->setValue(200);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkEgyseg"))
        .then([](QDialog* d) {
            QCOMPARE(child<QSpinBox>(d, "seCsatSzam")->value(), 4);
            child<QSpinBox>(d, "seLampKi")->setValue(9);
            QCOMPARE(child<QPushButton>(d, "btnMegsem")->text(), "Cancel");
            child<QPushButton>(d, "btnMegsem")->click();
        })
        .then(trigger("mSzerkScene"))
        .then([](QDialog* d) {
            QCOMPARE(d->windowTitle(), " Edit - Scene");
            child<QListWidget>(d, "lbSceneVal")->setCurrentRow(1);
            auto* grid = child<QTableWidget>(d, "sgScene");
            QCOMPARE(grid->columnCount(), 4);
            QCOMPARE(grid->rowCount(), 98);
            grid->setCurrentCell(0, 0);
            grid->item(0, 0)->setText("300");
            grid->setCurrentCell(1, 0); // leaving the cell stores its low byte
            QCOMPARE(grid->verticalHeaderItem(1)->text(), "*2*");
            typeName(child<QLineEdit>(d, "eValasztottSceneNev"), "Blue wash");
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkSequence"))
        .then([](QDialog* d) {
            child<QListWidget>(d, "lbSceneVal")->setCurrentRow(2);
            child<QPushButton>(d, "btnSceneHosszaad")->click();
            QCOMPARE(child<QLineEdit>(d, "eSeqLepesszam")->text(), "2");
            child<QSpinBox>(d, "seSeqPerc")->setValue(2);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkIdoProg"))
        .then([](QDialog* d) {
            typeName(child<QLineEdit>(d, "eValasztottNev"), "Dusk");
            child<QSpinBox>(d, "seIdoPrOra")->setValue(19);
            child<QRadioButton>(d, "rbEsemenyScene")->click();
            auto* events = child<QComboBox>(d, "cbEsemeny");
            QCOMPARE(events->count(), 999);
            chooseItem(events, 1);
            QVERIFY(child<QListWidget>(d, "lbIdoProgVal")->item(0)->text().endsWith(" - 19:0:0 - Scene 2"));
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkNapiProgram"))
        .then([](QDialog* d) {
            typeName(child<QLineEdit>(d, "eValasztottNev"), "Weekday");
            auto* rows = child<QListWidget>(d, "lbProgLepesVal");
            QCOMPARE(rows->item(0)->text(), "Dusk             - 19:0:0 - Scene 2");
            rows->setCurrentRow(4);
            child<QPushButton>(d, "btnSceneDelete")->click();
            QCOMPARE(rows->item(4)->text(), "----------------");
            QCOMPARE(rows->currentRow(), 4);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkHetiProgram"))
        .then([](QDialog* d) {
            auto* rows = child<QListWidget>(d, "lbProgLepesVal");
            rows->setCurrentRow(6);
            child<QListWidget>(d, "lbNapiProgVal")->setCurrentRow(2);
            child<QPushButton>(d, "btnSceneHosszaad")->click();
            QCOMPARE(rows->currentRow(), -1); // after Sunday no row is selected
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkHaviProgram"))
        .then([](QDialog* d) {
            child<QListWidget>(d, "lbProgLepesVal")->setCurrentRow(30);
            child<QListWidget>(d, "lbNapiProgVal")->setCurrentRow(1);
            child<QPushButton>(d, "btnSceneHosszaad")->click();
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkSpecProgram"))
        .then([](QDialog* d) {
            child<QSpinBox>(d, "seNap")->setValue(31);
            chooseItem(child<QComboBox>(d, "cbHonap"), 11);
            child<QListWidget>(d, "lbNapiProgVal")->setCurrentRow(0);
            child<QPushButton>(d, "btnSceneHosszaad")->click();
            QCOMPARE(child<QLineEdit>(d, "eSpecLep")->text(), "Weekday         ");
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("nFajlMentes"))
        .then(trigger("mKilepes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));
    }

    QFile saved(folder_->filePath("show.bin"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray file = saved.readAll();
    QCOMPARE(file.size(), static_cast<qsizetype>(kShowImageSize));
    QCOMPARE(at(file, 3833, 0), 3);   // 4 channels
    QCOMPARE(at(file, 3833, 1), 0);   // dimmer on channel 1
    QCOMPARE(at(file, 3833, 4), 0);   // lamp off: the Cancel kept nothing
    QCOMPARE(at(file, 3833, 5), 200); // lamp on
    QCOMPARE(at(file, 2, 0), 44);     // scene 2, unit 1, channel 1: 300 stored as its low byte
    QCOMPARE(file.mid(kShowHeaderSize + kShowPageSize * 3744 + 16, 16), QByteArray("Blue wash       "));
    QCOMPARE(at(file, 2048, 16), 2);  // sequence 1: 2 minutes
    QCOMPARE(at(file, 2048, 20), 1);  // two steps
    QCOMPARE(at(file, 2048, 35), 2);  // step 2: scene 3
    QCOMPARE(file.mid(kShowHeaderSize + kShowPageSize * 3072, 4), QByteArray("Dusk"));
    QCOMPARE(at(file, 3072, 16), 19);
    QCOMPARE(at(file, 3072, 19), 2);  // a scene event
    QCOMPARE(at(file, 3072, 21), 1);  // scene 2
    QCOMPARE(at(file, 3200, 24), 255); // day program 1, slot 5 empty
    QCOMPARE(at(file, 3200, 25), 255);
    QCOMPARE(at(file, 3328, 22), 2);  // week program 1, Sunday: day program 3
    QCOMPARE(at(file, 3456, 46), 1);  // month program 1, day 31: day program 2
    QCOMPARE(at(file, 3584, 16), 30); // special program 1: 31 December, day program 1
    QCOMPARE(at(file, 3584, 17), 11);
    QCOMPARE(at(file, 3584, 18), 0);

    // Reopening the editor and opening the file shows the saved show.
    ModalDriver again;
    again.then(trigger("mFajlMegnyit"))
        .then(trigger("mSzerkEgyseg"))
        .then([](QDialog* d) {
            QCOMPARE(child<QSpinBox>(d, "seCsatSzam")->value(), 4);
            QCOMPARE(child<QSpinBox>(d, "seLampBe")->value(), 200);
            child<QPushButton>(d, "btnMegsem")->click();
        })
        .then(trigger("mKilepes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(again.done());
    QVERIFY(again.unexpected().isEmpty());
    QCOMPARE(editor->session().filePath(), folder_->filePath("show.bin").toStdString());
}

void EventEditorTest::unsavedEditsAreAskedAboutAndFaultyFilesAreNamed() {
    MainWindow w;
    startWindow(w);
    auto* editor = w.findChild<TfrmEsemenyTamOut1*>();
    writeFile(folder_->filePath("short.bin"), "tiny");
    QStringList answers = {QString(), folder_->filePath("short.bin")};
    editor->setFileChooser([&](TfrmEsemenyTamOut1::FileChoice, const QString&) { return answers.takeFirst(); });
    QString message;

    ModalDriver driver;
    driver.then(trigger("mFajlUj"))
        .then(trigger("mSzerkEgyseg"))
        .then([](QDialog* d) {
            child<QSpinBox>(d, "seLampBe")->setValue(1);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mKilepes"))
        .then(clickButton("btnMegsem")) // the question: Cancel keeps the editor open
        .then(trigger("mFajlMegnyit")) // the question again
        .then(clickButton("btnElvetes"))
        // The open dialog was cancelled: no message, and the edits are still there, so
        // the next Open asks again; then it names the short file.
        .then(trigger("mFajlMegnyit"))
        .then(clickButton("btnElvetes"))
        .then([&](QDialog* d) {
            QCOMPARE(d->objectName(), "frmUzenet");
            message = d->findChild<QLabel*>("lUzenet2")->text();
            d->accept();
        })
        .then(later([](TfrmEsemenyTamOut1* e) { e->reject(); }))
        .then(clickButton("btnElvetes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));
    QVERIFY2(message.contains("short.bin") && message.contains("holds 4 bytes"), qPrintable(message));
    QCOMPARE(driver.seen().count("frmMentesKerdes"), 4);
}

void EventEditorTest::textsFitInEveryLanguage_data() {
    QTest::addColumn<int>("language");
    for (int l = 1; l <= kLanguageCount; ++l) QTest::newRow(qPrintable(QString::number(l))) << l;
}

// The editor and each dialog: no caption cut off, no empty button, title or menu entry.
void EventEditorTest::textsFitInEveryLanguage() {
    QFETCH(int, language);
    MainWindow w;
    startWindow(w);
    setCurrentLanguage(static_cast<Language>(language));
    QStringList faults;
    const auto check = [&faults](QDialog* d) {
        QCoreApplication::processEvents();
        for (const QString& fault : cutTexts(*d) + missingCaptions(*d)) faults << d->objectName() + ": " + fault;
    };
    ModalDriver driver;
    driver.then([&](QDialog* d) {
        check(d);
        action(d, "mFajlUj")->trigger();
    });
    for (const char* item : {"mSzerkEgyseg", "mSzerkScene", "mSzerkSequence", "mSzerkIdoProg", "mSzerkNapiProgram",
                             "mSzerkHetiProgram", "mSzerkHaviProgram", "mSzerkSpecProgram"}) {
        driver.then(trigger(item)).then([&](QDialog* d) {
            check(d);
            d->reject();
        });
    }
    driver.then(later([](TfrmEsemenyTamOut1* e) { e->reject(); }));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

QTEST_MAIN(EventEditorTest)
#include "test_event_editor.moc"
