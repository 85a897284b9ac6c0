/*
 * Fails every request with an error that names the port, ignoring the address and scheduler.
 */
#include "ports/Rfc2217PortFactory.h"

namespace ctl {

Result<std::unique_ptr<Port>> createRfc2217Port(const std::string& name, const std::string&, Scheduler&) {
    return makeError("Cannot open " + name + ": network serial servers (RFC 2217) are not yet supported "
                     "by the Windows build.");
}

} // namespace ctl
