#include "gui/link/MainWindowLink.h"

#include "gui/app/MainWindow.h"
#include "gui/link/ContactDialog.h"
#include "gui/link/DisconnectDialog.h"
#include "gui/link/PortChoice.h"
#include "gui/app/Version.h"
#include "core/common/MessageTexts.h"
#include "core/files/Utf8Path.h"
#include "core/trace/TracingPort.h"

#include <QMessageBox>

#include <utility>

namespace ctl {

MainWindowLink::MainWindowLink(MainWindow& window, std::string portOverride)
    : window_(&window), portOverride_(std::move(portOverride)), link_(scheduler_), view_(window),
      connection_(link_, view_) {
    // Created once, with the window, like every dialog of the program.
    contactDialog_ = new ContactDialog(&window);
    disconnectDialog_ = new DisconnectDialog(&window);
    portName_ = portOverride_.empty() ? linePortName(window.settings().comPortName,
                                                     MainWindow::portNumberFor(window.settings().comPortName))
                                      : portOverride_;

    connection_.setIdentifiedHandler([this](const Result<void>& result) {
        emit identified(result.ok(), result.ok() ? QString() : QString::fromStdString(result.error().message));
    });

    // Keep the window's other commands (the copy wizards, the editors) as they are.
    MainLinkHooks hooks = window.linkHooks();
    hooks.isConnected = [this] { return link_.gConnected; };
    hooks.isPortOpen = [this] { return link_.LinkIsOpen(); };
    hooks.closePort = [this] { closePort(); };
    hooks.selectPort = [this](const std::string& name, int number) { selectPort(name, number); };
    hooks.portName = [this] { return portName_; };
    hooks.refreshConnectedTexts = [this] { view_.refreshConnectedTexts(connection_.identity()); };
    hooks.contact = [this] { contact(); };
    hooks.disconnect = [this] { askDisconnect(); };
    window.setLinkHooks(std::move(hooks));
}

MainWindowLink::~MainWindowLink() {
    if (!window_) return;
    MainLinkHooks hooks = window_->linkHooks();
    hooks.isConnected = nullptr;
    hooks.isPortOpen = nullptr;
    hooks.closePort = nullptr;
    hooks.selectPort = nullptr;
    hooks.portName = nullptr;
    hooks.refreshConnectedTexts = nullptr;
    hooks.contact = nullptr;
    hooks.disconnect = nullptr;
    window_->setLinkHooks(std::move(hooks));
}

// Start-up selects the configured port, unless --port named another line for this
// run; the port dialog's later choices are the user's and win over the option.
void MainWindowLink::selectPort(const std::string& configuredName, int portNumber) {
    const bool atStartUp = !std::exchange(portChosenOnce_, true);
    if (atStartUp && !portOverride_.empty()) {
        portName_ = portOverride_;
        return;
    }
    portName_ = linePortName(configuredName, portNumber);
}

// A fresh port for the name in use, made while the port is closed: the [Ports]
// section is read at the moment of use, and a simulated controller starts afresh.
// A contact starts a new line log session: the last one ends with its port.
void MainWindowLink::preparePort() {
    std::unique_ptr<Port> port = makeLinePort(portName_, scheduler_, window_->programFolder());
    link_.trace().attach(nullptr);
    link_.setPort(nullptr);
    port_.reset();
    auto started = lineLog_.start(scheduler_, window_->lineLogSettings(), "controller " + versionText(), portName_,
                                  utf8FromPath(window_->programFolder()));
    if (!started) {
        QMessageBox::warning(window_, QString::fromStdString(Tx(msgLineLogCaption)),
                             QString::fromStdString(started.error().message));
    }
    if (LineTrace* trace = lineLog_.trace()) {
        port = std::make_unique<TracingPort>(std::move(port), *trace);
        link_.trace().attach(trace);
    }
    link_.setPort(port.get());
    port_ = std::move(port);
}

void MainWindowLink::contact() {
    if (!window_ || link_.LinkIsOpen()) return;
    preparePort();
    link_.gBaudRate = window_->settings().baudRate;
    contactDialog_->establish(connection_);
}

void MainWindowLink::askDisconnect() {
    if (!connection_.canDisconnect()) return;
    disconnectDialog_->ask([this] {
        connection_.disconnect([this] { emit disconnected(); });
    });
}

// "Exit" and the close box: RTS off and the port closed, without a disconnect
// command. Whatever ran on the link is abandoned first, so nothing reports later.
void MainWindowLink::closePort() {
    link_.beginOperation({});
    link_.endOperation();
    link_.gConnected = false;
    link_.LinkDropRts();
    link_.LinkClose();
}

} // namespace ctl
