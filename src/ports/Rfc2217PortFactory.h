// The rfc2217://host:port branch of createPort().
#pragma once

#include <memory>
#include <string>

#include "core/common/Result.h"
#include "core/link/Port.h"
#include "core/link/Scheduler.h"

namespace ctl {

// `name` is the whole port name, `address` the host:port after the scheme.
Result<std::unique_ptr<Port>> createRfc2217Port(const std::string& name, const std::string& address,
                                                Scheduler& scheduler);

} // namespace ctl
