/*
 * Translates what the link reports into calls on the main window, converting its strings to Qt's.
 * Most calls pass straight through, but failures are queued for the event loop. The last remark is
 * kept as a text id, so that refreshConnectedTexts() can show it again after a language change.
 */
#include "gui/link/MainWindowLinkView.h"

#include <QApplication>
#include <QTimer>

#include "gui/app/MainWindow.h"

namespace ctl {
namespace {

QString toQt(const std::string& text) { return QString::fromStdString(text); }

// The link's status texts carry the panel's leading blank; the window adds its own.
QString withoutLeadingBlank(const std::string& text) {
    // Removes one blank at most: " ab" becomes "ab", while two leading blanks leave one. Empty
    // text passes unchanged.
    return toQt(!text.empty() && text.front() == ' ' ? text.substr(1) : text);
}

// Returns a reference into the caller's texts, so assigning to the result changes that field.
QString& fieldOf(IdentityTexts& texts, IdentityField field) {
    switch (field) {
    case IdentityField::DeviceType: return texts.deviceType;
    case IdentityField::ProductionDate: return texts.productionDate;
    case IdentityField::SerialNumber: return texts.serialNumber;
    case IdentityField::SoftwareVersion: return texts.softwareVersion;
    case IdentityField::ReleaseDate: break;
    }
    return texts.releaseDate;
}

} // namespace

MainWindowLinkView::MainWindowLinkView(MainWindow& window) : window_(window) {}

void MainWindowLinkView::applyLook(MainLook look) {
    // Recorded here without showRemark(), so a later refresh does not bring back the remark of an
    // ended contact.
    if (look == MainLook::NotConnected) remark_ = txtRemarkNoContact; // the window shows it itself
    window_.applyLook(look == MainLook::Connected ? WindowLook::Connected : WindowLook::NotConnected);
}

void MainWindowLinkView::setStatusText(const std::string& text) {
    window_.setConnectionState(withoutLeadingBlank(text));
}

// The identification decides the copy commands once it knows the device type: the
// window's identified look.
void MainWindowLinkView::setCopyCommandsEnabled(bool enabled) {
    // The identified look is applied even when the commands are to stay disabled; the flag goes
    // along with it.
    window_.applyLook(WindowLook::ConnectedIdentified, enabled);
}

void MainWindowLinkView::showIdentityField(IdentityField field, const std::string& text) {
    // The window takes the identity texts as a whole, so one field is changed in a copy and the
    // others go back as they were.
    IdentityTexts texts = window_.identity();
    fieldOf(texts, field) = toQt(text);
    window_.setIdentity(texts);
}

void MainWindowLinkView::showRemark(MainText remark) {
    remark_ = remark;
    window_.setRemark(toQt(Tx(remark)));
}

void MainWindowLinkView::beep() { QApplication::beep(); }

void MainWindowLinkView::reportLinkFailure(const std::string& line1, const std::string& line2,
                                           const std::string& detail) {
    MainWindow* window = &window_;
    // The lambda owns converted copies, since the references may be gone when it runs. With the
    // window as context, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, window, [window, first = toQt(line1), second = toQt(line2), cause = toQt(detail)] {
        window->showFailure(first, second, cause);
    });
}

void MainWindowLinkView::refreshConnectedTexts(const Identity& identity) {
    // Looks the same remark up again, now in the current language.
    showRemark(remark_);
    const Language language = currentLanguage();
    // A date that has not been read is skipped, leaving its field as it is.
    if (identity.productionDateRead())
        showIdentityField(IdentityField::ProductionDate, ProductionDateText(identity, language));
    if (identity.releaseDateRead())
        showIdentityField(IdentityField::ReleaseDate, ReleaseDateText(identity, language));
}

} // namespace ctl
