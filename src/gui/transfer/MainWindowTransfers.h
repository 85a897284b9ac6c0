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

    TfrmFajlOlvas* saveWizard() const { return frmFajlOlvas; }
    TfrmFajl* copyWizard() const { return frmFajl; }

private:
    QPointer<TfrmMain> window_;
    TfrmFajlOlvas* frmFajlOlvas;
    TfrmFajl* frmFajl;
};

} // namespace ctl
