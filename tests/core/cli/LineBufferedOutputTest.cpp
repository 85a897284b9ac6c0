// Console output in whole lines: a line written in pieces reaches the console in one
// write, so that no UTF-8 letter is ever split between two writes.
#include "cli/LineBufferedOutput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ctl::cli {
namespace {

TEST(LineBufferedOutput, WholeLinesInOneWriteAndTheRestOnFlush) {
    std::vector<std::string> writes;
    LineBufferedOutput buffer([&](std::string_view text) { writes.emplace_back(text); });
    std::ostream out(&buffer);
    out << "controller-cli: " << "Cannot save \"új_műsor.bin\"" << ':' << " no room" << '\n';
    EXPECT_EQ(writes, (std::vector<std::string>{"controller-cli: Cannot save \"új_műsor.bin\": no room\n"}));
    out << "two\nlines\nand a bar [###" << std::flush;
    out << "\r[####" << std::flush;
    out << "" << std::flush; // nothing gathered: no empty write
    EXPECT_EQ(writes, (std::vector<std::string>{"controller-cli: Cannot save \"új_műsor.bin\": no room\n",
                                                "two\nlines\n", "and a bar [###", "\r[####"}));
}

} // namespace
} // namespace ctl::cli
