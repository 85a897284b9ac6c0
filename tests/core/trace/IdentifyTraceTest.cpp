// What a trace of contact, identification and disconnect holds: the phases in order,
// and in each phase exactly the bytes and ninth bits the link sends, typed from the
// protocol's tables (poll bytes, command bytes, guard bytes with their seeds).
#include <gtest/gtest.h>

#include <map>

#include "TracedSession.h"

namespace ctl::test {
namespace {

using Bytes = std::vector<std::pair<std::uint8_t, Parity>>;
constexpr Parity M = Parity::Mark;
constexpr Parity S = Parity::Space;

Bytes repeated(std::uint8_t command, int count) {
    Bytes bytes{{command, M}};
    for (int i = 1; i < count; ++i) bytes.push_back({command, S});
    return bytes;
}

// A guarded command: the command (mark), its 16 guard bytes (space), the last byte (space).
Bytes guarded(std::uint8_t command, std::vector<std::uint8_t> guards, std::uint8_t last) {
    Bytes bytes{{command, M}};
    for (std::uint8_t g : guards) bytes.push_back({g, S});
    bytes.push_back({last, S});
    return bytes;
}

// Guard table 5A A5 3C C3 69 96 0F F0 1E E1 2D D2 4B B4 78 87, plus the seed.
const std::vector<std::uint8_t> kDisconnectGuards = {0xD1, 0x1C, 0xB3, 0x3A, 0xE0, 0x0D, 0x86, 0x67,
                                                     0x95, 0x58, 0xA4, 0x49, 0xC2, 0x2B, 0xEF, 0xFE}; // seed 77
const std::vector<std::uint8_t> kBaudSwitchGuards = {0x9E, 0xE9, 0x80, 0x07, 0xAD, 0xDA, 0x53, 0x34,
                                                     0x62, 0x25, 0x71, 0x16, 0x8F, 0xF8, 0xBC, 0xCB}; // seed 44

struct PhaseBytes {
    std::string name;
    Bytes sent;
    std::vector<std::uint8_t> received;
    std::vector<std::uint8_t> answeredPoll; // per received byte: the byte sent last before it
    std::optional<std::size_t> receivedBeforeMark; // answers before the switch to mark parity
    std::optional<std::size_t> sentBeforeMark;     // polls before it
};

std::vector<PhaseBytes> phasesOf(const TracedSession& session) {
    std::vector<PhaseBytes> phases;
    for (const TraceEvent& e : session.events()) {
        if (e.kind == TraceKind::Phase) phases.push_back({session.text(e.texts[0]), {}, {}, {}, {}, {}});
        if (phases.empty()) continue;
        PhaseBytes& phase = phases.back();
        if (e.kind == TraceKind::Parity && e.parity == M && !phase.receivedBeforeMark) {
            phase.receivedBeforeMark = phase.received.size();
            phase.sentBeforeMark = phase.sent.size();
        }
        if (e.kind == TraceKind::Tx) phase.sent.push_back({e.byte, e.parity});
        if (e.kind == TraceKind::Rx) {
            phase.received.push_back(e.byte);
            phase.answeredPoll.push_back(phase.sent.empty() ? 0 : phase.sent.back().first);
        }
    }
    return phases;
}

TEST(IdentifyTrace, HoldsExactlyTheContactIdentityAndDisconnectBytes) {
    struct Case {
        std::string model;
        std::vector<std::string> phases;
        std::map<std::string, Bytes> sent; // per phase, where it is fixed
    };
    const std::vector<Case> cases = {
        {"digi32u", {"contact", "identity", "boot information", "disconnect"},
         {{"identity", repeated(0x02, 128)}, {"boot information", repeated(0x04, 7)},
          {"disconnect", guarded(0x13, kDisconnectGuards, 0x13)}}},
        // Basic layout: the baud switch to the configured 57600 (code 4) follows.
        {"kv8", {"contact", "identity", "boot information", "baud switch", "disconnect"},
         {{"identity", repeated(0x02, 128)}, {"boot information", repeated(0x04, 7)},
          {"baud switch", guarded(0x0B, kBaudSwitchGuards, 0x04)},
          {"disconnect", guarded(0x13, kDisconnectGuards, 0x13)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        TracedSession session(c.model);
        ASSERT_TRUE(session.identify());
        ASSERT_TRUE(session.disconnect());
        const auto phases = phasesOf(session);
        std::vector<std::string> names;
        for (const auto& p : phases) names.push_back(p.name);
        EXPECT_EQ(names, c.phases);
        for (const auto& p : phases) {
            if (const auto expected = c.sent.find(p.name); expected != c.sent.end()) {
                EXPECT_EQ(p.sent, expected->second) << p.name;
            }
        }
        // Contact: P1 (55) at the start, then every tick P1, P2, P3 (55 3C C3) in turn;
        // each answer the character of "VCT" of its poll. P1 twice makes "VVC" a wrong
        // group and drops the "T"; the third whole "VCT" after them switches to mark
        // parity, which the polls after it carry.
        const PhaseBytes& contact = phases.front();
        ASSERT_GE(contact.received.size(), 13u);
        EXPECT_EQ(contact.receivedBeforeMark, 13u);
        const std::map<std::uint8_t, std::uint8_t> answerTo = {{0x55, 'V'}, {0x3C, 'C'}, {0xC3, 'T'}};
        const std::uint8_t polls[] = {0x55, 0x3C, 0xC3};
        ASSERT_TRUE(contact.sentBeforeMark);
        for (std::size_t i = 0; i < contact.sent.size(); ++i) {
            const Parity parity = i < *contact.sentBeforeMark ? S : M;
            EXPECT_EQ(contact.sent[i], std::make_pair(polls[i == 0 ? 0 : (i - 1) % 3], parity)) << i;
        }
        for (std::size_t i = 0; i < contact.received.size(); ++i) {
            EXPECT_EQ(contact.received[i], answerTo.at(contact.answeredPoll[i])) << i;
        }
        // Every identity byte came back as the controller's block holds it.
        const auto& block = session.simulator->identityBlock();
        EXPECT_EQ(phases[1].received, std::vector<std::uint8_t>(block.begin(), block.end()));
    }
}

TEST(IdentifyTrace, EveryHandshakeIsRtsCtsByteAnswerRtsCts) {
    TracedSession session("digi32u");
    ASSERT_TRUE(session.identify());
    std::string identity; // the kinds of the identity phase, one letter each
    bool inIdentity = false;
    for (const TraceEvent& e : session.events()) {
        if (e.kind == TraceKind::Phase) inIdentity = session.text(e.texts[0]) == "identity";
        if (!inIdentity) continue;
        switch (e.kind) {
        case TraceKind::Rts: identity += e.level ? 'R' : 'r'; break;
        case TraceKind::Cts: identity += e.level ? 'C' : 'c'; break;
        case TraceKind::Tx: identity += 't'; break;
        case TraceKind::Rx: identity += 'x'; break;
        case TraceKind::Parity: identity += 'p'; break;
        default: break;
        }
    }
    // The contact left mark parity set for the command; the second cycle goes to space.
    std::string expected = "RCtxrc" "RCptxrc";
    for (int i = 2; i < 128; ++i) expected += "RCtxrc";
    EXPECT_EQ(identity, expected);
}

TEST(IdentifyTrace, TimesAreVirtualAndTheHeaderHoldsTheLineAndIdentity) {
    TracedSession session("digi32u");
    const Micros openedAt = session.scheduler.now();
    ASSERT_TRUE(session.identify());
    const auto events = session.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, TraceKind::Open);
    EXPECT_EQ(events.front().t, 0);
    EXPECT_EQ(events.back().t, session.scheduler.now() - openedAt);
    const TraceHeader& header = session.trace->header();
    ASSERT_TRUE(header.lineAtZero);
    EXPECT_TRUE(header.lineAtZero->rts);
    EXPECT_EQ(header.lineAtZero->baud, 2400);
    EXPECT_NE(header.identityJson.find("\"device_type\":5"), std::string::npos) << header.identityJson;
    EXPECT_NE(header.identityJson.find("\"serial_number\":"), std::string::npos);
}

} // namespace
} // namespace ctl::test
