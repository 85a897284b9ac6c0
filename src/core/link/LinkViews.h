// What the connection operations show. The GUI's windows and the command-line tool
// implement these views; the operations decide what is shown and when, in the texts
// of the current language.
#pragma once

#include <string>

#include "core/app/Texts.h"

namespace ctl {

enum class LineColour { Blue, Red };

// The contact dialog: a caption, two text lines, one button, and the busy state
// (hourglass cursor and moving square) while the contact is sought.
struct ContactDialogState {
    enum class Button { Abort, Close };
    std::string caption;
    std::string line1;
    std::string line2;
    LineColour colour = LineColour::Blue;
    Button button = Button::Abort;
    bool busy = false;
    std::string detail; // on failure: the cause, for a technician
};

class ContactView {
public:
    virtual ~ContactView() = default;
    virtual void showContactState(const ContactDialogState& state) = 0;
    // The contact is made or aborted: the dialog closes.
    virtual void closeContactDialog() = 0;
};

// The main window as the connection operations change it.
enum class MainLook {
    NotConnected, // contact commands enabled, copy and disconnect disabled, page "Alap"
    Connected,    // contact disabled, disconnect enabled, copy unchanged, page "Kapcsolodva"
};

enum class IdentityField { DeviceType, ProductionDate, SerialNumber, SoftwareVersion, ReleaseDate };

class MainLinkView {
public:
    virtual ~MainLinkView() = default;
    // Enables, disables and the page of the look (status text and remark come apart).
    virtual void applyLook(MainLook look) = 0;
    // Status bar panel 2.
    virtual void setStatusText(const std::string& text) = 0;
    // The copy tool buttons and their menu items.
    virtual void setCopyCommandsEnabled(bool enabled) = 0;
    // A value label of the connected page.
    virtual void showIdentityField(IdentityField field, const std::string& text) = 0;
    // The remark box: one of the remark texts, in the current language. Passed as its
    // id so that a view can show it again when the language changes.
    virtual void showRemark(MainText remark) = 0;
    virtual void beep() = 0;
    // The connection failed or ended unconfirmed after contact (message dialog with two
    // red lines); `detail`, when not empty, says what happened, for a technician.
    virtual void reportLinkFailure(const std::string& line1, const std::string& line2,
                                   const std::string& detail) = 0;
};

// A main-window view that shows nothing (command-line tool, tests that do not look).
class SilentMainLinkView : public MainLinkView {
public:
    void applyLook(MainLook) override {}
    void setStatusText(const std::string&) override {}
    void setCopyCommandsEnabled(bool) override {}
    void showIdentityField(IdentityField, const std::string&) override {}
    void showRemark(MainText) override {}
    void beep() override {}
    void reportLinkFailure(const std::string&, const std::string&, const std::string&) override {}
};

// The not-connected look with its status text and remark.
void applyNotConnectedLook(MainLinkView& view);
// Status panel 2 text of the not-connected look: a blank and "Not connected".
std::string notConnectedStatusText();
// "Contact error!" / "Check the communication,and try again!" with the cause.
void reportConnectionFailure(MainLinkView& view, const std::string& detail);

} // namespace ctl
