// The definition of each family, one source file each; reached through the registry
// of Family.h.
#pragma once

#include "core/families/Family.h"

namespace ctl {

const Family& digi32UFamily();
const Family& digi64UFamily();
const Family& qz1Family();
const Family& halcyra8Family();
const Family& dorvik12Family();
const Family& kvFamily();
const Family& unitLibraryFamily();

} // namespace ctl
