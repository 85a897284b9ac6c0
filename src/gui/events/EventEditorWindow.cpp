/*
 * Connects menu actions and clickable boxes to the session that holds the show. Each editing area
 * has one index, shared by its action, its box and its dialog; editArea() runs the dialog on the
 * session's model and reports the outcome back. New, Open and closing the window first pass
 * mayDropShow(), which may save or discard edits or stop the command. New and Open then let
 * showShowPresent() enable the controls according to the session. Files are read and written in
 * the calling thread, between showing and hiding the gauge.
 */
#include "gui/events/EventEditorWindow.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QGridLayout>

#include "core/events/EventEditorTexts.h"
#include "gui/app/UiText.h"
#include "gui/events/CalendarDialog.h"
#include "gui/events/UnitDialog.h"
#include "gui/events/SceneDialog.h"
#include "gui/events/SequenceDialog.h"
#include "gui/events/ShowCheckDialog.h"
#include "gui/events/TimeProgramDialog.h"

namespace ctl {
namespace {

// The status text and the box captions keep their Hungarian wording in every language.
const QString kChooseStatus = QString::fromUtf8(" Válasszon a szerkeszthető elemek közül!");
const QString kOpeningStatus = QString::fromUtf8("Fájl megnyitása...");
constexpr const char* kFileFilter = "Projector (*.bin)";

// One editing area of the launcher. The box caption is used as it stands, while the menu caption
// is looked up through caption unless fixedCaption is set, which then wins.
struct EditItem {
    const char* actionName;
    const char* boxName;
    const char* boxCaption;
    MainText caption; // txtController: the fixed English caption below
    const char* fixedCaption;
};
// The row number is cast to EditorDialog and also indexes editItems_, boxes_ and dialogs_, so a
// row moved here without the others would open the wrong dialog.
const EditItem kEditItems[] = {
    {"mSzerkEgyseg", "Label8", "Egység", txtUnit, nullptr},
    {"mSzerkScene", "Label1", "Scene", txtController, "Scene"},
    {"mSzerkSequence", "Label2", "Sequence", txtController, "Sequence"},
    {"mSzerkIdoProg", "Label3", "Idő program", txtTimeProgram, nullptr},
    {"mSzerkNapiProgram", "Label4", "Napi program", txtDayProgram, nullptr},
    {"mSzerkHetiProgram", "Label5", "Heti program", txtWeekProgram, nullptr},
    {"mSzerkHaviProgram", "Label6", "Havi program", txtMonthProgram, nullptr},
    {"mSzerkSpecProgram", "Label7", "Speciál program", txtSpecialProgram, nullptr},
};

// Strips the menu shortcut mark for use in a title: "&Edit" becomes "Edit". Later ampersands stay,
// and a text without one comes back unchanged.
QString withoutFirstAmpersand(QString text) {
    const int at = text.indexOf('&');
    if (at >= 0) text.remove(at, 1);
    return text;
}

// A box of the launcher: a label that reports clicks.
class ClickableBox : public QLabel {
public:
    ClickableBox(QWidget* parent, const char* name, const QString& caption, std::function<void()> onClick)
        : QLabel(caption, parent), onClick_(std::move(onClick)) {
        setObjectName(name);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::Box);
        setMinimumSize(150, 56);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Qt delivers no mouse presses to a disabled widget, so disabling the box in showShowPresent()
    // is enough to block its click.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onClick_();
    }

private:
    std::function<void()> onClick_;
};

QAction* makeAction(QWidget* parent, const char* name) {
    auto* action = new QAction(parent);
    action->setObjectName(name);
    return action;
}

} // namespace

EventEditorWindow::EventEditorWindow(QWidget* parent, Services services)
    : QDialog(parent), services_(std::move(services)), folder_(QDir::currentPath()) {
    setObjectName("frmEsemenyTamOut1");
    setModal(true);

    auto* menu = new QMenuBar(this);
    menu->setObjectName("MainMenu1");
    fileMenu_ = menu->addMenu(QString());
    fileMenu_->setObjectName("mFajl");
    newItem_ = makeAction(this, "mFajlUj");
    openItem_ = makeAction(this, "mFajlMegnyit");
    saveItem_ = makeAction(this, "nFajlMentes");
    // Save starts disabled; showShowPresent() sets it from the session whenever the window opens
    // and after New or Open.
    saveItem_->setEnabled(false);
    fileMenu_->addActions({newItem_, openItem_, saveItem_});
    editMenu_ = menu->addMenu(QString());
    editMenu_->setObjectName("mSzerkesztes");
    for (std::size_t i = 0; i < editItems_.size(); ++i) {
        editItems_[i] = makeAction(this, kEditItems[i].actionName);
        editMenu_->addAction(editItems_[i]);
        // The index is turned into a value that the lambda copies, since the loop variable is gone
        // by the time the action fires.
        const auto dialog = static_cast<EditorDialog>(i);
        connect(editItems_[i], &QAction::triggered, this, [this, dialog] { editArea(dialog); });
    }
    editMenu_->addSeparator();
    checkItem_ = makeAction(this, "mSzerkEllenorzes");
    editMenu_->addAction(checkItem_);
    aboutItem_ = makeAction(this, "mNevjegy");
    exitItem_ = makeAction(this, "mKilepes");
    menu->addAction(aboutItem_);
    menu->addAction(exitItem_);

    auto* boxes = new QGridLayout;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const auto dialog = static_cast<EditorDialog>(i);
        boxes_[i] = new ClickableBox(this, kEditItems[i].boxName, QString::fromUtf8(kEditItems[i].boxCaption),
                                     [this, dialog] { editArea(dialog); });
        // The first box spans both columns of the top row; the others fill two columns below it.
        // Box 1 lands in row 1, column 0, box 2 in row 1, column 1, and box 7 in row 1 + 6 / 2 =
        // 4, column 0.
        if (i == 0) {
            boxes_[i]->setStyleSheet("background-color: yellow;");
            boxes->addWidget(boxes_[i], 0, 0, 1, 2);
        } else {
            boxes->addWidget(boxes_[i], 1 + static_cast<int>(i - 1) / 2, static_cast<int>(i - 1) % 2);
        }
    }
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("sbLablec");
    statusBar_->setSizeGripEnabled(false);
    fileGauge_ = new QProgressBar(this);
    fileGauge_->setObjectName("gFajlToltes");
    // The gauge's room stays while it is hidden, so the window keeps its height when a
    // save or an open shows it.
    QSizePolicy gaugePolicy = fileGauge_->sizePolicy();
    gaugePolicy.setRetainSizeWhenHidden(true);
    fileGauge_->setSizePolicy(gaugePolicy);
    fileGauge_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(boxes);
    layout->addWidget(fileGauge_);
    layout->addWidget(statusBar_);

    // The order must follow EditorDialog, because editArea() picks a dialog by that value. The
    // dialogs are created once, owned by this window as their parent, and reused for each showing.
    dialogs_ = {new UnitDialog(this),  new SceneDialog(this),   new SequenceDialog(this),
                new TimeProgramDialog(this),  new DayProgramDialog(this),   new WeekProgramDialog(this),
                new MonthProgramDialog(this), new SpecialProgramDialog(this)};
    checkDialog_ = new ShowCheckDialog(this);

    connect(newItem_, &QAction::triggered, this, &EventEditorWindow::newCommand);
    connect(openItem_, &QAction::triggered, this, &EventEditorWindow::openCommand);
    connect(saveItem_, &QAction::triggered, this, &EventEditorWindow::saveCommand);
    connect(checkItem_, &QAction::triggered, this, [this] { checkDialog_->showFindings(session_.model()); });
    connect(aboutItem_, &QAction::triggered, this, [this] {
        if (services_.showAbout) services_.showAbout();
    });
    // Exit goes through the overridden reject(), so it asks about unsaved edits like any other way
    // of closing.
    connect(exitItem_, &QAction::triggered, this, &EventEditorWindow::reject);
    setCaptions();
}

EventEditorWindow::~EventEditorWindow() = default;

// Refreshes everything that can differ between two showings, then blocks in exec() until the
// window closes. The session is told of the opening before showShowPresent() asks it whether there
// is a show.
void EventEditorWindow::openEditor(const QString& title) {
    setWindowTitle(title);
    // Wide enough for the (bold) title beside the title bar's icon and buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(title) + 120);
    setCaptions();
    setStatus(kChooseStatus);
    session_.windowOpened();
    showShowPresent();
    exec();
}

// Runs at construction, where the actions still have no text, and again at each opening, so the
// menu follows the current texts. The box captions are not touched.
void EventEditorWindow::setCaptions() {
    fileMenu_->setTitle(qtx(txtFile));
    newItem_->setText(qtx(txtNew));
    openItem_->setText(qtx(txtOpen));
    saveItem_->setText(qtx(txtSave));
    editMenu_->setTitle(qtx(txtEdit));
    for (std::size_t i = 0; i < editItems_.size(); ++i) {
        const EditItem& item = kEditItems[i];
        editItems_[i]->setText(item.fixedCaption ? QString(item.fixedCaption) : qtx(item.caption));
    }
    checkItem_->setText(QString::fromStdString(eventEditorText(EventEditorText::ShowCheck)));
    aboutItem_->setText(qtx(txtAbout));
    exitItem_->setText(qtx(txtExit));
}

void EventEditorWindow::setStatus(const QString& text) { statusBar_->showMessage(text); }

void EventEditorWindow::showShowPresent() {
    // Before the first New or Open of the run there is no show to edit: the image holds
    // no header, and edits would be dropped without a question.
    const bool present = session_.hasShow();
    // New and Open are left alone here: they are the way to get a show in the first place.
    saveItem_->setEnabled(present);
    for (QAction* item : editItems_) item->setEnabled(present);
    checkItem_->setEnabled(present);
    for (QLabel* box : boxes_) box->setEnabled(present);
}

// Shared by the menu items and the boxes. The title is built from the menu captions as shown, so
// "&Edit" and "Scene" give " Edit - Scene".
void EventEditorWindow::editArea(EditorDialog dialog) {
    const auto index = static_cast<std::size_t>(dialog);
    const QString title = " " + withoutFirstAmpersand(editMenu_->title()) + " - " +
                          withoutFirstAmpersand(editItems_[index]->text());
    // The dialog works directly on the session's model, so the session has to hear of a Cancel as
    // well as of an OK.
    const bool accepted = dialogs_[index]->edit(session_.model(), title);
    session_.dialogClosed(dialog, accepted);
}

QString EventEditorWindow::chooseFile(FileChoice choice) {
    // A chooser that was set replaces the whole dialog and is held to the same rule: an empty path
    // means cancelled.
    if (chooser_) return chooser_(choice, folder_);
    const bool open = choice == FileChoice::Open;
    QFileDialog dialog(this, qtx(open ? txtFileOpen : txtFileSave), folder_, kFileFilter);
    dialog.setObjectName(open ? "odFajlMegnyit" : "sdFajlMent");
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Opening needs a file that exists, while saving must also accept a new name.
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// The gauge does not follow the transfer: it jumps to full when shown and back to 0 when hidden.
void EventEditorWindow::showGauge(bool visible) {
    fileGauge_->setMaximum(static_cast<int>(kShowImageSize));
    fileGauge_->setValue(visible ? static_cast<int>(kShowImageSize) : 0);
    fileGauge_->setVisible(visible);
    // The file work that follows keeps the event loop from running, so a merely scheduled paint
    // would come too late to be seen.
    if (visible) fileGauge_->repaint();
}

void EventEditorWindow::newCommand() {
    if (!mayDropShow()) return;
    session_.createNew();
    showShowPresent();
}

void EventEditorWindow::openCommand() {
    // The question comes before the file choice. A discard chosen here has already taken effect if
    // the user then cancels the choice.
    if (!mayDropShow()) return;
    setStatus(kOpeningStatus);
    const QString path = chooseFile(FileChoice::Open);
    if (!path.isEmpty()) {
        // The next open or save dialog starts in this folder, even if reading the file fails
        // below. Saving does not change it.
        folder_ = QFileInfo(path).absolutePath();
        showGauge(true);
        const OpenOutcome outcome = session_.open(path.toStdString());
        showGauge(false);
        // This problem has its own text and must be tested first, since the general branch below
        // would otherwise report it with the session's message.
        if (outcome.problem == OpenProblem::NotForProduct) {
            services_.showMessage(qtx(txtFileNotForProduct) + ":", "Tamrode outdoor 1");
        } else if (!outcome.ok()) {
            services_.showMessage(QString::fromStdString(eventEditorText(EventEditorText::FileReadFailed)),
                                  QString::fromStdString(outcome.message));
        }
        // Runs after a failed open too, so the controls match whatever the session holds now.
        showShowPresent();
    }
    // Reached on cancel, failure and success alike, so the opening text does not stay in the
    // status bar.
    setStatus(kChooseStatus);
}

void EventEditorWindow::saveCommand() { saveShowFile(); }

// Returns true only once the file is written. mayDropShow() relies on this: with any other result
// the show must be kept.
bool EventEditorWindow::saveShowFile() {
    if (!session_.hasShow()) return false;
    const QString path = chooseFile(FileChoice::Save);
    if (path.isEmpty()) return false;
    showGauge(true);
    const auto saved = session_.save(path.toStdString());
    showGauge(false);
    if (!saved) {
        services_.showMessage(QString::fromStdString(eventEditorText(EventEditorText::FileSaveFailed)),
                              QString::fromStdString(saved.error().message));
        return false;
    }
    return true;
}

// Decides whether the caller may replace the show or close. Nothing is asked when the session has
// no unsaved changes.
bool EventEditorWindow::mayDropShow() {
    if (!session_.hasUnsavedChanges()) return true;
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         QString::fromStdString(eventEditorText(EventEditorText::UnsavedQuestion)), QMessageBox::NoButton,
                         this);
    question.setObjectName("frmMentesKerdes");
    auto* save = question.addButton(qtx(txtSave), QMessageBox::AcceptRole);
    save->setObjectName("btnMentes");
    auto* discard = question.addButton(QString::fromStdString(eventEditorText(EventEditorText::Discard)),
                                       QMessageBox::DestructiveRole);
    discard->setObjectName("btnElvetes");
    // As the only button with the reject role it also answers Esc and the closing of the question.
    auto* cancel = question.addButton(qtx(txtCancel), QMessageBox::RejectRole);
    cancel->setObjectName("btnMegsem");
    question.setDefaultButton(save);
    question.exec();
    // A cancelled or failed save gives false, so the command that asked is dropped and the edits
    // remain.
    if (question.clickedButton() == save) return saveShowFile();
    // Anything other than Save or Discard counts as Cancel.
    if (question.clickedButton() != discard) return false;
    session_.discardChanges();
    return true;
}

// QDialog sends Esc and the title bar's close button here as well, so the question cannot be
// bypassed by them; the window stays open when the answer is to keep the show.
void EventEditorWindow::reject() {
    if (mayDropShow()) QDialog::reject();
}

} // namespace ctl
