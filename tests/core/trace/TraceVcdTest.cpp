/*
 * Turns scripted sessions into value change dumps and checks them by reading the text back.
 * parse() sorts a dump into its wires, their values at time zero and the later changes, and
 * changesOf() narrows those to one wire, so the tests compare pairs of time and level instead of
 * raw text. Both tests replay the same session(), once whole and once through a window.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "TraceEvents.h"
#include "core/trace/TraceVcd.h"

namespace ctl::test {
namespace {

constexpr Parity M = Parity::Mark;

struct Dump {
    std::vector<std::string> wires;               // in declaration order
    std::vector<std::string> comments;
    std::map<std::string, bool> atZero;           // every wire's value at #0
    std::vector<std::tuple<Micros, std::string, bool>> changes; // after #0
    Micros last = 0;
};

Dump parse(const std::string& text) {
    Dump dump;
    std::map<std::string, std::string> names;
    std::istringstream in(text);
    std::string line;
    // Stays negative until the first "#" line, so a declaration line that happens to start with 0
    // or 1 is not taken for a value.
    Micros time = -1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "$var") {
            std::string type, width, code, name;
            words >> type >> width >> code >> name;
            EXPECT_EQ(type, "wire");
            EXPECT_EQ(width, "1");
            names[code] = name;
            dump.wires.push_back(name);
        } else if (first == "$comment") {
            dump.comments.push_back(line);
        } else if (!first.empty() && first[0] == '#') {
            time = std::stoll(first.substr(1));
            // Moves on with each time stamp, even one that no value change follows, so it shows
            // where the dump ends.
            dump.last = time;
        } else if (!first.empty() && (first[0] == '0' || first[0] == '1') && time >= 0) {
            // A scalar change is the level with the wire's code right behind it, such as "1!" for
            // code "!". at() throws on a code that no $var line declared, which fails the test.
            const std::string& name = names.at(first.substr(1));
            if (time == 0) {
                dump.atZero[name] = first[0] == '1';
            } else {
                dump.changes.emplace_back(time, name, first[0] == '1');
            }
        }
    }
    return dump;
}

std::vector<std::pair<Micros, bool>> changesOf(const Dump& dump, const std::string& wire) {
    std::vector<std::pair<Micros, bool>> out;
    for (const auto& [t, name, value] : dump.changes) {
        if (name == wire) out.emplace_back(t, value);
    }
    return out;
}

// Two equal bytes 1000 us apart at 9600 baud (a byte takes 1146 us), an answer, a
// second phase and the close.
void session(TraceScript& s) {
    // The second byte starts 146 us before the first would be over, so the two strobes would run
    // together if nothing cut the first one short.
    s.open(0).phase(0, "identity").tx(100, 0x41, M, 9600).tx(1100, 0x41, M, 9600).rx(2000, 0x42, 9600);
    s.phase(5000, "disconnect").close(6000);
}

TEST(TraceVcd, ScalarWiresWithEveryValueAtZeroAndStrobesThatSeparateEqualBytes) {
    TraceScript s;
    session(s);
    TraceHeader header;
    TraceVcdBuilder builder(header, s.texts, {});
    for (const TraceEvent& e : s.events) builder.add(e);
    const Dump dump = parse(builder.finish("test"));

    // 22 fixed wires plus one for each phase, of which this session has two.
    ASSERT_EQ(dump.wires.size(), 24u);
    EXPECT_EQ(builder.wireCount(), 24u);
    EXPECT_EQ(dump.wires[0], "rts");
    EXPECT_EQ(dump.wires[11], "tx_strobe");
    EXPECT_EQ(dump.wires[20], "rx_bit9");
    EXPECT_EQ(dump.wires[22], "phase_1");
    EXPECT_EQ(dump.atZero.size(), 24u); // every wire has its value at #0
    EXPECT_NE(std::find(dump.comments.begin(), dump.comments.end(), "$comment phase_2: disconnect $end"),
              dump.comments.end());
    // The first strobe would last until 1246 but drops at 1099, 1 us before the next byte, so that
    // the rise at 1100 is visible. The second lasts its full 1146 us, to 2246.
    EXPECT_EQ(changesOf(dump, "tx_strobe"),
              (std::vector<std::pair<Micros, bool>>{{100, true}, {1099, false}, {1100, true}, {2246, false}}));
    // 0x41 has bit 0 set, and the second 0x41 leaves the wire as it is: one change for two bytes.
    EXPECT_EQ(changesOf(dump, "tx_d0"), (std::vector<std::pair<Micros, bool>>{{100, true}})); // 0x41 twice
    EXPECT_EQ(changesOf(dump, "tx_bit9"), (std::vector<std::pair<Micros, bool>>{{100, true}}));
    EXPECT_EQ(changesOf(dump, "rx_d1"), (std::vector<std::pair<Micros, bool>>{{2000, true}}));
    EXPECT_EQ(changesOf(dump, "phase_1"), (std::vector<std::pair<Micros, bool>>{{5000, false}}));
    EXPECT_EQ(changesOf(dump, "phase_2"), (std::vector<std::pair<Micros, bool>>{{5000, true}, {6000, false}}));
    EXPECT_EQ(changesOf(dump, "rts"), (std::vector<std::pair<Micros, bool>>{{6000, false}}));
    EXPECT_TRUE(dump.atZero.at("rts"));
    EXPECT_TRUE(dump.atZero.at("phase_1"));
}

TEST(TraceVcd, AWindowStartsAtZeroWithTheStateItOpensIn) {
    TraceScript s;
    session(s);
    TraceHeader header;
    // Keeps 1500 to 3000 of the session and counts from the window's start, so the answer at 2000
    // appears at 500 and the dump ends at 1500.
    TraceVcdBuilder builder(header, s.texts, {1500, Micros{3000}});
    for (const TraceEvent& e : s.events) builder.add(e);
    const Dump dump = parse(builder.finish("test"));
    EXPECT_EQ(dump.last, 1500);
    EXPECT_EQ(builder.lastTime(), 1500);
    ASSERT_EQ(dump.wires.size(), 23u); // only the phase that runs in the window
    EXPECT_TRUE(dump.atZero.at("tx_d0"));   // the last byte before the window
    EXPECT_TRUE(dump.atZero.at("phase_1"));
    // The answer's strobe would fall at 3146, after the window closes at 3000, so only its rise is
    // there.
    EXPECT_EQ(changesOf(dump, "rx_strobe"), (std::vector<std::pair<Micros, bool>>{{500, true}})); // ends past the window
    // The byte sent at 1100 lasts until 2246, but as it began before the window it adds no strobe
    // change; only its data bits carry over.
    EXPECT_TRUE(changesOf(dump, "tx_strobe").empty());
}

} // namespace
} // namespace ctl::test
