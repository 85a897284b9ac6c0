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
#include "gui/transfer/MainWindowTransfers.h"

namespace {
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

    ctl::TfrmMain frmMain;
    ctl::MainWindowLink link(frmMain, options->portName.toStdString());
    ctl::MainWindowTransfers transfers(frmMain, link);
    if (!options->screenshotFile.isEmpty()) {
        QObject::connect(&frmMain, &ctl::TfrmMain::startUpFinished, &frmMain, [&] {
            // Let the layout settle before the picture is taken.
            QTimer::singleShot(200, &frmMain, [&] {
                const bool saved = frmMain.grab().save(options->screenshotFile);
                if (!saved) std::fprintf(stderr, "Cannot save the picture to %s\n", qPrintable(options->screenshotFile));
                QCoreApplication::exit(saved ? 0 : 1);
            });
        });
    }
    frmMain.show();
    return app.exec();
}
