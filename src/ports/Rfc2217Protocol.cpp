/*
 * Encodes Telnet messages by appending to the caller's buffer, so several can go out in one write,
 * and decodes a received stream byte by byte. The parser keeps its state, the pending verb and the
 * partial subnegotiation between calls, so each connection needs its own parser, fed in arrival
 * order.
 */
#include "ports/Rfc2217Protocol.h"

namespace ctl::rfc2217 {

void appendSubnegotiation(std::vector<std::uint8_t>& out, std::uint8_t command,
                          std::span<const std::uint8_t> value) {
    out.insert(out.end(), {kIac, kSb, kOptionComPort, command});
    // Only the value is escaped: a lone 255 in it would read as the start of the closing IAC SE.
    for (std::uint8_t b : value) appendData(out, b);
    out.insert(out.end(), {kIac, kSe});
}

void appendSubnegotiation(std::vector<std::uint8_t>& out, std::uint8_t command, std::uint8_t value) {
    appendSubnegotiation(out, command, std::span<const std::uint8_t>(&value, 1));
}

void appendBaudrate(std::vector<std::uint8_t>& out, std::uint8_t command, std::uint32_t rate) {
    // Most significant byte first: 2400 is 0x0960 and goes out as 0, 0, 9, 96.
    const std::uint8_t value[4] = {static_cast<std::uint8_t>(rate >> 24),
                                   static_cast<std::uint8_t>(rate >> 16),
                                   static_cast<std::uint8_t>(rate >> 8),
                                   static_cast<std::uint8_t>(rate)};
    appendSubnegotiation(out, command, value);
}

void appendData(std::vector<std::uint8_t>& out, std::uint8_t byte) {
    out.push_back(byte);
    if (byte == kIac) out.push_back(kIac);
}

void appendNegotiation(std::vector<std::uint8_t>& out, std::uint8_t verb, std::uint8_t option) {
    out.insert(out.end(), {kIac, verb, option});
}

void TelnetParser::feed(std::span<const std::uint8_t> bytes,
                        const std::function<void(const TelnetEvent&)>& onEvent) {
    // Reused for every data byte and negotiation of this call, so a callback must copy what it
    // wants to keep.
    TelnetEvent event;
    auto emit = [&](TelnetEvent::Kind kind, std::uint8_t byte, std::uint8_t option) {
        event.kind = kind;
        event.byte = byte;
        event.option = option;
        onEvent(event);
    };
    for (std::uint8_t b : bytes) {
        switch (state_) {
        case State::Data:
            if (b == kIac) {
                state_ = State::Iac;
            } else {
                emit(TelnetEvent::Kind::Data, b, 0);
            }
            break;
        case State::Iac:
            if (b == kIac) {
                emit(TelnetEvent::Kind::Data, kIac, 0);
                state_ = State::Data;
            } else if (b == kWill || b == kWont || b == kDo || b == kDont) {
                verb_ = b;
                state_ = State::Verb;
            } else if (b == kSb) {
                state_ = State::SbOption;
            } else {
                state_ = State::Data; // NOP, GA and the like carry nothing for us
            }
            break;
        case State::Verb:
            emit(TelnetEvent::Kind::Negotiation, verb_, b);
            state_ = State::Data;
            break;
        case State::SbOption:
            // A fresh event drops the payload of the previous subnegotiation.
            sub_ = TelnetEvent{TelnetEvent::Kind::Subnegotiation, 0, b, {}};
            state_ = State::SbData;
            break;
        case State::SbData:
            // Past the limit bytes are dropped but the state stays, so the end is still found and
            // the shortened payload delivered.
            if (b == kIac) state_ = State::SbIac;
            else if (sub_.payload.size() < kMaxSubnegotiation) sub_.payload.push_back(b);
            break;
        case State::SbIac:
            if (b == kIac) {
                if (sub_.payload.size() < kMaxSubnegotiation) sub_.payload.push_back(kIac);
                state_ = State::SbData;
            } else { // SE (or a malformed end): the subnegotiation is complete
                // The byte after IAC is consumed whatever it is, so it never shows up as data.
                onEvent(sub_);
                state_ = State::Data;
            }
            break;
        }
    }
}

} // namespace ctl::rfc2217
