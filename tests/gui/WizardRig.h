// A connected simulated controller in virtual time with one of the copy wizards on its
// link, for the wizard tests; plus their screenshot and text helpers.
//
// With CONTROLLER_SCREENSHOTS=<folder> set, saveScreenshot() saves its pictures there
// (CONTROLLER_SCREENSHOTS_LANGUAGE=de: named for German pictures).
#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <string>

#include "core/app/Texts.h"
#include "core/link/Connection.h"
#include "core/link/VirtualScheduler.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

namespace testing_gui {

inline constexpr ctl::Micros kLimit = ctl::Micros{4} * 3600 * 1'000'000;

inline QString tx(ctl::MainText id) { return QString::fromStdString(ctl::Tx(id)); }

inline void saveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("CONTROLLER_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QTest::qWait(200);
    const QString language = qEnvironmentVariable("CONTROLLER_SCREENSHOTS_LANGUAGE", "en");
    QVERIFY(widget.grab().save(folder + "/" + QString(name).replace("-en.", "-" + language + ".")));
}

// `Wizard` (the copy or the save wizard) is built on the connection, which is contacted
// and identified before the test opens it.
template <typename Wizard>
struct WizardRig {
    ctl::VirtualScheduler scheduler;
    ctl::SimulatedPort port;
    ctl::SerialLink link;
    // The main window's side of the link; records what it would show in a message box.
    struct : ctl::SilentMainLinkView {
        QStringList failures;
        void reportLinkFailure(const std::string& line1, const std::string& line2, const std::string& detail) override {
            failures << QString::fromStdString(line1 + " / " + line2 + " / " + detail);
        }
    } mainView;
    struct : ctl::ContactView {
        void showContactState(const ctl::ContactDialogState&) override {}
        void closeContactDialog() override {}
    } contactView;
    ctl::Connection connection;
    Wizard wizard;
    QTemporaryDir folder;

    // The line "sim:<model>"; `options` (",memory=pattern") set up the simulator only.
    explicit WizardRig(const std::string& model, const std::string& options = "")
        : port("sim:" + model, scheduler, *ctl::sim::parseSimulatorName(model + options)), link(scheduler, &port),
          connection(link, mainView), wizard(connection) {
        std::optional<bool> identified;
        connection.setIdentifiedHandler([&](const ctl::Result<void>& r) { identified = r.ok(); });
        if (connection.startContact(contactView).ok()) {
            scheduler.runUntil([&] { return identified.has_value(); }, 60'000'000);
        }
        connection.setIdentifiedHandler({});
    }
    template <typename T>
    T* child(const char* name) { return wizard.template findChild<T*>(name); }
    QPushButton* next() { return child<QPushButton>("btnTovabb"); }
    QString hint() { return child<QPlainTextEdit>("mListaMagyarazat")->toPlainText(); }
};

} // namespace testing_gui
