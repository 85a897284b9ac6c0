// The main window's copy commands connected to their wizards: "Copy from device to
// file" opens the save wizard SaveWizard on the link of the connected controller,
// "Copy from file to device" the copy wizard CopyWizard.
// The window enables the command by its look (identified, with copy support).
//
//   MainWindow frmMain;
//   MainWindowLink link(frmMain, port);
//   MainWindowTransfers transfers(frmMain, link);
#pragma once

#include <QObject>
#include <QPointer>

namespace ctl {

class MainWindowLink;
class CopyWizard;
class SaveWizard;
class MainWindow;

class MainWindowTransfers final : public QObject {
    Q_OBJECT
public:
    MainWindowTransfers(MainWindow& window, MainWindowLink& link);
    ~MainWindowTransfers() override;

    SaveWizard* saveWizard() const;
    CopyWizard* copyWizard() const;

private:
    QPointer<MainWindow> window_;
    // Children of the window for their placement, but ended with this object: their
    // engines hold the link, which goes before the window does.
    QPointer<SaveWizard> saveWizard_;
    QPointer<CopyWizard> copyWizard_;
};

} // namespace ctl
