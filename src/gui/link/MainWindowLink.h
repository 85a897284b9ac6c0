// The main window connected to the device link: one Qt scheduler, the port named by
// the settings (or by --port for this run), the serial link and the Connection, the
// contact dialog and the disconnect question, and the window's link hooks.
//
//   MainWindow frmMain;
//   MainWindowLink link(frmMain, "sim:5");   // empty: the settings' "ComPortNr"
//   frmMain.show();
//
// The port is made afresh when a contact starts, from the name in use at that moment,
// so a new choice in the port dialog never replaces a port that is still open.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <string>

#include "core/link/Connection.h"
#include "core/link/SerialLink.h"
#include "core/trace/SessionLineLog.h"
#include "gui/link/MainWindowLinkView.h"
#include "gui/link/QtScheduler.h"

namespace ctl {

class ContactDialog;
class DisconnectDialog;
class MainWindow;

class MainWindowLink final : public QObject {
    Q_OBJECT
public:
    // `portOverride` (from --port) replaces the configured port at start-up; another port
    // chosen later in the port dialog replaces it in turn ("OK" alone keeps it). The
    // override is never written.
    explicit MainWindowLink(MainWindow& window, std::string portOverride = {});
    ~MainWindowLink() override;

    // The name of the line in use: "COM1", "/dev/ttyUSB0", "sim:5", ...
    const std::string& portName() const { return portName_; }
    bool portOpen() const { return link_.LinkIsOpen(); }
    // The port of the last contact attempt (none before the first).
    Port* port() const { return port_.get(); }
    Connection& connection() { return connection_; }
    // The line log of the current contact (Setup / "Line log").
    const SessionLineLog& lineLog() const { return lineLog_; }

signals:
    // The end of each identification: identified, or the error that ended it.
    void identified(bool ok, const QString& error);
    // The disconnect has closed the port.
    void disconnected();

private:
    void selectPort(const std::string& configuredName, int portNumber);
    void contact();
    void askDisconnect();
    void closePort();
    void preparePort();

    QPointer<MainWindow> window_;
    std::string portOverride_;
    bool portChosenOnce_ = false;
    std::string portName_;

    // Declared in the order they depend on each other (destroyed in reverse).
    QtScheduler scheduler_;
    SessionLineLog lineLog_; // outlives the port that records into it
    std::unique_ptr<Port> port_;
    SerialLink link_;
    MainWindowLinkView view_;
    Connection connection_;
    ContactDialog* contactDialog_;
    DisconnectDialog* disconnectDialog_;
};

} // namespace ctl
