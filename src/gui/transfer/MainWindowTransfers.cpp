#include "gui/transfer/MainWindowTransfers.h"

#include <QDir>

#include "gui/app/MainWindow.h"
#include "gui/link/MainWindowLink.h"
#include "gui/transfer/CopyWizard.h"
#include "gui/transfer/SaveWizard.h"

namespace ctl {

MainWindowTransfers::MainWindowTransfers(MainWindow& window, MainWindowLink& link) : window_(&window) {
    // Created once, with the window, like every dialog of the program.
    saveWizard_ = new SaveWizard(link.connection(), &window);
    copyWizard_ = new CopyWizard(link.connection(), &window);
    saveWizard_->setLineLog(&link.lineLog());
    copyWizard_->setLineLog(&link.lineLog());
    // A failed copy or a demand for a new contact leaves only the way out.
    connect(copyWizard_, &CopyWizard::quitApplication, &window, &QWidget::close);
    MainLinkHooks hooks = window.linkHooks();
    hooks.copyFileToDevice = [this] { copyWizard_->openFor(QDir::currentPath()); };
    hooks.copyDeviceToFile = [this, &link] {
        saveWizard_->openFor(link.connection().identity(), QDir::currentPath());
    };
    window.setLinkHooks(std::move(hooks));
}

MainWindowTransfers::~MainWindowTransfers() {
    delete saveWizard_.data();
    delete copyWizard_.data();
    if (!window_) return;
    MainLinkHooks hooks = window_->linkHooks();
    hooks.copyDeviceToFile = nullptr;
    hooks.copyFileToDevice = nullptr;
    window_->setLinkHooks(std::move(hooks));
}

SaveWizard* MainWindowTransfers::saveWizard() const { return saveWizard_.data(); }
CopyWizard* MainWindowTransfers::copyWizard() const { return copyWizard_.data(); }

} // namespace ctl
