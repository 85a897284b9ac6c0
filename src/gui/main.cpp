// Program entry of the GUI: the application, the main window (which creates every
// dialog once), its connection to the device link, and the event loop.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "core/app/Texts.h"
#include "gui/app/CommandLine.h"
#include "gui/app/MainWindow.h"
#include "gui/app/Version.h"
#include "gui/link/MainWindowLink.h"
#include "gui/projector/ProjectorEditors.h"
#include "gui/transfer/MainWindowTransfers.h"

namespace {
// Saves a picture of `window` once it has settled, then ends the program.
void saveScreenshotAndQuit(QWidget& window, const QString& file) {
    // The window is the context object, so nothing is grabbed if it is destroyed within the 200
    // ms. The file name is copied, as the caller has returned by then. The exit code tells a
    // script the outcome: 0 when saved, 1 when not.
    QTimer::singleShot(200, &window, [&window, file] {
        const bool saved = window.grab().save(file);
        if (!saved) std::fprintf(stderr, "Cannot save the picture to %s\n", qPrintable(file));
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

// --projector-editor: only the editor, ending the program when it closes.
int runProjectorEditor(QApplication& app, const ctl::GuiOptions& options) {
    const auto model = ctl::profileModelFromId(options.projectorEditor.toStdString());
    auto editor = ctl::startProjectorEditor(*model, options.projectorFile);
    QObject::connect(editor.get(), &QDialog::finished, &app, &QCoreApplication::quit);
    if (!options.screenshotFile.isEmpty()) saveScreenshotAndQuit(*editor, options.screenshotFile);
    return app.exec();
}

// Both values are static properties of QCoreApplication, so this also works before an application
// object exists.
void setIdentity() {
    QCoreApplication::setApplicationName(QString::fromStdString(ctl::Tx(ctl::txtController, ctl::Language::English)));
    QCoreApplication::setApplicationVersion(QString::fromStdString(ctl::versionText()));
}
} // namespace

int main(int argc, char** argv) {
    setIdentity();
    ctl::handleInfoOptions(argc, argv);

    QApplication app(argc, argv);
    setIdentity();

    int exitCode = 0;
    const auto options = ctl::parseGuiCommandLine(app, exitCode);
    if (!options) return exitCode;

    if (!options->projectorEditor.isEmpty()) return runProjectorEditor(app, *options);

    ctl::MainWindow frmMain;
    ctl::MainWindowLink link(frmMain, options->portName.toStdString());
    ctl::MainWindowTransfers transfers(frmMain, link);
    ctl::MainLinkHooks hooks = frmMain.linkHooks();
    hooks.projectorEditor = [&frmMain](ctl::ProjectorEditor which) { ctl::openProjectorEditor(which, &frmMain); };
    frmMain.setLinkHooks(std::move(hooks));
    if (!options->screenshotFile.isEmpty()) {
        QObject::connect(&frmMain, &ctl::MainWindow::startUpFinished, &frmMain,
                         [&] { saveScreenshotAndQuit(frmMain, options->screenshotFile); });
    }
    frmMain.show();
    return app.exec();
}
