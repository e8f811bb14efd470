/*
 * Carries HTTP traffic over one connected socket, with a read-ahead buffer on the way in and a
 * held response head on the way out. Receive fills the buffer only once it is empty, and read,
 * Take and Buffered work on what lies between its two offsets. A head with a known length waits in
 * write until the body comes, and both leave through Send; whoever writes such a head without a
 * body must call Flush.
 */
#include "backend/service/ConnectionStream.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace backend {

namespace {
// A signal restarts the wait with the full time-out. A hang-up or socket error also counts as
// ready, because poll reports those unasked; the next call on the socket then shows which it was.
bool Ready(int fd, short events, int timeoutMs) {
    pollfd entry{fd, events, 0};
    int result;
    do result = ::poll(&entry, 1, timeoutMs);
    while (result < 0 && errno == EINTR);
    return result > 0;
}

using Address = int (*)(int, sockaddr*, socklen_t*);

// On failure `ip` and `port` keep their values, which for a new stream are empty and 0.
void IpAndPort(int fd, Address address, std::string& ip, int& port) {
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    if (address(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return;
    if (storage.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
    else if (storage.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    else
        return;
    char text[NI_MAXHOST] = {};
    // The numeric form avoids a name lookup, which could stall the connection.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&storage), length, text, sizeof text,
                      nullptr, 0, NI_NUMERICHOST) == 0)
        ip = text;
}

// A head that announces its length is followed at once by its body, if any, so it can wait
// for it; any other head (a stream's, an interim answer) must leave at once.
bool IsHeadWithLength(std::string_view bytes) {
    return bytes.starts_with("HTTP/1.") && bytes.ends_with("\r\n\r\n") &&
           bytes.find("\r\nContent-Length: ") != std::string_view::npos;
}
}  // namespace

ConnectionStream::ConnectionStream(int socket, int readTimeoutMs, int writeTimeoutMs)
    : fd(socket), readTimeoutMs(readTimeoutMs), writeTimeoutMs(writeTimeoutMs) {
    // This makes a blocking recv give up after 100 ms with EAGAIN, on which AwaitSlice and read
    // both rely.
    timeval slice{0, kSliceMs * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    IpAndPort(fd, ::getpeername, remoteIp, remotePort);
    IpAndPort(fd, ::getsockname, localIp, localPort);
}

bool ConnectionStream::is_readable() const {
    // Buffered bytes must be checked first, since poll knows nothing of data already taken from
    // the socket.
    return inputBegin < inputEnd || Ready(fd, POLLIN, readTimeoutMs);
}

ConnectionStream::Input ConnectionStream::AwaitSlice() {
    if (inputBegin < inputEnd) return Input::Arrived;
    ssize_t received = Receive();
    if (received > 0) return Input::Arrived;
    return received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Input::Quiet : Input::Ended;
}

// Overwrites the buffer from its start, so it may be called only when everything in it has been
// taken.
ssize_t ConnectionStream::Receive() {
    ssize_t received;
    do received = ::recv(fd, input.data(), input.size(), 0);
    while (received < 0 && errno == EINTR);
    if (received > 0) {
        inputBegin = 0;
        inputEnd = static_cast<size_t>(received);
    }
    return received;
}

bool ConnectionStream::is_writable() const {
    if (!Ready(fd, POLLOUT, writeTimeoutMs)) return false;
    // A peer that has gone reads as the end of its stream: a listener's answer stops there.
    if (!Ready(fd, POLLIN, 0)) return true;
    // Peeking leaves the byte in place; taking it would cut the start off the next request.
    char byte;
    return ::recv(fd, &byte, 1, MSG_PEEK) > 0;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    // `waited` already includes the slice about to be spent. With a time-out of 250 ms the third
    // quiet slice reaches 300 and read gives up, so the wait is rounded up to whole slices.
    for (int waited = kSliceMs; inputBegin == inputEnd; waited += kSliceMs) {
        ssize_t received = Receive();
        if (received == 0) return 0;
        bool slow = received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (received < 0 && (!slow || waited >= readTimeoutMs)) return -1;
    }
    size_t taken = std::min(size, inputEnd - inputBegin);
    std::memcpy(ptr, input.data() + inputBegin, taken);
    inputBegin += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    // The head is reported as written though nothing has been sent; a failure shows only in the
    // later write or Flush.
    if (heldHead.empty() && IsHeadWithLength({ptr, size})) {
        heldHead.assign(ptr, size);
        return static_cast<ssize_t>(size);
    }
    return Send(ptr, size) ? static_cast<ssize_t>(size) : -1;
}

bool ConnectionStream::Flush() {
    return heldHead.empty() || Send(nullptr, 0);
}

bool ConnectionStream::Send(const char* body, size_t size) {
    iovec parts[2] = {{heldHead.data(), heldHead.size()}, {const_cast<char*>(body), size}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    while (parts[0].iov_len + parts[1].iov_len > 0) {
        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and could end
        // the process.
        ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            // Dropped on failure too, as part of it may have left and sending it again would
            // garble the stream.
            heldHead.clear();
            return false;
        }
        // A send may stop anywhere, so the count is used up on the head first, then the body: with
        // 200 and 1000 bytes, 500 sent finishes the head and leaves 700 of the body.
        for (auto& part : parts) {
            size_t used = std::min(part.iov_len, static_cast<size_t>(sent));
            part.iov_base = static_cast<char*>(part.iov_base) + used;
            part.iov_len -= used;
            sent -= static_cast<ssize_t>(used);
        }
    }
    heldHead.clear();
    return true;
}

}  // namespace backend
