#pragma once

#include <httplib.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace backend {

// One accepted connection for its whole life: what was read ahead stays for the next request
// on it, and an answer of known length leaves in one send with its head. A wait for the peer is
// a blocking receive of at most one slice, repeated up to the read time-out, so that waiting
// costs no extra call per request; sends are bounded by the socket's send time-out.
class ConnectionStream : public httplib::Stream {
public:
    static constexpr int kSliceMs = 100;

    ConnectionStream(int socket, int readTimeoutMs, int writeTimeoutMs);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = remoteIp;
        port = remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = localIp;
        port = localPort;
    }
    int socket() const override { return fd; }

    enum class Input { Arrived, Quiet, Ended };
    // Whether bytes of a further request have arrived, arrive within one slice, or never will.
    Input AwaitSlice();
    // Sends a held head that no body followed; false when the peer takes no more.
    bool Flush();
    // What has been read ahead and not yet taken, and taking it.
    std::string_view Buffered() const { return {input.data() + inputBegin, inputEnd - inputBegin}; }
    void Take(size_t size) { inputBegin += std::min(size, inputEnd - inputBegin); }
    // A whole answer, in one send.
    bool SendAnswer(std::string_view answer) { return Send(answer.data(), answer.size()); }

private:
    bool Send(const char* body, size_t size);
    // One receive into the empty read-ahead: its size, 0 at the peer's end, -1 on time-out or
    // error.
    ssize_t Receive();

    int fd;
    int readTimeoutMs, writeTimeoutMs;
    std::array<char, 16384> input;
    size_t inputBegin = 0, inputEnd = 0;
    std::string heldHead;
    // Asked for every request; the connection's ends do not change.
    std::string remoteIp, localIp;
    int remotePort = 0, localPort = 0;
};

}  // namespace backend
