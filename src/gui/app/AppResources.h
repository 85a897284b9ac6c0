// Registers the compiled-in resources (tool-bar icons) of the GUI library. Resources
// of a static library are not registered by themselves; the main window calls this.
#pragma once

namespace ctl {
void initAppResources();
}
