// The GUI's command line: --help, --version, and the options the window uses.
#pragma once

#include <QString>
#include <optional>

class QCoreApplication;

namespace ctl {

struct GuiOptions {
    // Hidden: save a picture of the main window to this file once it has started up,
    // then quit. Used to check the layout and for the documentation.
    QString screenshotFile;
    // --port NAME: the line for this run (COM1, /dev/ttyUSB0, rfc2217://host:port,
    // sim:<model>) instead of the settings' "ComPortNr"; nothing is written. Empty: the
    // settings decide.
    QString portName;
    // --projector-editor 16ch|20ch|32ch [FILE.bin]: open only that projector editor,
    // with the profile file imported when one is given. Empty: the main window.
    QString projectorEditor;
    QString projectorFile;
};

// Handles --help and --version before any window system is needed: prints and ends
// the program (exit code 0) when either is given, otherwise returns. Other options
// are left for parseGuiCommandLine, after Qt has removed its own (-platform, ...).
void handleInfoOptions(int argc, char** argv);

// Parses the arguments of `app`. A bad option prints the error and returns nothing
// with exit code 1.
std::optional<GuiOptions> parseGuiCommandLine(const QCoreApplication& app, int& exitCode);

} // namespace ctl
