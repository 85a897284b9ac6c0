/*
 * Checks the table of message texts and the functions that read and fill it. One test walks all
 * rows and compares each language with the English text; another pins chosen rows and the length
 * of the table. The rest cover the filling of placeholders and the choice of language. The current
 * language is shared by the whole process, so the test that changes it puts it back.
 */
#include "core/common/MessageTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace ctl {
namespace {

// These languages need a text in every row. French is left out because it may fall back to
// English, and has its own checks in the loop.
constexpr std::array kTranslated = {Language::Hungarian, Language::German, Language::Dutch};

// The placeholder numbers a string uses ("%1", "%2" -> {1, 2}).
std::multiset<char> placeholders(std::string_view text) {
    // A multiset keeps repeats but not order: "%2 before %1" matches "%1 before %2", while a
    // second "%1" makes a difference.
    std::multiset<char> found;
    // Writing i + 1 < size keeps an empty text from wrapping around, as size() - 1 would, and
    // leaves out a lone % at the end.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') found.insert(text[i + 1]);
    }
    return found;
}

TEST(MessageTexts, EveryMessageIsTranslatedWithTheSamePlaceholders) {
    for (int i = 0; i < kMessageTextCount; ++i) {
        const TextEntry& entry = textEntry(static_cast<MessageText>(i));
        const std::string_view english = entryText(entry, Language::English);
        ASSERT_FALSE(english.empty()) << "message " << i;
        // French shows the English string, unless the row has a French text of its own
        // (the line log's window texts all have).
        const std::string_view french = entryText(entry, Language::French);
        EXPECT_FALSE(french.empty()) << english;
        // From this enumerator on, a row needs a French text that differs from the English one,
        // and so does a message added behind it.
        if (i >= msgLineLogMenuItem) {
            EXPECT_NE(french, english) << "message " << i;
        }
        if (french != english) {
            EXPECT_EQ(placeholders(french), placeholders(english)) << english << " / " << french;
        }
        for (Language lang : kTranslated) {
            const std::string_view text = entryText(entry, lang);
            EXPECT_FALSE(text.empty()) << english;
            // A text of blanks alone is not empty, yet would show nothing.
            EXPECT_NE(text.find_first_not_of(' '), std::string_view::npos) << english;
            // A translation that drops or repeats a placeholder loses the file or port name.
            EXPECT_EQ(placeholders(text), placeholders(english)) << english << " / " << text;
        }
    }
}

// Rows sit at their enumerators: a missing or moved row shows here.
TEST(MessageTexts, RowsMatchTheirEnumerators) {
    const std::pair<MessageText, std::string_view> cases[] = {
        {msgUnknownPortName, "Unknown port name 'x': use COM1, COM2, a device path such as /dev/ttyUSB0, "
                             "rfc2217://host:port or sim:<model> (e.g. sim:digi32u)"},
        {msgThePort, "the port"},
        {msgDisconnectNotConfirmed, "The controller on x did not confirm the disconnect; the port was closed."},
        {msgFileAtOffset, "\"x\" at offset x: x"},
        {msgPartHeader, "the header"},
        {msgGoesOnWithShownSettings, "The program goes on with the settings shown in its window."},
        {msgLineLogFileFilter, "Line logs (*.jsonl)"},
    };
    // The three arguments are the same for each row, so an x stands wherever a placeholder was;
    // rows with fewer placeholders leave the spare ones unused.
    for (const auto& [id, english] : cases) EXPECT_EQ(Tx(id, Language::English, {"x", "x", "x"}), english) << id;
    // Enumerators count from 0, so the count is the last one plus 1. A message added at the end
    // has to take the place of msgLineWasAway here.
    EXPECT_EQ(kMessageTextCount, msgLineWasAway + 1);
}

TEST(MessageTexts, FillsPlaceholdersInOnePass) {
    const struct {
        std::string_view pattern;
        std::initializer_list<std::string_view> args;
        std::string_view filled;
    } cases[] = {
        {"Cannot open %1: %2", {"/dev/ttyUSB0", "busy"}, "Cannot open /dev/ttyUSB0: busy"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // An argument's own placeholder text (a file named "%2.bin") is not expanded again.
        {"\"%1\" at %2", {"%2.bin", "7"}, "\"%2.bin\" at 7"},
        {"missing %3", {"a"}, "missing %3"},
        {"100% and %0 and %", {"x"}, "100% and %0 and %"},
        {"", {"x"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(fillPlaceholders(c.pattern, c.args), c.filled) << c.pattern;
}

TEST(MessageTexts, FollowTheCurrentLanguage) {
    // The checks up to the restoring call are EXPECT, which does not leave the test on a failure,
    // so the old language comes back in either case.
    const Language saved = currentLanguage();
    setCurrentLanguage(Language::German);
    EXPECT_EQ(Tx(msgSerialPortBusy, {"/dev/ttyS0"}),
              "Die serielle Schnittstelle /dev/ttyS0 wird von einem anderen Programm benutzt");
    setCurrentLanguage(Language::French);
    EXPECT_EQ(Tx(msgSerialPortBusy, {"/dev/ttyS0"}), "The serial port /dev/ttyS0 is in use by another program");
    setCurrentLanguage(saved);
    EXPECT_EQ(Tx(msgLineLost, Language::Dutch, {"sim:5", "x"}), "De verbinding op sim:5 is verbroken: x.");
    // The count is one past the last row; such a number must give an empty text.
    EXPECT_EQ(Tx(static_cast<MessageText>(kMessageTextCount), Language::English), "");
}

} // namespace
} // namespace ctl
