#include "gui/link/PortChoice.h"

#include "core/app/Settings.h"
#include "ports/PortFactory.h"

namespace ctl {
namespace {

// A line that cannot be made: every open fails with the reason.
class UnavailablePort final : public Port {
public:
    UnavailablePort(std::string name, Error reason) : name_(std::move(name)), reason_(std::move(reason)) {}
    std::string name() const override { return name_; }
    Result<void> open() override { return reason_; }
    void close() override {}
    bool isOpen() const override { return false; }
    // Speed and parity are stored and read back like a real port's, although no line exists; only
    // open() reports the trouble.
    Result<void> setBaud(int rate) override {
        baud_ = rate;
        return {};
    }
    int baud() const override { return baud_; }
    Result<void> setParity(Parity parity) override {
        parity_ = parity;
        return {};
    }
    Parity parity() const override { return parity_; }
    void setRts(bool) override {}
    bool rts() const override { return false; }
    bool cts() const override { return false; }
    void writeByte(std::uint8_t) override {}
    std::size_t bytesWaiting() const override { return 0; }
    std::optional<std::uint8_t> readByte() override { return std::nullopt; }
    void setListener(PortListener*) override {}

private:
    std::string name_;
    Error reason_;
    int baud_ = 2400;
    Parity parity_ = Parity::Space;
};

} // namespace

std::string linePortName(const std::string& configuredName, int portNumber) {
    // With number 1, "sim:5" stays "sim:5", while "COM7" gives "COM1": the digits in a COM name
    // are not read here.
    if (namesLineDirectly(configuredName)) return configuredName;
    return "COM" + std::to_string(portNumber);
}

std::unique_ptr<Port> makeLinePort(const std::string& name, Scheduler& scheduler,
                                   const std::filesystem::path& programFolder) {
    auto created = createPort(name, scheduler, portPathsFromSettings(programFolder));
    // The reason is kept in the port and comes out at each open().
    if (!created) return std::make_unique<UnavailablePort>(name, created.error());
    return std::move(*created);
}

} // namespace ctl
