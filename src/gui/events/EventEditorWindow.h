// The event editor window of the outdoor controller: a launcher for the eight editing
// dialogs and the owner of the show file commands (New, Open, Save). It holds no
// editing controls of its own; the show and its rules live in EventEditorSession.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "core/events/EventEditorSession.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;

namespace ctl {

class EventDialog;
class ShowCheckDialog;

class EventEditorWindow : public QDialog {
    Q_OBJECT
public:
    // What the window borrows from the main window.
    struct Services {
        std::function<void()> showAbout;
        std::function<void(const QString& line1, const QString& line2)> showMessage;
    };
    enum class FileChoice { Open, Save };
    // Asks for a file in `folder`; an empty result means the user cancelled.
    using FileChooser = std::function<QString(FileChoice choice, const QString& folder)>;

    EventEditorWindow(QWidget* parent, Services services);
    ~EventEditorWindow() override;

    // Shows the window modally with the main window's title for it.
    void openEditor(const QString& title);

    // Replaces the open and save dialogs (tests).
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    EventEditorSession& session() { return session_; }

    // The commands, as the menu runs them.
    void newCommand();
    void openCommand();
    void saveCommand();
    void editArea(EditorDialog dialog);

public slots:
    void reject() override;

private:
    void setCaptions();
    void setStatus(const QString& text);
    // Enables Save, the editing items and boxes once a show was created or opened.
    void showShowPresent();
    // True when nothing would be lost: no unsaved edits, or the user saved them, or
    // discarded them (the show goes back to the last New, Open or Save).
    bool mayDropShow();
    // Runs Save; false when the user cancelled the file choice or the save failed.
    bool saveShowFile();
    void showGauge(bool visible);
    QString chooseFile(FileChoice choice);

    Services services_;
    FileChooser chooser_;
    EventEditorSession session_;
    QString folder_;

    QMenu* fileMenu_;
    QAction* newItem_;
    QAction* openItem_;
    QAction* saveItem_;
    QMenu* editMenu_;
    std::array<QAction*, 8> editItems_{}; // mSzerkEgyseg .. mSzerkSpecProgram, in EditorDialog order
    QAction* checkItem_;
    QAction* aboutItem_;
    QAction* exitItem_;
    std::array<QLabel*, 8> boxes_{}; // Label8 (on Shape16), Label1 .. Label7, in EditorDialog order
    QStatusBar* statusBar_;
    QProgressBar* fileGauge_;
    std::array<EventDialog*, 8> dialogs_{};
    ShowCheckDialog* checkDialog_;
};

} // namespace ctl
