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
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "ModalDriver.h"
#include "TextFit.h"
#include "core/common/Language.h"
#include "core/events/ShowImage.h"
#include "gui/app/MainWindow.h"
#include "gui/events/EventEditorWindow.h"

using namespace ctl;
using namespace testing_gui;

namespace {

// Waits up to ten seconds for start-up to finish. A timeout returns from this helper only, so the
// calling test is marked as failed but still runs on.
void startWindow(MainWindow& w) {
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(w.startedUp(), 10000);
}

// Finds a widget by object name and type. A miss gives null, and callers use the pointer at once,
// so the warning puts the missing name in the log beforehand.
template <typename T>
T* child(QDialog* d, const char* name) {
    auto* widget = d->findChild<T*>(name);
    if (!widget) qWarning("no %s", name);
    return widget;
}

// Unlike child(), this gives no warning when the name is not found; it just returns null.
QAction* action(QWidget* w, const char* name) { return w->findChild<QAction*>(name); }

// Runs an editor command once the current step has returned, so that a dialog it opens
// is answered by the next step.
ModalDriver::Step later(std::function<void(EventEditorWindow*)> command) {
    // The command is captured by value because it runs after this step has returned. With the
    // editor as the timer's context object, the call is dropped if the editor is destroyed first.
    return [command](QDialog* d) {
        auto* editor = qobject_cast<EventEditorWindow*>(d);
        QVERIFY2(editor, qPrintable(d->objectName()));
        QTimer::singleShot(0, editor, [command, editor] { command(editor); });
    };
}
// Only the pointer to the name is captured, not its text, so the name must live until the step
// runs. String literals do.
ModalDriver::Step trigger(const char* actionName) {
    return later([actionName](EventEditorWindow* e) { action(e, actionName)->trigger(); });
}

// In Qt, setText() clears the modified flag and does not emit editingFinished(). Both are supplied
// by hand so that handlers see the change as a user's edit.
void typeName(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
    emit edit->editingFinished();
}

// setValue() emits valueChanged() but not editingFinished(), which Qt sends on Return or loss of
// focus. Use this helper where the dialog acts on the finished value.
void setSpin(QSpinBox* spin, int value) {
    spin->setValue(value);
    emit spin->editingFinished();
}

// Setting the index from code never emits activated(), which Qt keeps for a choice made by the
// user, so it is emitted here.
void chooseItem(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// A file that cannot be opened gives an empty array, the same as an empty file. Check the size
// before indexing if the file may be absent.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Page and byte both count from 0, after the header. The cast matters where char is signed: a
// stored 200 would otherwise read as -56.
std::uint8_t at(const QByteArray& file, std::size_t page, std::size_t byte) {
    return static_cast<std::uint8_t>(file[static_cast<qsizetype>(kShowHeaderSize + kShowPageSize * page + byte)]);
}

} // namespace

// Each test builds its own MainWindow and queues its steps before opening the editor. Qt Test
// calls init() and cleanup() around every test function and data row, and runs the _data slot only
// to supply rows.
class EventEditorTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A new folder for each test keeps one test's saved shows out of the next. The ini file is
        // written before the test creates its MainWindow, and the captions compared below, such as
        // "Cancel", are the English ones.
        folder_ = std::make_unique<WorkingFolder>();
        writeFile(folder_->filePath("Controller.ini"), "[Setup]\nLanguage=English\n");
    }
    void cleanup() {
        folder_.reset();
        // The language is not held by any window of the test, so it would carry over.
        // textsFitInEveryLanguage() changes it, and cleanup() also runs after a failed test.
        setCurrentLanguage(Language::English);
    }
    void everyDialogEditsAndTheSavedFileHoldsTheEdits();
    void textsFitInEveryLanguage_data();
    void textsFitInEveryLanguage();
    void discardGivesBackTheShowAsLastSaved();
    void nameBoxesOfANewShowTakeTyping();
    void aTypedCellIsKeptWhenASliderMoves();
    void eachControlWritesItsByte();

private:
    // Reset in cleanup(), by which time the MainWindow local to the test has already been
    // destroyed.
    std::unique_ptr<WorkingFolder> folder_;
};

void EventEditorTest::everyDialogEditsAndTheSavedFileHoldsTheEdits() {
    MainWindow w;
    startWindow(w);
    auto* editor = w.findChild<EventEditorWindow*>();
    QVERIFY(editor);
    // Each file request takes one answer from the front, so the order must match the steps: Save
    // gets "show", the later Open gets "show.bin". The saved file is read as show.bin, so Save has
    // to add the extension. A further request would find the list empty.
    QStringList answers = {folder_->filePath("show"), folder_->filePath("show.bin")};
    editor->setFileChooser([&](EventEditorWindow::FileChoice, const QString&) { return answers.takeFirst(); });

    // Declared outside the block because the steps hold a reference to it.
    int height = 0;
    {
    // The block ends this driver's life before the second one, for the reopened editor, is
    // created.
    ModalDriver driver;
    // The steps are only queued here; they run in this order once the editor is opened at the end
    // of the block. Later steps build on earlier ones, so moving one changes what the others find.
    driver.then([](QDialog* d) {
              QVERIFY(d->windowTitle().startsWith(" Event editor - "));
              QVERIFY(!action(d, "nFajlMentes")->isEnabled());
              action(d, "mFajlUj")->trigger();
              QVERIFY(action(d, "nFajlMentes")->isEnabled());
          })
        .then(later([](EventEditorWindow* e) { QTest::mouseClick(e->findChild<QLabel*>("Label8"), Qt::LeftButton); }))
        .then([](QDialog* d) {
            QCOMPARE(d->windowTitle(), " Edit - Unit");
            // The channel count comes first because the dimmer list depends on it: 4 channels plus
            // the entry for none make the 5 items expected below.
            setSpin(child<QSpinBox>(d, "seCsatSzam"), 4);
            auto* dimmer = child<QComboBox>(d, "cbDimmer");
            QCOMPARE(dimmer->count(), 5);
            QCOMPARE(dimmer->itemText(1), " 1 - Ch-01   "); // names keep their padding
            // Item 0 is the entry for none, so index 1 is channel 1. The file counts channels from
            // 0 and holds 0 for it.
            chooseItem(dimmer, 1);
            child<QSpinBox>(d, "seLampBe")->setValue(200);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkEgyseg"))
        .then([](QDialog* d) {
            // Reopening the dialog shows that OK kept the 4. The 9 set next is then cancelled, and
            // the lamp-off byte is checked as 0 in the saved file.
            QCOMPARE(child<QSpinBox>(d, "seCsatSzam")->value(), 4);
            child<QSpinBox>(d, "seLampKi")->setValue(9);
            QCOMPARE(child<QPushButton>(d, "btnMegsem")->text(), "Cancel");
            child<QPushButton>(d, "btnMegsem")->click();
        })
        .then(trigger("mSzerkScene"))
        .then([](QDialog* d) {
            QCOMPARE(d->windowTitle(), " Edit - Scene");
            // List rows count from 0, so row 1 is scene 2. The grid has one column for each of the
            // 4 channels set in the unit dialog and one row for each unit.
            child<QListWidget>(d, "lbSceneVal")->setCurrentRow(1);
            auto* grid = child<QTableWidget>(d, "sgScene");
            QCOMPARE(grid->columnCount(), 4);
            QCOMPARE(grid->rowCount(), 98);
            grid->setCurrentCell(0, 0);
            grid->item(0, 0)->setText("300");
            grid->setCurrentCell(1, 0); // leaving the cell stores its low byte
            // The row header marks the current row with asterisks and counts from 1, so grid row 1
            // reads "*2*".
            QCOMPARE(grid->verticalHeaderItem(1)->text(), "*2*");
            typeName(child<QLineEdit>(d, "eValasztottSceneNev"), "Blue wash");
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkSequence"))
        .then([](QDialog* d) {
            // Row 2 is scene 3. The sequence of a new show already has one step, so adding this
            // one brings the count to 2.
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
            // click() is used rather than setChecked() because it also emits clicked(), as a
            // user's press would. The event list must be read after this, since its 999 entries
            // are the scenes.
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
            // The first step already points to time program 1, so it shows the name, time and
            // event entered in the previous dialog. The name is padded to 16 characters.
            QCOMPARE(rows->item(0)->text(), "Dusk             - 19:0:0 - Scene 2");
            rows->setCurrentRow(4);
            // Deleting empties the slot in place: the row stays in the list as dashes and remains
            // selected.
            child<QPushButton>(d, "btnSceneDelete")->click();
            QCOMPARE(rows->item(4)->text(), "----------------");
            QCOMPARE(rows->currentRow(), 4);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkHetiProgram"))
        .then([](QDialog* d) {
            auto* rows = child<QListWidget>(d, "lbProgLepesVal");
            // The target row is selected before the day program, and the button then joins the
            // two. Row 6 is Sunday, and row 2 of the other list is day program 3. Adding moves the
            // selection on, and there is nothing after the last row.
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
            // Day and month are stored counting from 0: day 31 becomes 30, and list index 11,
            // December, stays 11.
            child<QSpinBox>(d, "seNap")->setValue(31);
            chooseItem(child<QComboBox>(d, "cbHonap"), 11);
            child<QListWidget>(d, "lbNapiProgVal")->setCurrentRow(0);
            child<QPushButton>(d, "btnSceneHosszaad")->click();
            // The box shows the name typed in the day program dialog, with its blanks: 7 letters
            // and 9 blanks make 16.
            QCOMPARE(child<QLineEdit>(d, "eSpecLep")->text(), "Weekday         ");
            child<QPushButton>(d, "btnOk")->click();
        })
        .then([&height](QDialog* d) {
            // Taken before the save starts, so that the next step can compare it with the height
            // afterwards.
            height = d->height();
            action(d, "nFajlMentes")->trigger();
        })
        .then(later([&height](EventEditorWindow* e) {
            // The gauge shown while saving leaves the window as high as it was.
            QCOMPARE(e->height(), height);
            action(e, "mKilepes")->trigger();
        }));
    // Opening the editor sets the queued steps going. done() is polled because commands passed
    // through later() run from the event loop.
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));
    }

    QFile saved(folder_->filePath("show.bin"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray file = saved.readAll();
    // The size is checked before any byte is read, so a short file fails here rather than by
    // indexing past its end.
    QCOMPARE(file.size(), static_cast<qsizetype>(kShowImageSize));
    // The count is stored less one, so 4 channels read as 3.
    QCOMPARE(at(file, 3833, 0), 3);   // 4 channels
    QCOMPARE(at(file, 3833, 1), 0);   // dimmer on channel 1
    QCOMPARE(at(file, 3833, 4), 0);   // lamp off: the Cancel kept nothing
    QCOMPARE(at(file, 3833, 5), 200); // lamp on
    // Scene 1 begins on page 0 and scene 2 on page 2. The low byte of 300 is 300 - 256 = 44.
    QCOMPARE(at(file, 2, 0), 44);     // scene 2, unit 1, channel 1: 300 stored as its low byte
    // Scene names are 16 bytes each, one after another from page 3744, so scene 2's name starts at
    // byte 16.
    QCOMPARE(file.mid(kShowHeaderSize + kShowPageSize * 3744 + 16, 16), QByteArray("Blue wash       "));
    QCOMPARE(at(file, 2048, 16), 2);  // sequence 1: 2 minutes
    // The step count is also stored less one: two steps read as 1.
    QCOMPARE(at(file, 2048, 20), 1);  // two steps
    QCOMPARE(at(file, 2048, 35), 2);  // step 2: scene 3
    QCOMPARE(file.mid(kShowHeaderSize + kShowPageSize * 3072, 4), QByteArray("Dusk"));
    QCOMPARE(at(file, 3072, 16), 19);
    QCOMPARE(at(file, 3072, 19), 2);  // a scene event
    QCOMPARE(at(file, 3072, 21), 1);  // scene 2
    // Step slots start at byte 16 and take two bytes each, so slot 5 is at 16 + 2 x 4 = 24. An
    // empty slot has 255 in both bytes.
    QCOMPARE(at(file, 3200, 24), 255); // day program 1, slot 5 empty
    QCOMPARE(at(file, 3200, 25), 255);
    // One byte for each weekday from byte 16, so Sunday is at 16 + 6 = 22. Day program 3 is stored
    // as 2.
    QCOMPARE(at(file, 3328, 22), 2);  // week program 1, Sunday: day program 3
    // One byte for each day from byte 16, so day 31 is at 16 + 30 = 46.
    QCOMPARE(at(file, 3456, 46), 1);  // month program 1, day 31: day program 2
    QCOMPARE(at(file, 3584, 16), 30); // special program 1: 31 December, day program 1
    QCOMPARE(at(file, 3584, 17), 11);
    QCOMPARE(at(file, 3584, 18), 0);

    // Reopening the editor and opening the file shows the saved show.
    ModalDriver again;
    // This Open takes the second answer of the chooser set at the start, which stays with the same
    // editor object.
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
    // The session holds the full name with its extension.
    QCOMPARE(editor->session().filePath(), folder_->filePath("show.bin").toStdString());
}

// Exit asks about unsaved edits; Discard gives back the show as last saved (the file is
// not read again), so reopening shows it and Exit does not ask again.
void EventEditorTest::discardGivesBackTheShowAsLastSaved() {
    MainWindow w;
    startWindow(w);
    auto* editor = w.findChild<EventEditorWindow*>();
    // Four bytes, so the file cannot be a show; the last check looks for that number in the
    // message.
    writeFile(folder_->filePath("short.bin"), "tiny");
    QStringList answers = {folder_->filePath("saved.bin"), folder_->filePath("short.bin")};
    editor->setFileChooser([&](EventEditorWindow::FileChoice, const QString&) { return answers.takeFirst(); });
    // Makes a step that sets the lamp-on value and presses OK. The value is captured by copy,
    // since the step runs later.
    const auto lampOn = [](int value) {
        return [value](QDialog* d) {
            child<QSpinBox>(d, "seLampBe")->setValue(value);
            child<QPushButton>(d, "btnOk")->click();
        };
    };
    QString message;

    {
    ModalDriver driver;
    // Value 1 is saved and value 2 is only accepted in the dialog. The two must differ, so that
    // the reopened editor can show which one survived Discard.
    driver.then(trigger("mFajlUj"))
        .then(trigger("mSzerkEgyseg"))
        .then(lampOn(1))
        .then(trigger("nFajlMentes"))
        .then(trigger("mSzerkEgyseg"))
        .then(lampOn(2))
        .then(trigger("mKilepes"))
        .then(clickButton("btnMegsem")) // Cancel keeps the editor open
        .then(trigger("mKilepes"))
        .then(clickButton("btnElvetes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));
    // One question for each Exit: the first answered with Cancel, the second with Discard.
    QCOMPARE(driver.seen().count("frmMentesKerdes"), 2);
    }

    // Starts at a value other than the expected 1, so the comparison also fails if the step that
    // reads it never ran.
    int shown = 0;
    ModalDriver again;
    again.then(trigger("mSzerkEgyseg"))
        .then([&shown](QDialog* d) {
            shown = child<QSpinBox>(d, "seLampBe")->value();
            // Leaves the dialog without accepting, so that looking at the value cannot itself
            // count as an edit.
            d->reject();
        })
        // Open asks nothing now; the short file is refused, naming it.
        .then(trigger("mFajlMegnyit"))
        .then([&](QDialog* d) {
            QCOMPARE(d->objectName(), "frmUzenet");
            message = d->findChild<QLabel*>("lUzenet2")->text();
            d->accept();
        })
        .then(trigger("mKilepes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY2(again.done(), qPrintable(again.seen().join(",") + " / " + again.unexpected().join(",")));
    QVERIFY2(again.unexpected().isEmpty(), qPrintable(again.unexpected().join(",")));
    QCOMPARE(shown, 1);
    QVERIFY(!again.seen().contains("frmMentesKerdes"));
    QVERIFY2(message.contains("short.bin") && message.contains("holds 4 bytes"), qPrintable(message));
}

// Every name box of a new show takes what is typed after a click, and the saved file
// holds it padded with blanks, at the record's place.
void EventEditorTest::nameBoxesOfANewShowTakeTyping() {
    MainWindow w;
    startWindow(w);
    auto* editor = w.findChild<EventEditorWindow*>();
    editor->setFileChooser(
        [&](EventEditorWindow::FileChoice, const QString&) { return folder_->filePath("named.bin"); });
    struct Box {
        const char* item;
        const char* edit;
        QString shown;      // after the click and the typing
        std::size_t offset; // of the name in the file
        QByteArray stored;
    };
    // Every entry is the first record of its kind, so its name is at the very start of the page. A
    // channel name is 8 bytes and "Ch-01Abc" fills it; the others are 16, so "Scene-001Abc" gets 4
    // blanks and "Abc" gets 13.
    const Box boxes[] = {
        {"mSzerkEgyseg", "eCsatNev01", "Ch-01Abc", kShowHeaderSize + kShowPageSize * 3712, "Ch-01Abc"},
        {"mSzerkScene", "eValasztottSceneNev", "Scene-001Abc", kShowHeaderSize + kShowPageSize * 3744,
         "Scene-001Abc    "},
        {"mSzerkSequence", "eValasztottSeqNev", "Sequence-001Abc", kShowHeaderSize + kShowPageSize * 2048,
         "Sequence-001Abc "},
        {"mSzerkIdoProg", "eValasztottNev", "Abc", kShowHeaderSize + kShowPageSize * 3072, "Abc             "},
        {"mSzerkNapiProgram", "eValasztottNev", "Abc", kShowHeaderSize + kShowPageSize * 3200, "Abc             "},
        {"mSzerkHetiProgram", "eValasztottNev", "Abc", kShowHeaderSize + kShowPageSize * 3328, "Abc             "},
        {"mSzerkHaviProgram", "eValasztottNev", "Abc", kShowHeaderSize + kShowPageSize * 3456, "Abc             "},
        {"mSzerkSpecProgram", "eValasztottNev", "Abc", kShowHeaderSize + kShowPageSize * 3584, "Abc             "},
    };
    QStringList shown;
    ModalDriver driver;
    driver.then(trigger("mFajlUj"));
    // The step keeps a reference to the array element, not to a copy made for one pass, so it
    // stays valid when the driver runs after the loop.
    for (const Box& box : boxes) {
        driver.then(trigger(box.item)).then([&shown, &box](QDialog* d) {
            auto* edit = child<QLineEdit>(d, box.edit);
            // The click lands 4 pixels inside the right edge, past a short text, so the cursor
            // goes to its end and the letters are appended. The padding must be gone by then, or
            // blanks would stand between "Ch-01" and "Abc".
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
            QTest::keyClicks(edit, "Abc");
            // Return makes the line edit emit editingFinished(), here through real key events
            // rather than through typeName().
            QTest::keyClick(edit, Qt::Key_Return);
            shown << edit->text();
            child<QPushButton>(d, "btnOk")->click();
        });
    }
    driver.then(trigger("nFajlMentes")).then(trigger("mKilepes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));

    const QByteArray file = readBytes(folder_->filePath("named.bin"));
    QCOMPARE(file.size(), static_cast<qsizetype>(kShowImageSize));
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        // value() gives an empty string for a missing entry, so a step that did not run shows up
        // as a failed comparison.
        QCOMPARE(shown.value(static_cast<int>(i)), boxes[i].shown);
        QCOMPARE(file.mid(static_cast<qsizetype>(boxes[i].offset), boxes[i].stored.size()), boxes[i].stored);
    }
}

// Typing 77 into channel 3 and moving a slider before leaving the cell keeps the 77:
// the slider moves the current cell, and leaving a cell commits it.
void EventEditorTest::aTypedCellIsKeptWhenASliderMoves() {
    MainWindow w;
    startWindow(w);
    auto* editor = w.findChild<EventEditorWindow*>();
    editor->setFileChooser(
        [&](EventEditorWindow::FileChoice, const QString&) { return folder_->filePath("cells.bin"); });
    ModalDriver driver;
    driver.then(trigger("mFajlUj"))
        .then(trigger("mSzerkEgyseg"))
        .then([](QDialog* d) {
            // Four channels give the grid columns 0 to 3. Cyan goes on channel 2, so that its
            // slider acts on column 1, away from the cell being typed in.
            setSpin(child<QSpinBox>(d, "seCsatSzam"), 4);
            chooseItem(child<QComboBox>(d, "cbCyan"), 2);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkScene"))
        .then([](QDialog* d) {
            auto* grid = child<QTableWidget>(d, "sgScene");
            grid->setCurrentCell(1, 2); // unit 2, channel 3
            grid->editItem(grid->item(1, 2));
            // The open cell editor is a widget laid over the cell. Until it is committed, the
            // typed text is only there and not in the grid's item.
            auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            QVERIFY(cell);
            QTest::keyClicks(cell, "77");
            // The slider runs the other way round from the stored value: 55 gives 255 - 55 = 200.
            child<QScrollBar>(d, "sbCyan")->setValue(55); // cyan, channel 2: 255 - 55
            QCOMPARE(grid->item(1, 2)->text(), "77");
            QCOMPARE(grid->currentColumn(), 1);
            QVERIFY(!grid->indexWidget(grid->model()->index(1, 2))); // no editor left open
            // Typing into channel 4 and pressing OK keeps that value too.
            grid->setCurrentCell(1, 3);
            grid->editItem(grid->item(1, 3));
            // No other cell is entered this time, so OK itself has to commit the open cell editor.
            QTest::keyClicks(qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())), "9");
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("nFajlMentes"))
        .then(trigger("mKilepes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));
    // Scene 1 fills page 0: unit r, channel c at byte (r - 1) x 4 + (c - 1).
    const QByteArray file = readBytes(folder_->filePath("cells.bin"));
    // Unit 2 starts at (2 - 1) x 4 = 4. The factor is the channel count set above and must change
    // with it.
    QCOMPARE(at(file, 0, 4 + 1), 200);
    QCOMPARE(at(file, 0, 4 + 2), 77);
    QCOMPARE(at(file, 0, 4 + 3), 9);
}

// What single controls write, each checked at its byte of the saved file.
void EventEditorTest::eachControlWritesItsByte() {
    MainWindow w;
    startWindow(w);
    auto* editor = w.findChild<EventEditorWindow*>();
    editor->setFileChooser(
        [&](EventEditorWindow::FileChoice, const QString&) { return folder_->filePath("bytes.bin"); });
    ModalDriver driver;
    driver.then([](QDialog* d) {
              // Before a New or Open there is no show: the dialogs are not offered.
              for (const char* item : {"mSzerkEgyseg", "mSzerkScene", "mSzerkSpecProgram", "mSzerkEllenorzes"})
                  QVERIFY2(!action(d, item)->isEnabled(), item);
              QVERIFY(!d->findChild<QLabel*>("Label8")->isEnabled());
              action(d, "mFajlUj")->trigger();
              QVERIFY(action(d, "mSzerkEgyseg")->isEnabled());
              QVERIFY(d->findChild<QLabel*>("Label3")->isEnabled());
          })
        .then(trigger("mSzerkEgyseg"))
        .then([](QDialog* d) {
            // Both are put on channel 6 before the count drops to 4, because the case under test
            // is a channel that has fallen out of range.
            chooseItem(child<QComboBox>(d, "cbCyan"), 6);
            chooseItem(child<QComboBox>(d, "cbDimmer"), 6);
            setSpin(child<QSpinBox>(d, "seCsatSzam"), 4);
            // Above the count both show "-"; the dimmer is cleared, the cyan channel kept.
            QCOMPARE(child<QComboBox>(d, "cbCyan")->currentText(), "-");
            QCOMPARE(child<QComboBox>(d, "cbDimmer")->currentText(), "-");
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkSequence"))
        .then([](QDialog* d) {
            // The value is set first and the tick after it; the 180 must reach the file once the
            // box is ticked.
            child<QSpinBox>(d, "seDimmer")->setValue(180);
            child<QCheckBox>(d, "cbDimmerFellulir")->click(); // ticked: the value
            // Moving to sequence 2 must not lose the edit of sequence 1: a single OK keeps both,
            // and both are checked in the file.
            child<QListWidget>(d, "lbSeqVal")->setCurrentRow(1);
            // A new show's sequence holds a speed override of 0: the tick is set.
            QVERIFY(child<QCheckBox>(d, "cbSpeedFellulir")->isChecked());
            child<QCheckBox>(d, "cbSpeedFellulir")->click(); // unticked: 255
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkSequence"))
        .then([](QDialog* d) {
            // These edits are cancelled, so bytes 18 and 16 of sequence 1 must still read 180 and
            // 0.
            child<QCheckBox>(d, "cbDimmerFellulir")->click(); // unticked: 0, but Cancel
            child<QSpinBox>(d, "seSeqPerc")->setValue(5);
            child<QPushButton>(d, "btnMegsem")->click();
        })
        .then(trigger("mSzerkIdoProg"))
        .then([](QDialog* d) {
            child<QListWidget>(d, "lbIdoProgVal")->setCurrentRow(8); // time program 9
            child<QSpinBox>(d, "seIdoPrOra")->setValue(21);
            child<QSpinBox>(d, "seIdoPrPerc")->setValue(45);
            child<QSpinBox>(d, "seIdoPrMPerc")->setValue(3);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("mSzerkSpecProgram"))
        .then([](QDialog* d) {
            child<QListWidget>(d, "lbProgVal")->setCurrentRow(2); // special program 3
            child<QSpinBox>(d, "seNap")->setValue(24);
            chooseItem(child<QComboBox>(d, "cbHonap"), 11);
            child<QPushButton>(d, "btnOk")->click();
        })
        .then(trigger("nFajlMentes"))
        .then(trigger("mKilepes"));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));

    const QByteArray file = readBytes(folder_->filePath("bytes.bin"));
    QCOMPARE(at(file, 3833, 0), 3);    // 4 channels
    // 255 stands for no channel. The cyan byte below keeps 5, which is channel 6 counted from 0,
    // although its box showed "-".
    QCOMPARE(at(file, 3833, 1), 255);  // the dimmer on 6 became none
    QCOMPARE(at(file, 3833, 6), 5);    // cyan stays on channel 6
    QCOMPARE(at(file, 2048, 18), 180); // sequence 1: dimmer override; the Cancel kept nothing
    QCOMPARE(at(file, 2048, 16), 0);
    // Sequences take one page each from 2048, so sequence 2 is on page 2049.
    QCOMPARE(at(file, 2049, 19), 255); // sequence 2: no speed override
    // Time program 9: page 3072 + 8 div 8, byte 32 x (8 mod 8).
    QCOMPARE(at(file, 3073, 16), 21);
    QCOMPARE(at(file, 3073, 17), 45);
    QCOMPARE(at(file, 3073, 18), 3);
    // Special programs take one page each, so the third is at 3584 + 2 = 3586. Day 24 is stored as
    // 23.
    QCOMPARE(at(file, 3586, 16), 23); // special program 3: 24 December
    QCOMPARE(at(file, 3586, 17), 11);
}

void EventEditorTest::textsFitInEveryLanguage_data() {
    QTest::addColumn<int>("language");
    // One row for each language, numbered from 1 and named by that number, so a failure report
    // tells which language it was.
    for (int l = 1; l <= kLanguageCount; ++l) QTest::newRow(qPrintable(QString::number(l))) << l;
}

// The editor and each dialog: no caption cut off, no empty button, title or menu entry,
// and room on a 1366 x 768 screen.
void EventEditorTest::textsFitInEveryLanguage() {
    QFETCH(int, language);
    MainWindow w;
    startWindow(w);
    // The other tests find the editor before it is opened, so it already exists here. The switch
    // therefore has to reach an existing window as well as the dialogs opened later.
    setCurrentLanguage(static_cast<Language>(language));
    QStringList faults;
    // Faults are collected rather than asserted, so one run lists the problems of every dialog.
    // Pending events are handled first, so that layouts have settled before the texts are
    // measured.
    const auto check = [&faults, language](QDialog* d) {
        QCoreApplication::processEvents();
        saveScreenshotIfAsked(*d, d->objectName() + "-" + QString::number(language) + ".png");
        if (const QString tooLarge = tooLargeForSmallScreen(*d); !tooLarge.isEmpty()) faults << tooLarge;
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
            // Nothing is accepted in any dialog, so the editor can be closed at the end without a
            // step for the question about unsaved edits.
            d->reject();
        });
    }
    driver.then(later([](EventEditorWindow* e) { e->reject(); }));
    action(&w, "mEsemenyTamOut1")->trigger();
    QTRY_VERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(",")));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

QTEST_MAIN(EventEditorTest)
#include "test_event_editor.moc"
