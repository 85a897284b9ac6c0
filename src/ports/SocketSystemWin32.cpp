#include "ports/SocketSystem.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <type_traits>

#include "ports/SocketAddressParts.h"

#ifndef WSA_FLAG_NO_HANDLE_INHERIT
#define WSA_FLAG_NO_HANDLE_INHERIT 0x80
#endif

namespace ctl::tcp {

static_assert(std::is_same_v<SocketHandle, SOCKET>, "SocketHandle must hold a whole SOCKET");
static_assert(kNoSocket == INVALID_SOCKET);

namespace {

// Winsock must be started before the first socket call of the process. Once, from
// whichever thread comes first; it stays up until the process ends, as threads may
// still be closing sockets while static objects are destroyed.
void startWinsock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started; // a failure shows in the first socket call's error
}

int clampedSize(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

const sockaddr* rawAddress(const SocketAddress& address) {
    return reinterpret_cast<const sockaddr*>(address.bytes.data());
}

std::string utf8(const wchar_t* text, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// For systems whose message table lacks Winsock's codes (Wine's does): the common ones.
const char* knownErrorText(int error) {
    switch (error) {
    case WSAEADDRINUSE: return "Address already in use";
    case WSAEADDRNOTAVAIL: return "Cannot assign requested address";
    case WSAEACCES: return "Permission denied";
    case WSAECONNABORTED: return "Software caused connection abort";
    case WSAECONNRESET: return "Connection reset by peer";
    case WSAETIMEDOUT: return "Connection timed out";
    case WSAEHOSTUNREACH: return "No route to host";
    case WSAENETUNREACH: return "Network is unreachable";
    case WSAEMFILE: return "Too many open sockets";
    default: return nullptr;
    }
}

} // namespace

Result<std::vector<SocketAddress>> resolveAddresses(const std::string& host, int port, bool passive) {
    startWinsock();
    // getaddrinfo gives a WSA error code.
    return address_parts::resolve(host, port, passive, socketErrorText);
}

SocketHandle openSocket(const SocketAddress& address, bool nonBlocking) {
    startWinsock();
    const SOCKET s = WSASocketW(address.family, address.type, address.protocol, nullptr, 0,
                                WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return kNoSocket;
    if (nonBlocking) setNonBlocking(s, true);
    return s;
}

int startConnect(SocketHandle socket, const SocketAddress& address) {
    if (::connect(socket, rawAddress(address), static_cast<int>(address.bytes.size())) == 0) return 0;
    return WSAGetLastError();
}

int pendingConnectError(SocketHandle socket) {
    int error = 0;
    int length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) {
        return WSAGetLastError();
    }
    return error;
}

int bindAndListen(SocketHandle socket, const SocketAddress& address) {
    // Windows lets a second program bind a port in use unless the first one asks for
    // it alone (SO_REUSEADDR would even invite it); a restarted server still gets its
    // port back while old connections linger.
    BOOL one = TRUE;
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);
    if (::bind(socket, rawAddress(address), static_cast<int>(address.bytes.size())) != 0 ||
        ::listen(socket, 4) != 0) {
        return WSAGetLastError();
    }
    return 0;
}

SocketHandle acceptConnection(SocketHandle listening, std::string& peer) {
    sockaddr_storage address{};
    int length = sizeof address;
    const SOCKET s = ::accept(listening, reinterpret_cast<sockaddr*>(&address), &length);
    if (s == INVALID_SOCKET) return kNoSocket;
    // Accepted sockets may inherit the listening socket's flags, but not reliably the
    // handle's: keep it out of child processes.
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    peer = address_parts::hostText(address);
    return s;
}

int localPort(SocketHandle socket) { return address_parts::boundPort<int>(socket); }

void setNonBlocking(SocketHandle socket, bool nonBlocking) {
    u_long mode = nonBlocking ? 1 : 0;
    ioctlsocket(socket, FIONBIO, &mode);
}

void setNoDelay(SocketHandle socket) {
    BOOL one = TRUE;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
}

void setSendBuffer(SocketHandle socket, int bytes) {
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes);
}

void setReceiveBuffer(SocketHandle socket, int bytes) {
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&bytes), sizeof bytes);
}

// Windows has no SIGPIPE: a send on a closed connection only fails.
IoCount sendBytes(SocketHandle socket, std::span<const std::uint8_t> bytes) {
    const int n = ::send(socket, reinterpret_cast<const char*>(bytes.data()), clampedSize(bytes.size()), 0);
    return n == SOCKET_ERROR ? -1 : n;
}

IoCount receiveBytes(SocketHandle socket, std::span<std::uint8_t> buffer) {
    const int n = ::recv(socket, reinterpret_cast<char*>(buffer.data()), clampedSize(buffer.size()), 0);
    return n == SOCKET_ERROR ? -1 : n;
}

IoCount sendNow(SocketHandle socket, std::span<const std::uint8_t> bytes) { return sendBytes(socket, bytes); }

IoCount receiveNow(SocketHandle socket, std::span<std::uint8_t> buffer) { return receiveBytes(socket, buffer); }

void shutdownBoth(SocketHandle socket) { ::shutdown(socket, SD_BOTH); }

void closeHandle(SocketHandle socket) { ::closesocket(socket); }

int lastSocketError() { return WSAGetLastError(); }
bool wouldBlock(int error) { return error == WSAEWOULDBLOCK; }
bool interrupted(int error) { return error == WSAEINTR; }
bool connectPending(int error) { return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS; }
bool connectionReset(int error) { return error == WSAECONNRESET || error == WSAECONNABORTED; }
bool connectionRefused(int error) { return error == WSAECONNREFUSED; }

std::string socketErrorText(int error) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? utf8(text, static_cast<int>(length)) : std::string();
    if (text) LocalFree(text);
    // The system's sentence ends in a full stop and a line break; ours go on after it.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                                message.back() == '.')) {
        message.pop_back();
    }
    if (!message.empty()) return message;
    if (const char* known = knownErrorText(error)) return known;
    return "error " + std::to_string(error);
}

// select, not WSAPoll: WSAPoll does not report a connect that fails (before Windows 10
// 2004), and select does so through the exception set.
int waitForSockets(std::span<SocketWait> waits, int timeoutMs) {
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    for (const SocketWait& w : waits) {
        if (w.wanted & SocketWait::kReadable) FD_SET(w.socket, &readable);
        if (w.wanted & SocketWait::kWritable) FD_SET(w.socket, &writable);
        FD_SET(w.socket, &failed);
    }
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    const int rc = ::select(0, &readable, &writable, &failed, timeoutMs < 0 ? nullptr : &limit);
    int ready = 0;
    for (SocketWait& w : waits) {
        w.ready = 0;
        if (rc <= 0) continue;
        if (FD_ISSET(w.socket, &readable)) w.ready |= SocketWait::kReadable;
        if (FD_ISSET(w.socket, &writable)) w.ready |= SocketWait::kWritable;
        if (FD_ISSET(w.socket, &failed)) w.ready |= SocketWait::kFailed;
        if (w.ready) ++ready;
    }
    return rc == SOCKET_ERROR ? -1 : ready;
}

std::optional<int> loopDescriptor(SocketHandle) { return std::nullopt; }

} // namespace ctl::tcp
