// Winsock's error codes as message text: the system's sentence in UTF-8, without the
// full stop and line break that would end our message in the middle.
#include <gtest/gtest.h>

#include <winsock2.h>

#include "ports/SocketSystem.h"

namespace ctl::tcp {
namespace {

TEST(SocketSystemWin32, ErrorTextIsOneClauseOrTheNumber) {
    for (int code : {WSAECONNRESET, WSAECONNREFUSED, WSAETIMEDOUT, WSAEADDRINUSE}) {
        const std::string text = socketErrorText(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        EXPECT_NE(text.back(), '.') << text;
    }
    EXPECT_EQ(socketErrorText(0x3FFFFFFF), "error 1073741823"); // no such code
}

TEST(SocketSystemWin32, OnlyDescriptorsAreOfferedToTheLoop) {
    // A SOCKET is no descriptor: the loop must never get it narrowed to an int.
    EXPECT_FALSE(loopDescriptor(static_cast<SocketHandle>(0x1'0000'0004ULL)).has_value());
}

} // namespace
} // namespace ctl::tcp
