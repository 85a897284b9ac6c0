// One event of a line trace, as the recorder keeps it in memory: a fixed-size record
// (no string of its own, so recording never allocates) whose texts are numbers in the
// trace's TraceTexts. The JSON Lines form of every kind is in TraceJson.h.
#pragma once

#include <array>
#include <cstdint>

#include "core/link/Port.h"
#include "core/link/Scheduler.h"

namespace ctl {

enum class TraceKind : std::uint8_t {
    Open,     // the port opened: the line state (rts, cts, baud, parity)
    Close,    // the port closed
    Rts,      // RTS changed: level
    Cts,      // CTS changed: level
    Tx,       // a byte this side sent: byte, bit9, the baud it went at
    Rx,       // a byte this side received: byte, bit9 (the parity it was received with)
    Parity,   // the parity setting changed: value
    Baud,     // the baud rate changed: value
    Phase,    // the operation entered a phase or step: texts[0] its name
    Timeout,  // texts[0] the reason
    Retry,    // texts[0] the reason
    Outcome,  // an operation ended: texts[0] operation, [1] result, [2] reason
    Error,    // the port failed or refused a call: texts[0] the reason
    Identity, // the controller's identity: texts[0] a JSON object
};

// A text of an event, by its number in TraceTexts; 0 is the empty text.
using TraceText = std::uint32_t;

struct TraceEvent {
    Micros t = 0;          // microseconds from the port's first open
    Micros requested = -1; // Parity and Baud on a port that confirms settings: when asked
                           // (t is then the confirmation); -1 otherwise
    std::int32_t value = 0; // Baud: the rate; Tx, Rx: the rate the byte went at; Open: baud;
                            // Outcome with hasExitCode: the program's exit code
    std::array<TraceText, 3> texts{};
    TraceKind kind = TraceKind::Phase;
    std::uint8_t byte = 0;
    std::uint8_t level = 0;              // Rts, Cts; Open: RTS
    std::uint8_t ctsAtOpen = 0;          // Open: CTS
    Parity parity = Parity::Space;       // Tx, Rx: the ninth bit; Parity, Open: the setting
    std::int8_t parityError = -1;        // Rx: 1 or 0 where the port reports it, else -1
    bool unsent = false;                 // Tx, Rts: held by the port and never sent
    bool hasExitCode = false;            // Outcome: the program's own end
};

// "rts", "tx", "phase", ... the "ev" field of the JSON form.
const char* traceKindName(TraceKind kind);

} // namespace ctl
