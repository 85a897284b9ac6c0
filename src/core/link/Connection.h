// The connection to one controller as the main window drives it: the contact dialog,
// the identification that follows it, and the disconnect. The GUI and the
// command-line tool hold one Connection per link and give it their views.
//
//   connection.startContact(dialogView);  // dialog activation; "Abort" -> abortContact()
//   ... the dialog closes itself when the contact is made; the identification runs
//   ... and fills the main view; onIdentified reports its end
//   if (connection.canDisconnect()) connection.disconnect();  // "Yes" of the question
//
// A line that fails while connected (device unplugged, connection dropped) returns
// the main window to its not-connected look and reports "Contact error!".
#pragma once

#include <functional>
#include <memory>

#include "core/common/Result.h"
#include "core/link/Contact.h"
#include "core/link/Disconnect.h"
#include "core/link/Identification.h"
#include "core/link/LinkViews.h"
#include "core/link/SerialLink.h"

namespace ctl {

class Connection {
public:
    Connection(SerialLink& link, MainLinkView& mainView);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The contact command is offered only while the port is closed.
    bool canStartContact() const { return !link_.LinkIsOpen(); }
    // Contact dialog activation (does nothing while the port is open). Fails when the
    // port cannot be opened; the dialog shows why.
    Result<void> startContact(ContactView& dialog);
    void abortContact();
    bool contactRunning() const { return contact_.running(); }

    // Runs at the end of every identification: success, or the error that ended it.
    void setIdentifiedHandler(std::function<void(const Result<void>&)> handler);
    bool identifying() const { return identification_.running(); }
    const Identity& identity() const { return identification_.identity(); }
    // A firmware upgrade ended well: gSoftwareState := 90, so the disconnect is the full one.
    void markFirmwareUsable() { identification_.markFirmwareUsable(); }

    // The disconnect command is offered only while the port is open.
    bool canDisconnect() const { return disconnect_.available(); }
    // "Yes" of the disconnect question; `done` runs when the port is closed.
    void disconnect(std::function<void()> done = {});
    // Ends the contact with a controller that no longer answers (or closed the port
    // itself, restarting into its loader): RTS off and the port closed without the
    // disconnect command, and the main window back to its not-connected look.
    void closeContact();
    bool disconnecting() const { return disconnect_.running(); }

    // Contact again after a lost line, as the contact dialog makes it, on the line as it
    // is (the port opened again if it closed): polling for at most `limit`, then the
    // identification. `done` runs once with its end (the identified handler is not
    // told); an error when no controller answered in time or the port cannot be opened.
    void contactAgain(Millis limit, std::function<void(const Result<void>&)> done);
    // Stops a contactAgain() at once: polling ends, the port is closed, `done` is not run.
    void stopContactAgain();
    bool contactingAgain() const { return static_cast<bool>(againDone_); }
    // The last contactAgain() ended because no controller answered within its limit.
    bool contactAgainTimedOut() const { return againTimedOut_; }

    SerialLink& link() { return link_; }

private:
    class AgainView;
    void lineLost(const Error& error);
    void againTimedOut();
    void againEnded(const Result<void>& result);

    SerialLink& link_;
    MainLinkView& mainView_;
    Identification identification_;
    ContactOperation contact_;
    DisconnectOperation disconnect_;
    std::function<void(const Result<void>&)> onIdentified_;
    std::unique_ptr<AgainView> againView_;
    std::function<void(const Result<void>&)> againDone_;
    Millis againLimit_ = 0;
    bool againTimedOut_ = false;
    Timer againTimer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // tasks posted by this object check it
};

} // namespace ctl
