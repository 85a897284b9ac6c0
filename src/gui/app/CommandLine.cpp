/*
 * Reads the command line in two steps that share one parser definition, so both know the same
 * options. handleInfoOptions acts only on the help and version options and ignores errors;
 * parseGuiCommandLine reports those and adds the checks the Qt parser does not make, for an empty
 * port, an unknown model and surplus files. Each failure there prints to stderr, sets exitCode to
 * 1 and returns nothing.
 */
#include "gui/app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "ports/LocalPortNames.h"

namespace ctl {

namespace {

// The parser with every option of the GUI.
struct GuiParser {
    QCommandLineParser parser;
    QCommandLineOption screenshot{"screenshot", "Save a picture of the main window to FILE and quit.", "FILE"};
    QCommandLineOption port{"port",
                            "Use the line NAME for this run instead of the port in Controller.ini "
                            "(nothing is written): " +
                                QString::fromUtf8(localPortNaming().localNamesHelp.data(),
                                                  static_cast<qsizetype>(localPortNaming().localNamesHelp.size())) +
                                ", rfc2217://host:port, or sim:<model> for the built-in simulator "
                                "(e.g. sim:digi32u or sim:5).",
                            "NAME"};
    QCommandLineOption projectorEditor{"projector-editor",
                                       "Open only the projector editor of MODEL: 16ch (digi 32U), 20ch (genius) "
                                       "or 32ch (digi 64U and 128U), importing FILE.bin when given.",
                                       "MODEL"};

    GuiParser() {
        parser.setApplicationDescription(
            "Configuration and transfer tool for the lighting controllers on a serial line.\n"
            "Settings are kept in Controller.ini in the working folder.");
        parser.addHelpOption();
        parser.addVersionOption();
        // Must come before addOption, which stores a copy of the option; a later change would not
        // reach the parser.
        screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(screenshot);
        parser.addOption(port);
        parser.addOption(projectorEditor);
        parser.addPositionalArgument("FILE.bin", "Profile file the projector editor imports (with --projector-editor).",
                                     "[FILE.bin]");
    }
};

} // namespace

void handleInfoOptions(int argc, char** argv) {
    // Local on purpose: Qt allows one application object at a time, so this one has to be gone
    // before the GUI creates its own.
    QCoreApplication app(argc, argv);
    GuiParser gui;
    (void)gui.parser.parse(app.arguments()); // errors are reported by the full parse
    // process() prints the help or version text and exits.
    for (const char* name : {"help", "help-all", "version"})
        if (gui.parser.isSet(name)) gui.parser.process(app);
}

std::optional<GuiOptions> parseGuiCommandLine(const QCoreApplication& app, int& exitCode) {
    GuiParser gui;
    // parse() instead of process(), so that an error comes back to the caller and does not end the
    // program here.
    if (!gui.parser.parse(app.arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(gui.parser.errorText()));
        exitCode = 1;
        return std::nullopt;
    }
    GuiOptions options;
    options.screenshotFile = gui.parser.value(gui.screenshot);
    options.portName = gui.parser.value(gui.port).trimmed();
    // isSet tells a missing --port, where an empty name is fine, from one given with an empty or
    // blank value, which is refused.
    if (gui.parser.isSet(gui.port) && options.portName.isEmpty()) {
        std::fprintf(stderr, "--port needs a port name, e.g. --port /dev/ttyUSB0 or --port sim:digi32u\n");
        exitCode = 1;
        return std::nullopt;
    }
    options.projectorEditor = gui.parser.value(gui.projectorEditor);
    const QStringList files = gui.parser.positionalArguments();
    // The match is exact, case included. Without the option the value is empty and this is false,
    // which the file count below relies on.
    const bool knownModel = QStringList{"16ch", "20ch", "32ch"}.contains(options.projectorEditor);
    if (gui.parser.isSet(gui.projectorEditor) && !knownModel) {
        std::fprintf(stderr, "--projector-editor needs a model: 16ch, 20ch or 32ch\n");
        exitCode = 1;
        return std::nullopt;
    }
    // One file may follow a known model and none is allowed otherwise, so "FILE.bin" alone ends in
    // the second message.
    if (files.size() > (knownModel ? 1 : 0)) {
        std::fprintf(stderr, knownModel ? "--projector-editor takes at most one profile file\n"
                                        : "A profile file is opened with --projector-editor MODEL FILE.bin\n");
        exitCode = 1;
        return std::nullopt;
    }
    // Gives an empty string when no file was named, so the list needs no test before.
    options.projectorFile = files.value(0);
    exitCode = 0;
    return options;
}

} // namespace ctl
