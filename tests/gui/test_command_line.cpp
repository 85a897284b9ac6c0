// The GUI's command line: --version and --help answer without a window system;
// an unknown option or an empty port name is an error.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// Starts the built GUI program as a child process and checks its exit code and output, with no
// window system for the child to find. Both tests take their rows from the matching _data slot and
// go through run(), which hands back a process to be read and then deleted by the caller.
// Information options must end with code 0 on standard output, bad ones with code 1 on standard
// error.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void infoOptionsNeedNoDisplay_data();
    void infoOptionsNeedNoDisplay();
    void badOptionFails_data();
    void badOptionFails();

private:
    // Runs the GUI program (built next to this test) without any display.
    static QProcess* run(const QStringList& args) {
        const QString program = QCoreApplication::applicationDirPath() + "/controller";
        // Stops the whole test run, since without the program no row could say anything.
        if (!QFileInfo::exists(program)) qFatal("build the controller target first: %s", qPrintable(program));
        auto* process = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // A platform set for the test run itself, such as offscreen, would otherwise be inherited
        // and hide a need for a display.
        env.remove("QT_QPA_PLATFORM");
        process->setProcessEnvironment(env);
        process->start(program, args);
        process->waitForFinished(20000);
        return process;
    }
};

void CommandLineTest::infoOptionsNeedNoDisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("wholeOutput"); // or just a part of it
    QTest::newRow("--version") << QStringList{"--version"} << "Controller v.7.5.\n" << true;
    QTest::newRow("-v") << QStringList{"-v"} << "Controller v.7.5.\n" << true;
    QTest::newRow("--help") << QStringList{"--help"} << "--version" << false;
}

void CommandLineTest::infoOptionsNeedNoDisplay() {
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QFETCH(bool, wholeOutput);
    std::unique_ptr<QProcess> p(run(args));
    // Comes first because the exit code means something only after a normal exit.
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    const QString out = QString::fromUtf8(p->readAllStandardOutput());
    if (wholeOutput) {
        QCOMPARE(out, expected);
    } else {
        QVERIFY2(out.contains(expected), qPrintable(out));
        QVERIFY2(!out.contains("screenshot"), "the picture option is not for users");
    }
}

void CommandLineTest::badOptionFails_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--no-such-option"} << "no-such-option";
    QTest::newRow("empty port name") << QStringList{"--port", " "} << "--port needs a port name";
}

void CommandLineTest::badOptionFails() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // run() has removed the platform variable, so the platform is given as an argument here.
    std::unique_ptr<QProcess> p(run(QStringList{"-platform", "offscreen"} + args));
    QCOMPARE(p->exitCode(), 1);
    const QString err = QString::fromUtf8(p->readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
