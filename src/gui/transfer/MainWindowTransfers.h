// The main window's copy commands connected to their wizards: "Copy from device to
// file" opens the save wizard TfrmFajlOlvas on the link of the connected controller,
// "Copy from file to device" the copy wizard TfrmFajl.
// The window enables the command by its look (identified, with copy support).
//
//   TfrmMain frmMain;
//   MainWindowLink link(frmMain, port);
//   MainWindowTransfers transfers(frmMain, link);
#pragma once

#include <QObject>
#include <QPointer>

namespace ctl {

class MainWindowLink;
class TfrmFajl;
class TfrmFajlOlvas;
class TfrmMain;

class MainWindowTransfers final : public QObject {
    Q_OBJECT
public:
    MainWindowTransfers(TfrmMain& window, MainWindowLink& link);
    ~MainWindowTransfers() override;

    TfrmFajlOlvas* saveWizard() const;
    TfrmFajl* copyWizard() const;

private:
    QPointer<TfrmMain> window_;
    // Children of the window for their placement, but ended with this object: their
    // engines hold the link, which goes before the window does.
    QPointer<TfrmFajlOlvas> frmFajlOlvas;
    QPointer<TfrmFajl> frmFajl;
};

} // namespace ctl
