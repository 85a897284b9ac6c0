/*
 * Turns a missing or failed link into calls on the view, looking texts up at each call, except the
 * remark, which travels as its id.
 */
#include "core/link/LinkViews.h"

#include "core/app/Texts.h"

namespace ctl {

std::string notConnectedStatusText() { return " " + Tx(txtNotConnected); }

void applyNotConnectedLook(MainLinkView& view) {
    view.applyLook(MainLook::NotConnected);
    view.setStatusText(notConnectedStatusText());
    view.showRemark(txtRemarkNoContact);
}

void reportConnectionFailure(MainLinkView& view, const std::string& detail) {
    view.reportLinkFailure(Tx(txtContactError), Tx(txtCheckAndRetry), detail);
}

} // namespace ctl
