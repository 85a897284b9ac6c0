// What the Posix and Win32 socket files do alike with the system's address types
// (their names agree on both systems, their headers do not): include this after the
// system's socket headers, in those two files only.
#pragma once

#include <string>
#include <vector>

#include "ports/SocketSystem.h"

namespace ctl::tcp::address_parts {

// getaddrinfo's stream addresses of `host` and `port`; `reasonFor(code)` turns its
// error code into the message's reason.
template <class ReasonFor>
Result<std::vector<SocketAddress>> resolve(const std::string& host, int port, bool passive, ReasonFor reasonFor) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (passive) hints.ai_flags = AI_PASSIVE;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) return makeError(reasonFor(rc));
    std::vector<SocketAddress> addresses;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        const auto* raw = reinterpret_cast<const std::byte*>(a->ai_addr);
        addresses.push_back({a->ai_family, a->ai_socktype, a->ai_protocol, {raw, raw + a->ai_addrlen}});
    }
    freeaddrinfo(list);
    return addresses;
}

// The numeric host of an IPv4 or IPv6 address, "?" for any other.
inline std::string hostText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (address.ss_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    }
    return text;
}

inline int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// The port a socket is bound to; 0 when it has none. `Length` is the system's type for
// address lengths (socklen_t, int).
template <class Length>
int boundPort(SocketHandle socket) {
    sockaddr_storage address{};
    Length length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return portOf(address);
}

} // namespace ctl::tcp::address_parts
