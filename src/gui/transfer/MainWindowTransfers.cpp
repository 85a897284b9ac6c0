#include "gui/transfer/MainWindowTransfers.h"

#include <QDir>

#include "gui/app/MainWindow.h"
#include "gui/link/MainWindowLink.h"
#include "gui/transfer/Fajl.h"
#include "gui/transfer/FajlOlvas.h"

namespace ctl {

MainWindowTransfers::MainWindowTransfers(TfrmMain& window, MainWindowLink& link) : window_(&window) {
    // Created once, with the window, like every dialog of the program.
    frmFajlOlvas = new TfrmFajlOlvas(link.connection().link(), &window);
    frmFajl = new TfrmFajl(link.connection(), &window);
    // A failed copy or a demand for a new contact leaves only the way out.
    connect(frmFajl, &TfrmFajl::quitApplication, &window, &QWidget::close);
    MainLinkHooks hooks = window.linkHooks();
    hooks.copyFileToDevice = [this] { frmFajl->openFor(QDir::currentPath()); };
    hooks.copyDeviceToFile = [this, &link] {
        frmFajlOlvas->openFor(link.connection().identity(), QDir::currentPath());
    };
    window.setLinkHooks(std::move(hooks));
}

MainWindowTransfers::~MainWindowTransfers() {
    delete frmFajlOlvas.data();
    delete frmFajl.data();
    if (!window_) return;
    MainLinkHooks hooks = window_->linkHooks();
    hooks.copyDeviceToFile = nullptr;
    hooks.copyFileToDevice = nullptr;
    window_->setLinkHooks(std::move(hooks));
}

TfrmFajlOlvas* MainWindowTransfers::saveWizard() const { return frmFajlOlvas.data(); }
TfrmFajl* MainWindowTransfers::copyWizard() const { return frmFajl.data(); }

} // namespace ctl
