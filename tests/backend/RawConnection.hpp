#pragma once

#include <chrono>
#include <string>
#include <string_view>

// A plain TCP connection to the service from a chosen loopback address, for requests that no
// well-behaved client sends (bodies in chunks or without a length, held-open streams). It is
// closed with a reset.
class RawConnection {
public:
    RawConnection(int port, const std::string& sourceAddress);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd >= 0; }
    // False once the service takes no more (it answered and closed).
    bool Send(std::string_view bytes);
    // Ends the request body of a request without a length.
    void CloseSending();
    // Reads until `text` has arrived, the service closed or `timeout` passed.
    bool WaitFor(std::string_view text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // The status of the answer (0 when none came in time).
    int Status(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    const std::string& Received() const { return received; }

private:
    int fd = -1;
    bool ended = false;
    std::string received;
};
