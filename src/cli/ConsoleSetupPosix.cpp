/*
 * Gives the session an empty State, so nothing is changed or restored.
 */
#include "cli/ConsoleSetup.h"

namespace ctl::cli {

struct ConsoleSession::State {};

ConsoleSession::ConsoleSession() = default;
ConsoleSession::~ConsoleSession() = default;

} // namespace ctl::cli
