// The main window as the connection operations see it: maps the link's looks, status
// texts, identity fields, remarks and failures onto MainWindow.
#pragma once

#include "core/link/Identity.h"
#include "core/link/LinkViews.h"

namespace ctl {

class MainWindow;

class MainWindowLinkView final : public MainLinkView {
public:
    explicit MainWindowLinkView(MainWindow& window);

    void applyLook(MainLook look) override;
    void setStatusText(const std::string& text) override;
    void setCopyCommandsEnabled(bool enabled) override;
    void showIdentityField(IdentityField field, const std::string& text) override;
    void showRemark(MainText remark) override;
    void beep() override;
    // Shown by the message dialog once the link's call has returned, so that no modal
    // loop runs inside a link handler.
    void reportLinkFailure(const std::string& line1, const std::string& line2,
                           const std::string& detail) override;

    // The caption refresh's connected step: the stored dates in the current language's
    // format and the remark in the current language; every other value stays as shown.
    void refreshConnectedTexts(const Identity& identity);

private:
    MainWindow& window_;
    MainText remark_ = txtRemarkNoContact; // the remark box's text, as last chosen
};

} // namespace ctl
