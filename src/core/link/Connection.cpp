#include "core/link/Connection.h"

#include <utility>

namespace ctl {

Connection::Connection(SerialLink& link, MainLinkView& mainView)
    : link_(link), mainView_(mainView), identification_(link, mainView),
      contact_(link, mainView,
               [this] {
                   identification_.start([this](const Result<void>& result) {
                       if (onIdentified_) onIdentified_(result);
                   });
               }),
      disconnect_(link, mainView) {
    link_.setLineLostHandler([this](const Error& error) { lineLost(error); });
}

Connection::~Connection() { link_.setLineLostHandler(nullptr); }

Result<void> Connection::startContact(ContactView& dialog) {
    if (!canStartContact()) return {};
    return contact_.activate(dialog);
}

void Connection::abortContact() { contact_.abort(); }

void Connection::setIdentifiedHandler(std::function<void(const Result<void>&)> handler) {
    onIdentified_ = std::move(handler);
}

void Connection::disconnect(std::function<void()> done) {
    if (!canDisconnect()) return;
    disconnect_.confirm(identification_.identity(), std::move(done));
}

void Connection::closeContact() {
    link_.gConnected = false;
    link_.LinkDropRts();
    link_.LinkClose();
    applyNotConnectedLook(mainView_);
}

void Connection::lineLost(const Error& error) {
    if (!std::exchange(link_.gConnected, false)) return; // not connected: nothing to undo
    applyNotConnectedLook(mainView_);
    reportConnectionFailure(mainView_, error.message);
}

} // namespace ctl
