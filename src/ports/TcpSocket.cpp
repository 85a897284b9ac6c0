#include "ports/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/app/MessageTexts.h"

namespace ctl::tcp {
namespace {

struct AddressList {
    addrinfo* list = nullptr;
    ~AddressList() { if (list) freeaddrinfo(list); }
};

Result<void> resolve(const Endpoint& e, bool passive, AddressList& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    if (passive) hints.ai_flags = AI_PASSIVE;
    const std::string service = std::to_string(e.port);
    const int rc = getaddrinfo(e.host.empty() ? nullptr : e.host.c_str(), service.c_str(), &hints, &out.list);
    if (rc != 0) {
        return makeError(Tx(msgCannotFindHost, {e.host, gai_strerror(rc)}));
    }
    return {};
}

} // namespace

std::string Endpoint::text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

Result<Endpoint> parseEndpoint(const std::string& text) {
    Endpoint e;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            return makeError(Tx(msgNotHostPort, {text}));
        }
        e.host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            return makeError(Tx(msgNotHostPort, {text}));
        }
        e.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    const char* end = portText.data() + portText.size();
    auto [ptr, ec] = std::from_chars(portText.data(), end, e.port);
    if (portText.empty() || ec != std::errc() || ptr != end || e.port < 0 || e.port > 65535) {
        return makeError(Tx(msgNotTcpPort, {portText, text}));
    }
    return e;
}

void setNoDelay(int fd) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Result<int> connectTo(const Endpoint& endpoint, int timeoutMs, int cancelFd) {
    AddressList addresses;
    if (auto r = resolve(endpoint, false, addresses); !r) return r.error();
    std::string lastError = "no address";
    for (addrinfo* a = addresses.list; a; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) { lastError = std::strerror(errno); continue; }
        int rc = connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p[2] = {{fd, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
            do {
                rc = poll(p, cancelFd >= 0 ? 2 : 1, timeoutMs);
            } while (rc < 0 && errno == EINTR);
            if (cancelFd >= 0 && p[1].revents) {
                closeSocket(fd);
                return makeError(Tx(msgConnectionCancelled, {endpoint.text()}));
            }
            if (rc == 0) {
                lastError = "no answer within " + std::to_string(timeoutMs / 1000) + " s";
                closeSocket(fd);
                continue;
            }
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            rc = error == 0 ? 0 : -1;
            errno = error;
        }
        if (rc != 0) {
            lastError = errno == ECONNREFUSED ? "connection refused" : std::strerror(errno);
            closeSocket(fd);
            continue;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        setNoDelay(fd);
        return fd;
    }
    return makeError(Tx(msgCannotConnect, {endpoint.text(), lastError}));
}

Result<int> listenOn(const Endpoint& endpoint) {
    AddressList addresses;
    if (auto r = resolve(endpoint, true, addresses); !r) return r.error();
    std::string lastError = "no address";
    for (addrinfo* a = addresses.list; a; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) { lastError = std::strerror(errno); continue; }
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 4) == 0) return fd;
        lastError = std::strerror(errno);
        closeSocket(fd);
    }
    return makeError(Tx(msgCannotListen, {endpoint.text(), lastError}));
}

int localPort(int fd) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

bool sendAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

void closeSocket(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace ctl::tcp
