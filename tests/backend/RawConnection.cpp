/*
 * Wraps a blocking IPv4 socket whose source address the caller picks, and polls before it sends or
 * receives so that a silent service cannot hang a test. A descriptor of -1 marks a failed setup,
 * which later calls check for. Received bytes gather in one buffer and are never removed, so
 * waiting and reading the status both look at everything since the start.
 */
#include "tests/backend/RawConnection.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawConnection::RawConnection(int port, const std::string& sourceAddress) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The source port stays 0, so the system picks a free one.
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    // The bind has to come before the connect, which would otherwise choose the source address
    // itself.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(fd);
        fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd < 0) return;
    // An abortive close: the service's next write to it fails at once.
    linger abort{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(fd);
}

bool RawConnection::Send(std::string_view bytes) {
    // send may take only a part of the bytes; the view moves past that part and the loop goes on,
    // with up to 5 seconds for each wait.
    while (!bytes.empty()) {
        pollfd ready{fd, POLLOUT, 0};
        if (fd < 0 || ::poll(&ready, 1, 5000) <= 0) return false;
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
        // whole test process.
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void RawConnection::CloseSending() {
    // Closes the sending half alone, so the answer can still be read.
    if (fd >= 0) ::shutdown(fd, SHUT_WR);
}

bool RawConnection::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Text that has already arrived is found at once, even after the service has closed.
    while (received.find(text) == std::string::npos) {
        // Worked out again in each round, so many small pieces cannot stretch the wait beyond
        // `timeout`.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (ended || fd < 0 || left.count() <= 0 ||
            ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buffer[4096];
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 is an orderly close and a negative result an error such as a reset; both are
        // remembered, so later waits return without polling.
        if (got <= 0) {
            ended = true;
            return false;
        }
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

int RawConnection::Status(std::chrono::milliseconds timeout) {
    if (!WaitFor("\r\n", timeout) || !received.starts_with("HTTP/1.1 ")) return 0;
    // `HTTP/1.1 ` is 9 characters long, so the code starts at index 9; atoi stops at the space
    // after it, giving 200 for `HTTP/1.1 200 OK`.
    return std::atoi(received.c_str() + 9);
}
