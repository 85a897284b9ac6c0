#include "gui/app/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerAppQrc() { Q_INIT_RESOURCE(app); }

namespace ctl {
void initAppResources() {
    static const bool registered = (registerAppQrc(), true);
    (void)registered;
}
} // namespace ctl
