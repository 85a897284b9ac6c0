// The interface language now lives in core/common, below the file reader and writer,
// whose messages use it too.
#pragma once

#include "core/common/Language.h"
