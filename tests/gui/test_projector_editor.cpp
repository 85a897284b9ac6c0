// The projector editors: each opens from the command line; a profile typed into the
// window exports to the bytes of its model's layout and imports back; unexported
// changes are asked about before they are lost.
#include "ModalDriver.h"
#include "TextFit.h"

#include "core/common/Language.h"
#include "core/projector/ProfileEditing.h"
#include "core/projector/ProfileImport.h"
#include "gui/projector/ProjectorEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

using namespace testing_gui;

namespace {

// The ids the program accepts after --projector-editor. The data functions loop over them, so a
// model added here gets its rows in those tests.
const QString kModels[] = {"16ch", "20ch", "32ch"};

// The id has to be one the core knows, because the result is dereferenced without asking whether
// it holds a value.
ctl::ProfileModel modelOf(const QString& id) { return *ctl::profileModelFromId(id.toStdString()); }

// Answers the editor's file questions from a list, in order, and records them.
struct FileAnswers {
    // The answers still to be given, taken from the front. An empty list answers with an empty
    // path.
    QStringList paths;
    // Keeps each question, including those answered with an empty path, so a test can check title,
    // suggested name and filters afterwards.
    QList<ctl::ProjectorEditorWindow::FileQuestion> asked;

    void attach(ctl::ProjectorEditorWindow& editor) {
        // The chooser captures this object's address, so the object must stay in place and alive
        // for as long as the editor may ask for a file.
        editor.setFileChooser([this](const ctl::ProjectorEditorWindow::FileQuestion& question) {
            asked << question;
            return paths.isEmpty() ? QString() : paths.takeFirst();
        });
    }
};

// Finds a widget by type and object name. A missing one gives a warning with its name before null
// is returned, so the log tells which lookup failed when the caller then uses the pointer.
template <typename T>
T* child(QWidget& window, const QString& name) {
    T* widget = window.findChild<T*>(name);
    if (!widget) qWarning("no widget %s", qPrintable(name));
    return widget;
}

// Selects an entry as a user would. The text must match the entry exactly, including leading
// spaces such as in " 1 - DIM".
void choose(QComboBox* list, const QString& item) {
    const int index = list->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    // Setting the index from code does not emit activated, which Qt reserves for user choices, so
    // the signal is emitted by hand.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Replaces the field's content: selecting everything first makes the typed text overwrite the old
// one instead of being added to it.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Qt emits editingFinished on Enter or when the focus leaves the field. Neither happens here,
    // so it is emitted by hand.
    emit edit->editingFinished();
}

} // namespace

// The tests drive the editor through its widgets and compare either what the widgets show or the
// profile behind them. ModalDriver answers the dialogs and FileAnswers the file questions, and
// both need their answers queued before the action that asks. Channel numbers in widget names
// start at 1 with two digits, while tab, row and array indexes start at 0.
class ProjectorEditorTest : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheCommandLine_data();
    void opensFromTheCommandLine();
    void typedProfileExportsTheLayoutBytesAndImportsBack_data();
    void typedProfileExportsTheLayoutBytesAndImportsBack();
    void unexportedChangesAreAskedAbout();
    void fixtureDefinitionImportsWithNotes();
    void rolesBlackoutAndRowsShowTheRules();
    void copyPasteMenuFollowsTheClipboard();
    void presetListEndMovesToTheFirstNameWithoutLosingTheRow_data();
    void presetListEndMovesToTheFirstNameWithoutLosingTheRow();
    void startedAloneItTakesTheStoredLanguageAndReportsAFileItDoesNotRead_data();
    void startedAloneItTakesTheStoredLanguageAndReportsAFileItDoesNotRead();
    void exitAsksAfterAFixtureImport();
    void blackoutFocusAndNameColoursFollowTheModel_data();
    void blackoutFocusAndNameColoursFollowTheModel();
    void everyEditorFitsASmallScreen_data();
    void everyEditorFitsASmallScreen();
};

void ProjectorEditorTest::opensFromTheCommandLine_data() {
    QTest::addColumn<QString>("model");
    // One row for each model id. The export test calls this function for its own rows, so both
    // tests cover the same models.
    for (const QString& m : kModels) QTest::newRow(qPrintable(m)) << m;
}

void ProjectorEditorTest::opensFromTheCommandLine() {
    QFETCH(QString, model);
    WorkingFolder folder;
    const QString profile = folder.filePath("p.bin");
    {
        // The profile comes from the core and not from an editor, so this test does not depend on
        // the export through the window.
        ctl::ProjectorProfile p(modelOf(model));
        p.name = "SPOT";
        QVERIFY(ctl::exportProfileFile(p, profile.toStdString()).ok());
    }
    QProcess process;
    process.setWorkingDirectory(folder.path());
    const QString picture = folder.filePath("editor.png");
    // Runs the real program from the folder of the test binary as a separate process. With
    // --screenshot it saves the picture and ends by itself, which is why the test can wait for it
    // to finish.
    process.start(QCoreApplication::applicationDirPath() + "/controller",
                  {"--projector-editor", model, profile, "--screenshot", picture});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(QFileInfo(picture).size() > 0);
    // The folder of the imported file became the folder setting.
    QVERIFY2(readFile(folder.filePath("Controller.ini")).contains("Patch=" + QFileInfo(profile).absolutePath()),
             qPrintable(readFile(folder.filePath("Controller.ini"))));

    // An id that is not a model ends the program with code 1 and a message listing the accepted
    // ids. The same QProcess can be used again because the first run has finished.
    process.start(QCoreApplication::applicationDirPath() + "/controller", {"--projector-editor", "24ch"});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(process.readAllStandardError().contains("16ch, 20ch or 32ch"));
}

void ProjectorEditorTest::typedProfileExportsTheLayoutBytesAndImportsBack_data() {
    opensFromTheCommandLine_data();
}

void ProjectorEditorTest::typedProfileExportsTheLayoutBytesAndImportsBack() {
    QFETCH(QString, model);
    WorkingFolder folder;
    auto editor = ctl::makeProjectorEditor(modelOf(model));
    QWidget& w = *editor;
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // What the technician types.
    typeInto(child<QLineEdit>(w, "eEgysegNev"), "SPOT");
    auto* count = child<QSpinBox>(w, "seCsatSzam");
    // Changing the value from code does not emit editingFinished, so the signal is sent by hand
    // for the editor to take over the count.
    count->setValue(3);
    emit count->editingFinished();
    typeInto(child<QLineEdit>(w, "eCsatNev01"), "DIM");
    typeInto(child<QLineEdit>(w, "eCsatNev02"), "GOBO");
    choose(child<QComboBox>(w, "cbSpecial02"), "PAN");
    choose(child<QComboBox>(w, "cbSpecial03"), "B.OUT");
    child<QSpinBox>(w, "seBoNyitva")->setValue(200);
    // The entries of this list contain the channel's name, so "DIM" has to be typed before the
    // entry can be found. The slider lists use the shorter form "2-GOBO".
    choose(child<QComboBox>(w, "cbLampOn"), " 1 - DIM");
    child<QSpinBox>(w, "seLampBe")->setValue(5);
    choose(child<QComboBox>(w, "cbPoti01"), "2-GOBO");
    // Tab index 1 is channel 2, so the rows typed into the grid end up in presets[1] of the
    // expected profile.
    child<QTabBar>(w, "TabControl1")->setCurrentIndex(1);
    auto* grid = child<QTableWidget>(w, "sgTipusok");
    // Ending the first range at 10 opens a second row by itself, running from 11 to 255.
    grid->item(0, 2)->setText("10");
    grid->item(0, 3)->setText("OPEN");
    QCOMPARE(grid->item(1, 1)->text(), QString(" 11"));
    QCOMPARE(grid->item(1, 2)->text(), QString("255"));
    grid->item(1, 3)->setText("STAR");
    // The second row already reaches 255, the end of the value range, so the third row has no end
    // value.
    QCOMPARE(grid->item(2, 2)->text(), QString());

    // The same profile built through the core gives the bytes to expect.
    ctl::ProjectorProfile expected(modelOf(model));
    expected.name = "SPOT";
    ctl::setChannelCount(expected, 3);
    // The name array is indexed from 0, whereas the role and function setters take channel numbers
    // from 1: channelNames[0] is the channel that the lamp call below refers to as 1.
    expected.channelNames[0] = "DIM";
    expected.channelNames[1] = "GOBO";
    ctl::setChannelRole(expected, 2, ctl::SpecialRole::Pan);
    ctl::setChannelRole(expected, 3, ctl::SpecialRole::Blackout);
    expected.blackoutOpen = 200;
    ctl::setFunctionChannel(expected, ctl::ChannelFunction::Lamp, 1);
    expected.lampOn = 5;
    // The index is the slider counted from 0 and the value the channel counted from 1, so slider 1
    // drives channel 2, as chosen in cbPoti01.
    expected.sliderChannels[0] = 2;
    // The first index is the channel minus one, the second the grid row. Each entry holds the end
    // of its range and its name; the start follows from the row before, 10 + 1 = 11.
    expected.presets[1][0] = {10, "OPEN"};
    expected.presets[1][1] = {255, "STAR"};
    QCOMPARE(editor->profile(), expected);
    QVERIFY(editor->isModified());

    // No steps are queued, so a dialog during export, New or import would show up in unexpected().
    ModalDriver driver;
    FileAnswers files;
    files.attach(*editor);
    const QString file = folder.filePath("spot");
    files.paths << file;
    QVERIFY(editor->exportProfile());
    QCOMPARE(files.asked.back().title, QString("Save Projector to file"));
    // The suggested file name is the projector's name typed at the beginning.
    QCOMPARE(files.asked.back().suggested, QString("SPOT"));
    QCOMPARE(files.asked.back().filters.first(), QString("Projector (*.bin)"));
    QVERIFY(driver.unexpected().isEmpty());
    QFile written(file + ".bin");
    QVERIFY2(written.open(QIODevice::ReadOnly), "\".bin\" is appended to a new name");
    const auto bytes = ctl::exportProfile(expected);
    QVERIFY(bytes.ok());
    const QByteArray actual = written.readAll();
    // Compares all bytes. The length is passed along because the data may contain zero bytes, at
    // which a plain C string would end.
    QCOMPARE(actual, QByteArray(reinterpret_cast<const char*>(bytes->bytes.data()), int(bytes->bytes.size())));
    // A successful export clears the modified flag, and that is why the New further down asks
    // nothing.
    QVERIFY(!editor->isModified());
    QCOMPARE(editor->patchFolder(), QFileInfo(file).absolutePath());
    if (model == "16ch") {
        QVERIFY(editor->exportListingTo(folder.filePath("spot.txt")));
        // "(3ch)" reflects the channel count of 3 set above, and the listing uses CRLF line ends.
        QVERIFY(readFile(folder.filePath("spot.txt")).contains("(3ch)\r\n"));
    }
    QCOMPARE(w.findChild<QAction*>("XTbe1") != nullptr, model == "16ch");  // the listing is the 16-channel one

    // New, then the file imported back shows what was typed.
    QVERIFY(editor->newProfile());
    QCOMPARE(child<QLineEdit>(w, "eCsatNev02")->text(), QString());
    QCOMPARE(child<QTabBar>(w, "TabControl1")->tabText(0), QString(" 1 - "));
    files.paths << file + ".bin";
    QVERIFY(editor->importProfile());
    QCOMPARE(files.asked.back().title, QString("Open projector from file"));
    // Trimmed because names read back from a file can be padded with spaces.
    QCOMPARE(child<QLineEdit>(w, "eCsatNev02")->text().trimmed(), QString("GOBO"));
    QCOMPARE(child<QComboBox>(w, "cbSpecial02")->currentText(), QString("PAN"));
    QCOMPARE(child<QComboBox>(w, "cbPoti01")->currentText().trimmed(), QString("2-GOBO"));
    QCOMPARE(child<QSpinBox>(w, "seBoNyitva")->value(), 200);
    // The grid shows the channel of the current tab, so channel 2 is selected again before its
    // rows are read.
    child<QTabBar>(w, "TabControl1")->setCurrentIndex(1);
    QCOMPARE(grid->item(1, 3)->text().trimmed(), QString("STAR"));
    // Importing a profile file does not count as a change, because the editor then holds what the
    // file holds.
    QVERIFY(!editor->isModified());
    QVERIFY(driver.unexpected().isEmpty());
}

void ProjectorEditorTest::unexportedChangesAreAskedAbout() {
    WorkingFolder folder;
    ctl::ProjectorEditorWindow editor(ctl::ProfileModel::Channels20);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* manufacturer = child<QLineEdit>(editor, "eGyartoNev");
    typeInto(manufacturer, "Vostrel");
    typeInto(child<QLineEdit>(editor, "eEgysegNev"), "SCAN");

    ModalDriver driver;
    FileAnswers files;
    files.attach(editor);
    driver.then(clickButton("btnCancel"));
    // After Cancel, newProfile returns false and the profile is untouched, still with the name
    // "SCAN".
    QVERIFY(!editor.newProfile());
    QCOMPARE(editor.profile().name, std::string("SCAN"));

    driver.then(clickButton("btnDiscard"));
    QVERIFY(editor.newProfile());
    QCOMPARE(editor.profile().name, std::string());
    QCOMPARE(manufacturer->text(), QString("Vostrel"));  // New keeps the genius manufacturer

    // Exit: Cancel keeps the window open; Export writes the file, then it closes.
    typeInto(child<QLineEdit>(editor, "eEgysegNev"), "WASH");
    // A count typed but not left yet is taken before the question.
    child<QSpinBox>(editor, "seCsatSzam")->setValue(4);
    // So is a preset name still being typed in the grid.
    auto* grid = child<QTableWidget>(editor, "sgTipusok");
    // Opens the cell's line edit and types without Enter or Tab, so "OPEN" exists only in that
    // line edit when the window is closed.
    grid->setCurrentCell(0, 3);
    grid->editItem(grid->item(0, 3));
    auto* cellEditor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(cellEditor);
    QTest::keyClicks(cellEditor, "OPEN");
    driver.then(clickButton("btnCancel"));
    // Closing asks first, and Cancel refuses the close. The text being typed has to be taken over
    // before the question, or the later export would lack it.
    editor.close();
    QVERIFY(editor.isVisible());
    driver.then(clickButton("btnExport"));
    // The file question follows the Export button, so its answer has to be in the list before
    // close() is called.
    files.paths << folder.filePath("wash.bin");
    editor.close();
    QTRY_VERIFY(!editor.isVisible());
    ctl::ProjectorProfile wash(ctl::ProfileModel::Channels20);
    // Reads the file into a fresh profile through the core, so the check does not depend on what
    // the editor still holds.
    const auto read = ctl::importProfileFile(wash, folder.filePath("wash.bin").toStdString(), ctl::Language::English);
    QVERIFY2(read.ok(), read.ok() ? "" : read.error().message.c_str());
    // 4 was set in the spin box without editingFinished, so it got into the file only because
    // closing takes over a pending value.
    QCOMPARE(wash.channelCount, 4);
    // The name comes back padded: four letters and five spaces make nine characters.
    QCOMPARE(QString::fromStdString(wash.presets[0][0].name), QString("OPEN     "));
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
}

void ProjectorEditorTest::fixtureDefinitionImportsWithNotes() {
    WorkingFolder folder;
    ctl::ProjectorEditorWindow editor(ctl::ProfileModel::Channels16);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ModalDriver driver;
    FileAnswers files;
    files.attach(editor);
    files.paths << QStringLiteral(CONTROLLER_TEST_DATA_DIR "/moving-head.qxf");
    QString notes;
    // Two dialogs are expected in this order: the question for the fixture's mode, answered with
    // "Extended", and the notes about what was fitted.
    driver.then([](QDialog* d) {
            auto* mode = qobject_cast<QInputDialog*>(d);
            QVERIFY(mode);
            mode->setTextValue("Extended");
            mode->accept();
        })
        .then([&notes](QDialog* d) {
            // This is the object name that QMessageBox gives to its own text label.
            auto* text = d->findChild<QLabel*>("qt_msgbox_label");
            QVERIFY(text);
            notes = text->text();
            d->accept();
        });
    // Both steps have run by the time the call returns, so the notes text can be checked right
    // away.
    QVERIFY(editor.importFixture());
    QVERIFY2(driver.seen() == QStringList({"dlgFixtureMode", "dlgImportNotes"}),
             qPrintable(driver.seen().join(",")));
    QVERIFY2(notes.contains("40 capabilities"), qPrintable(notes));
    QCOMPARE(child<QComboBox>(editor, "cbSpecial01")->currentText(), QString("PAN"));
    QCOMPARE(child<QSpinBox>(editor, "seCsatSzam")->value(), 10);
    // Tab index 8 is channel 9, and the tab shows the first eight characters of its name: "Gobo
    // whe".
    QCOMPARE(child<QTabBar>(editor, "TabControl1")->tabText(8), QString(" 9 - Gobo whe"));
    QVERIFY2(editor.isModified(), "the fitted profile exists only in the editor");
}

void ProjectorEditorTest::rolesBlackoutAndRowsShowTheRules() {
    WorkingFolder folder;
    ctl::ProjectorEditorWindow editor(ctl::ProfileModel::Channels32);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* count = child<QSpinBox>(editor, "seCsatSzam");
    count->setValue(10);
    emit count->editingFinished();
    typeInto(child<QLineEdit>(editor, "eCsatNev06"), "SHUT");
    // SOFT is chosen for channel 2 and then for channel 9. Once channel 9 has moved on to PAN,
    // channel 2 must show SOFT.
    choose(child<QComboBox>(editor, "cbSpecial02"), "SOFT");
    choose(child<QComboBox>(editor, "cbSpecial09"), "SOFT");
    choose(child<QComboBox>(editor, "cbSpecial09"), "PAN");
    QCOMPARE(child<QComboBox>(editor, "cbSpecial02")->currentText(), QString("SOFT"));
    QCOMPARE(child<QComboBox>(editor, "cbSpecial09")->currentText(), QString("PAN"));

    auto* all = child<QCheckBox>(editor, "cbBoOsszes");
    // click() is used because it emits the clicked signal like a user's click, which setChecked()
    // would not do.
    all->click();
    QCOMPARE(child<QLabel>(editor, "lBoCsatNev")->text(), QString("For all Channels"));
    QVERIFY(child<QSpinBox>(editor, "seBoZarva")->isEnabled());
    choose(child<QComboBox>(editor, "cbSpecial06"), "B.OUT");
    // Blackout for all channels and a blackout channel exclude each other: giving B.OUT to channel
    // 6 clears the check box, and the label changes to that channel's name.
    QVERIFY(!all->isChecked());
    QCOMPARE(child<QLabel>(editor, "lBoCsatNev")->text(), QString("SHUT"));
    QCOMPARE(editor.profile().blackoutChannel, 6);

    // Lowering the count: the names beyond it are disabled; the 32-channel role lists
    // stay usable, and the lamp left above the count shows as none.
    choose(child<QComboBox>(editor, "cbLampOn"), " 9 - ");
    // With a count of 5, channel 6 (SHUT, holding B.OUT) and channel 9 (PAN and the lamp) lie
    // beyond the end, while channel 2 with SOFT stays in use.
    count->setValue(5);
    emit count->editingFinished();
    QVERIFY(!child<QLineEdit>(editor, "eCsatNev06")->isEnabled());
    QVERIFY(child<QComboBox>(editor, "cbSpecial06")->isEnabled());
    QCOMPARE(child<QComboBox>(editor, "cbLampOn")->currentText(), QString("-"));
    QVERIFY(!child<QSpinBox>(editor, "seLampBe")->isEnabled());
    // The blackout channel is 6 and the count 5, so the label shows no name.
    QCOMPARE(child<QLabel>(editor, "lBoCsatNev")->text(), QString("-"));
    // PAN and SOFT left above the count show "-", as the export writes them; raising the
    // count brings them back.
    QCOMPARE(child<QComboBox>(editor, "cbSpecial09")->currentText(), QString("-"));
    QCOMPARE(child<QComboBox>(editor, "cbSpecial02")->currentText(), QString("SOFT"));
    // Lowering the count hid the role of channel 9 but did not erase it.
    count->setValue(10);
    emit count->editingFinished();
    QCOMPARE(child<QComboBox>(editor, "cbSpecial09")->currentText(), QString("PAN"));

    // The genius keeps the role lists of unused channels at "-" and disabled.
    ctl::ProjectorEditorWindow genius(ctl::ProfileModel::Channels20);
    // A new genius editor has channel 2 unused, so its role list is disabled from the start.
    QVERIFY(!child<QComboBox>(genius, "cbSpecial02")->isEnabled());
    // findChild is called directly here because the widgets are meant to be absent; the child
    // helper would print a warning.
    QVERIFY(!genius.findChild<QCheckBox*>("cbSzazalek"));
    QVERIFY(!genius.findChild<QComboBox*>("cbStrobo"));
}

void ProjectorEditorTest::copyPasteMenuFollowsTheClipboard() {
    WorkingFolder folder;
    ctl::ProjectorEditorWindow editor(ctl::ProfileModel::Channels20);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* tabs = child<QTabBar>(editor, "TabControl1");
    auto* menu = child<QMenu>(editor, "pmCsatMasol");
    auto* copy = editor.findChild<QAction*>("mMasol");
    auto* paste = editor.findChild<QAction*>("mBeilleszt");
    auto* move = editor.findChild<QAction*>("mAthelyez");
    QVERIFY(copy && paste && move);
    // Emits the tab bar's context menu signal instead of simulating a right click, waits for the
    // menu and hides it again. The items keep the state they were given on opening, so they can be
    // triggered afterwards.
    auto openMenu = [&] {
        emit tabs->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
    };
    // Nothing has been copied yet and no channel is in use, so Copy and Paste are both disabled
    // and Paste names no channel.
    openMenu();
    QVERIFY(!copy->isEnabled());
    QVERIFY(!paste->isEnabled());
    QCOMPARE(paste->text(), QString("Paste"));

    auto* count = child<QSpinBox>(editor, "seCsatSzam");
    // Seven channels are needed, because the test copies from channel 3 to 7 and then moves 3 to
    // 6.
    count->setValue(7);
    emit count->editingFinished();
    typeInto(child<QLineEdit>(editor, "eCsatNev03"), "A");
    choose(child<QComboBox>(editor, "cbSpecial03"), "PAN");
    tabs->setCurrentIndex(2);
    openMenu();  // the items are enabled as the menu opens
    copy->trigger();
    tabs->setCurrentIndex(6);
    openMenu();
    // Copy names the channel of the current tab, here 7 without a name. Paste and Move name the
    // channel held in the clipboard, 3 with the name "A".
    QCOMPARE(copy->text(), QString("Copy: 7-"));
    QCOMPARE(paste->text(), QString("Paste: 3-A"));
    QCOMPARE(move->text(), QString("Move: 3-A"));
    QVERIFY(paste->isEnabled() && move->isEnabled());

    paste->trigger();  // the genius copies
    // Pasting leaves the source alone: channel 3 keeps its name and its PAN role.
    QCOMPARE(child<QLineEdit>(editor, "eCsatNev07")->text(), QString("A"));
    QCOMPARE(child<QLineEdit>(editor, "eCsatNev03")->text(), QString("A"));
    QCOMPARE(child<QComboBox>(editor, "cbSpecial03")->currentText(), QString("PAN"));
    tabs->setCurrentIndex(5);
    // The menu was not opened again for channel 6, so Move still has the enabled state from the
    // last opening. It clears channel 3 and takes the name and the role along.
    move->trigger();
    QCOMPARE(child<QLineEdit>(editor, "eCsatNev03")->text(), QString());
    QCOMPARE(child<QComboBox>(editor, "cbSpecial06")->currentText(), QString("PAN"));
    QCOMPARE(tabs->tabText(5), QString(" 6 - A"));
}

// Ending the list with 255 (or 300) in row 2 and pressing Tab: the range is taken, the
// focus goes to row 1's name, selected and in view, and no cell editor is left behind;
// what is typed next goes there for all to see.
void ProjectorEditorTest::presetListEndMovesToTheFirstNameWithoutLosingTheRow_data() {
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("typed");
    for (const QString& m : kModels) {
        QTest::newRow(qPrintable(m + " 255")) << m << "255";
        QTest::newRow(qPrintable(m + " 300")) << m << "300";
    }
}

void ProjectorEditorTest::presetListEndMovesToTheFirstNameWithoutLosingTheRow() {
    QFETCH(QString, model);
    QFETCH(QString, typed);
    WorkingFolder folder;
    // Turns Qt's item view warnings about a cell editor it does not know into test failures.
    // Otherwise they would just be printed and the test could pass.
    QTest::failOnWarning(QRegularExpression("closeEditor|editor that does not belong"));
    auto editor = ctl::makeProjectorEditor(modelOf(model));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    auto* grid = child<QTableWidget>(*editor, "sgTipusok");
    // Opens a cell's line edit, replaces its content and leaves it with the given key, so the
    // value takes the same path as a user's input. Assigning the item's text would bypass the cell
    // editor and the focus handling tested here.
    const auto typeIntoCell = [grid](int row, int column, const QString& text, Qt::Key leave) {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        QVERIFY(cell);
        cell->selectAll();
        QTest::keyClicks(cell, text);
        QTest::keyClick(cell, leave);
    };
    // Ending row 1 at 40 creates row 2, which reaches to 255. The result is polled, so it may also
    // arrive through the event loop after the key press.
    typeIntoCell(0, 2, "40", Qt::Key_Tab);
    QTRY_COMPARE(grid->item(1, 2)->text(), QString("255"));
    typeIntoCell(0, 3, "OPEN", Qt::Key_Tab);
    typeIntoCell(1, 2, "120", Qt::Key_Tab);
    typeIntoCell(1, 3, "GOBO", Qt::Key_Tab);
    // Row 2 now ends at 120, so row 3 starts at 121. This third row is what has to disappear when
    // row 2 is ended at 255 again.
    QTRY_COMPARE(grid->item(2, 1)->text(), QString(" 121"));
    typeIntoCell(1, 2, typed, Qt::Key_Tab);

    QTRY_COMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 3);
    QVERIFY(grid->item(0, 3)->isSelected());
    QVERIFY(!grid->visualItemRect(grid->item(0, 3)).isEmpty());
    // A cell editor still open would be found as the index widget of its cell, so all cells in the
    // four columns are searched.
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < 4; ++c) QVERIFY(!grid->indexWidget(grid->model()->index(r, c)));
    // Holds for the typed 300 as well, which is limited to 255.
    QCOMPARE(grid->item(1, 2)->text(), QString("255"));
    QCOMPARE(grid->item(2, 2)->text(), QString());
    QCOMPARE(editor->profile().presets[0][1].rangeTo, 255);
    // presets[0][1] is row 2 of channel 1; its name has to survive the change of its range.
    QCOMPARE(QString::fromStdString(editor->profile().presets[0][1].name).trimmed(), QString("GOBO"));
    // Typing now replaces the selected first name, and only it.
    QTest::keyClick(grid, 'W'); // the first key opens the cell's editor
    // The key press before opened a line edit, which now has the focus. The remaining letters go
    // there, giving "WASH", and Return commits them.
    QTest::keyClicks(QApplication::focusWidget(), "ASH");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(QString::fromStdString(editor->profile().presets[0][0].name).trimmed(), QString("WASH"));
    QCOMPARE(QString::fromStdString(editor->profile().presets[0][1].name).trimmed(), QString("GOBO"));
}

// The editor alone takes the language of the settings file, and says why a file named
// on the command line was not opened.
void ProjectorEditorTest::startedAloneItTakesTheStoredLanguageAndReportsAFileItDoesNotRead_data() {
    QTest::addColumn<QString>("settings");
    // The content of the file named at the start; in no row is it a usable profile.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    // The title and the message are in German, which shows that the stored language was applied
    // before the file was opened.
    QTest::newRow("German, random bytes") << "[Setup]\nLanguage=Deutsch\n"
                                          << QByteArray("\x17\x99random bytes of no profile", 28) << "Projektor"
                                          << "kein Projektorprofil";
    QTest::newRow("Hungarian, empty file") << "[Setup]\nLanguage=Magyar\n" << QByteArray() << "Egység"
                                           << "nem olyan projektorprofil";
    // A settings file without a Language key leads to English here, with no question about the
    // language.
    QTest::newRow("the editors' own settings, no language")
        << "[Setup]\nPatch=/tmp\n" << QByteArray("x") << "Projector" << "is not a projector profile";
    // The empty settings text means no Controller.ini at all. The file is 400 zero bytes with the
    // one at offset 16 replaced, so its size stays 400.
    QTest::newRow("no settings, a show") << QString() << QByteArray(400, '\0').replace(16, 1, "\x0a") << "Projector"
                                         << "is not a projector profile";
}

void ProjectorEditorTest::startedAloneItTakesTheStoredLanguageAndReportsAFileItDoesNotRead() {
    QFETCH(QString, settings);
    QFETCH(QByteArray, file);
    QFETCH(QString, title);
    QFETCH(QString, message);
    WorkingFolder folder;
    if (!settings.isEmpty()) writeFile(folder.filePath("Controller.ini"), settings.toUtf8());
    writeFile(folder.filePath("given.bin"), file);
    QString shown;
    ModalDriver driver;
    // Queued before the start, because the error box appears while the editor is starting or
    // shortly after; the QTRY check below waits for it.
    driver.then([&shown](QDialog* d) {
        QCOMPARE(d->objectName(), "dlgError");
        shown = d->findChild<QLabel*>("qt_msgbox_label")->text();
        d->accept();
    });
    // The editor is returned and stays open even though the file was refused.
    auto editor = ctl::startProjectorEditor(ctl::ProfileModel::Channels16, folder.filePath("given.bin"));
    QTRY_VERIFY(driver.done());
    // The language is shared by the whole process, so it is set back before the checks: a failing
    // check returns at once and would leave it changed for later tests. The window keeps the
    // captions it was built with, so its title can still be compared.
    ctl::setCurrentLanguage(ctl::Language::English);
    QVERIFY(editor->isVisible());
    QCOMPARE(child<QGroupBox>(*editor, "lEgyseg")->title(), title);
    QVERIFY2(shown.contains(message) && shown.contains(folder.filePath("given.bin")), qPrintable(shown));
    QVERIFY(driver.unexpected().isEmpty());
}

// A fixture definition import exists only in the editor: Exit asks before it is lost.
void ProjectorEditorTest::exitAsksAfterAFixtureImport() {
    WorkingFolder folder;
    ctl::ProjectorEditorWindow editor(ctl::ProfileModel::Channels20);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    FileAnswers files;
    files.attach(editor);
    // Two answers for two questions: the definition to import, then the file name for the export
    // that the Export button starts.
    files.paths << QStringLiteral(CONTROLLER_TEST_DATA_DIR "/dimmer-1ch.qxf") << folder.filePath("dimmer.bin");
    ModalDriver driver;
    // No step is queued for this import. The final comparison of seen() also proves that this
    // definition brings up neither a mode question nor a notes box.
    QVERIFY(editor.importFixture());
    QVERIFY(editor.isModified());
    driver.then(clickButton("btnCancel"));
    editor.close();
    QVERIFY(editor.isVisible());
    driver.then(clickButton("btnExport"));
    editor.close();
    QTRY_VERIFY(!editor.isVisible());
    QVERIFY(QFileInfo(folder.filePath("dimmer.bin")).size() > 0);
    QVERIFY(driver.done());
    // One question for each close(): the first answered with Cancel, the second with Export.
    QCOMPARE(driver.seen(), QStringList({"dlgUnexportedChanges", "dlgUnexportedChanges"}));
}

// B.OUT sends the focus to the blackout's open value (the 32-channel editor: its closed
// value), its boxes are usable only while a channel holds B.OUT, and a name shows maroon
// while a slider drives its channel, the model's own colour otherwise, bold when current.
void ProjectorEditorTest::blackoutFocusAndNameColoursFollowTheModel_data() {
    QTest::addColumn<QString>("model");
    // The box that has to receive the focus when a channel is given B.OUT.
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("colour");
    QTest::newRow("16ch") << "16ch" << "seBoNyitva" << "navy";
    QTest::newRow("20ch") << "20ch" << "seBoNyitva" << "teal";
    QTest::newRow("32ch") << "32ch" << "seBoZarva" << "navy";
}

void ProjectorEditorTest::blackoutFocusAndNameColoursFollowTheModel() {
    QFETCH(QString, model);
    QFETCH(QString, focused);
    QFETCH(QString, colour);
    WorkingFolder folder;
    auto editor = ctl::makeProjectorEditor(modelOf(model));
    QWidget& w = *editor;
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    auto* count = child<QSpinBox>(w, "seCsatSzam");
    count->setValue(3);
    emit count->editingFinished();
    auto* open = child<QSpinBox>(w, "seBoNyitva");
    auto* closed = child<QSpinBox>(w, "seBoZarva");
    // No channel holds B.OUT yet, so both blackout values are disabled.
    QVERIFY(!open->isEnabled() && !closed->isEnabled());
    choose(child<QComboBox>(w, "cbSpecial02"), "B.OUT");
    QVERIFY(open->isEnabled() && closed->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child<QSpinBox>(w, focused));
    // Taking the role away again must disable both boxes, not just leave them without focus.
    choose(child<QComboBox>(w, "cbSpecial02"), "-");
    QVERIFY(!open->isEnabled() && !closed->isEnabled());

    // Slider 1 now drives channel 2. The entry is "2-" because the channel has no name.
    choose(child<QComboBox>(w, "cbPoti01"), "2-");
    const QString driven = child<QLineEdit>(w, "eCsatNev02")->styleSheet();
    // Channel 1 belongs to the current tab and no slider drives it, so it has to be bold and in
    // the model's own colour. Channel 2 is the opposite case, maroon and normal weight.
    const QString current = child<QLineEdit>(w, "eCsatNev01")->styleSheet();
    QVERIFY2(driven.contains("color: maroon") && driven.contains("font-weight: normal"), qPrintable(driven));
    QVERIFY2(current.contains("color: " + colour) && current.contains("font-weight: bold"), qPrintable(current));
}

void ProjectorEditorTest::everyEditorFitsASmallScreen_data() {
    QTest::addColumn<QString>("model");
    // A Language value as a number. The values start at 1, so the loop below runs up to and
    // including kLanguageCount.
    QTest::addColumn<int>("language");
    for (const QString& m : kModels)
        for (int l = 1; l <= ctl::kLanguageCount; ++l) QTest::newRow(qPrintable(m + "-" + QString::number(l))) << m << l;
}

// A window of at most 1366 x 768 with room for a title bar and a task bar, and no text
// cut off in any language.
void ProjectorEditorTest::everyEditorFitsASmallScreen() {
    QFETCH(QString, model);
    QFETCH(int, language);
    WorkingFolder folder;
    // Set before the editor is created, so that it is built with the captions of this language.
    ctl::setCurrentLanguage(static_cast<ctl::Language>(language));
    auto editor = ctl::makeProjectorEditor(modelOf(model));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    // A filled profile: channel names in the lists, the strobe on channel 5.
    ModalDriver driver;
    // One dialog is expected, the notes. The mode is passed to importFixtureFrom, so it is not
    // asked for.
    driver.then([](QDialog* notes) { notes->accept(); });
    QVERIFY(editor->importFixtureFrom(QStringLiteral(CONTROLLER_TEST_DATA_DIR "/moving-head.qxf"), "Extended"));
    QVERIFY(driver.done());
    // Lets pending layout and paint events run, so that sizes and texts are measured in their
    // final state.
    QCoreApplication::processEvents();
    saveScreenshotIfAsked(*editor, "projector-" + model + "-" + QString::number(language) + ".png");
    // The results are collected before the language is set back and before anything is checked,
    // because a failing check leaves the function at once and would skip the reset.
    const QString tooLarge = tooLargeForSmallScreen(*editor);
    const QStringList cut = cutTexts(*editor) + missingCaptions(*editor);
    ctl::setCurrentLanguage(ctl::Language::English);
    QVERIFY2(tooLarge.isEmpty(), qPrintable(tooLarge));
    // Lists the texts found by both helpers in one message, so one run shows all of them for this
    // model and language.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
}

QTEST_MAIN(ProjectorEditorTest)
#include "test_projector_editor.moc"
