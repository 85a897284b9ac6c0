/*
 * Parses the address before building the port, so a malformed one yields an error and no object;
 * the port returned still needs open().
 */
#include "ports/Rfc2217PortFactory.h"

#include "core/common/MessageTexts.h"
#include "ports/Rfc2217Port.h"
#include "ports/TcpSocket.h"

namespace ctl {

Result<std::unique_ptr<Port>> createRfc2217Port(const std::string& name, const std::string& address,
                                                Scheduler& scheduler) {
    auto endpoint = tcp::parseEndpoint(address);
    // Joins the full port name with the parser's own reason.
    if (!endpoint) return makeError(Tx(msgPortAddress, {name, endpoint.error().message}));
    return std::unique_ptr<Port>(std::make_unique<Rfc2217Port>(name, *endpoint, scheduler));
}

} // namespace ctl
