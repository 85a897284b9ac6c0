// Telnet with the COM-PORT-OPTION of RFC 2217: the byte codes, an encoder for
// subnegotiations and data (IAC doubling), and a stream parser. Shared by the RFC 2217
// client port and the simulator's RFC 2217 server.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace ctl::rfc2217 {

inline constexpr std::uint8_t kIac = 255, kWill = 251, kWont = 252, kDo = 253, kDont = 254;
inline constexpr std::uint8_t kSb = 250, kSe = 240;
inline constexpr std::uint8_t kOptionBinary = 0, kOptionSuppressGoAhead = 3;
inline constexpr std::uint8_t kOptionComPort = 44;

// COM-PORT-OPTION commands, client to server; the server answers with code + 100.
inline constexpr std::uint8_t kSetBaudrate = 1, kSetDatasize = 2, kSetParity = 3;
inline constexpr std::uint8_t kSetStopsize = 4, kSetControl = 5, kNotifyLinestate = 6;
inline constexpr std::uint8_t kNotifyModemstate = 7, kSetLinestateMask = 10;
inline constexpr std::uint8_t kSetModemstateMask = 11, kPurgeData = 12;
inline constexpr std::uint8_t kServerReply = 100;

inline constexpr std::uint8_t kParityNone = 1, kParityMark = 4, kParitySpace = 5;
inline constexpr std::uint8_t kControlNoFlowControl = 1, kControlDtrOn = 8, kControlDtrOff = 9;
inline constexpr std::uint8_t kControlRtsOn = 11, kControlRtsOff = 12;
inline constexpr std::uint8_t kModemCts = 0x10, kModemDeltaCts = 0x01;

// IAC SB COM-PORT-OPTION command value... IAC SE, with IAC bytes of the value doubled.
void appendSubnegotiation(std::vector<std::uint8_t>& out, std::uint8_t command,
                          std::span<const std::uint8_t> value);
void appendSubnegotiation(std::vector<std::uint8_t>& out, std::uint8_t command, std::uint8_t value);
void appendBaudrate(std::vector<std::uint8_t>& out, std::uint8_t command, std::uint32_t rate);
// A data byte; 0xFF goes out as IAC IAC.
void appendData(std::vector<std::uint8_t>& out, std::uint8_t byte);
void appendNegotiation(std::vector<std::uint8_t>& out, std::uint8_t verb, std::uint8_t option);

struct TelnetEvent {
    enum class Kind : std::uint8_t { Data, Negotiation, Subnegotiation };
    Kind kind = Kind::Data;
    std::uint8_t byte = 0;   // Data: the byte; Negotiation: the verb (WILL, WONT, DO, DONT)
    std::uint8_t option = 0; // Negotiation and Subnegotiation: the option
    std::vector<std::uint8_t> payload; // Subnegotiation: the bytes after the option
};

// Splits a Telnet byte stream into data bytes, negotiations and subnegotiations. The
// stream may arrive in pieces of any size. A subnegotiation keeps at most
// kMaxSubnegotiation bytes, so a peer that never ends one cannot fill the memory.
class TelnetParser {
public:
    static constexpr std::size_t kMaxSubnegotiation = 1024;
    void feed(std::span<const std::uint8_t> bytes, const std::function<void(const TelnetEvent&)>& onEvent);

private:
    enum class State : std::uint8_t { Data, Iac, Verb, SbOption, SbData, SbIac };
    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    TelnetEvent sub_;
};

} // namespace ctl::rfc2217
