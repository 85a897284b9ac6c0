// The message table now lives in core/common, below the file reader and writer, whose
// messages it holds too. Its users here also get the main table's Tx.
#pragma once

#include "core/app/Texts.h"
#include "core/common/MessageTexts.h"
