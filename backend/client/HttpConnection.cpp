/*
 * Speaks HTTP/1.1 over a blocking socket, or hands the request to the library's client when TLS is
 * set. Exchange builds the request text, decides whether the kept socket can carry it and opens
 * one if not; SendAndRead then sends it and parses head and body out of one shared read-ahead
 * buffer. A failure there closes the socket, so the rest of a broken answer cannot be taken for
 * the next one. The mutex covers the descriptor's changes and the stop flag but not the transfers,
 * which lets Stop cut a blocked receive from another thread.
 */
#include "backend/client/HttpConnection.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace backend {

namespace {
// Bounds the head of an answer, and one line of it.
constexpr std::size_t kMaxHeadBytes = 65536;
// A body's announced size is trusted for its storage only this far.
constexpr std::size_t kMaxReserve = 1 << 20;

// Ignores case; texts of different lengths never match. The casts matter because tolower is
// undefined for negative char values.
bool SameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Tries the token at every offset, so "gzip, Chunked" holds "chunked" without being split at
// commas. Adding the sizes, not subtracting them, keeps a value shorter than the token from
// wrapping round.
bool HasToken(std::string_view value, std::string_view token) {
    for (std::size_t at = 0; at + token.size() <= value.size(); ++at)
        if (SameText(value.substr(at, token.size()), token)) return true;
    return false;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The whole of `text` as a number in `base`.
bool ParseSize(std::string_view text, int base, std::size_t& size) {
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size, base);
    // The parse must end at the last character, so "12x" is refused, as are a sign, an overflow
    // and an empty text.
    return failure == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Whole seconds and the rest in microseconds: 1500 ms becomes 1 s and 500000 µs.
timeval TimevalOf(std::chrono::milliseconds time) {
    return {static_cast<time_t>(time.count() / 1000),
            static_cast<suseconds_t>(time.count() % 1000 * 1000)};
}

// Connects in non-blocking mode so that poll can bound the wait, then returns the descriptor in
// blocking mode, or -1 with nothing left open.
int ConnectTo(const addrinfo& address, int timeoutMs) {
    int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                      address.ai_protocol);
    if (fd < 0) return -1;
    int result = ::connect(fd, address.ai_addr, address.ai_addrlen);
    if (result != 0 && errno == EINPROGRESS) {
        pollfd entry{fd, POLLOUT, 0};
        int ready;
        do ready = ::poll(&entry, 1, timeoutMs);
        while (ready < 0 && errno == EINTR);
        int failure = -1;
        socklen_t length = sizeof failure;
        // A writable socket only shows that the attempt is over; SO_ERROR tells whether it
        // succeeded.
        if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 &&
            failure == 0)
            result = 0;
    }
    if (result != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}  // namespace

HttpConnection::HttpConnection(Settings settings) : settings(std::move(settings)) {
    if (!this->settings.tls) return;
    const auto& s = this->settings;
    // Having this client is what sends Exchange down the TLS path; no socket is opened here then.
    secure = std::make_unique<httplib::Client>("https://" + s.host + ":" + std::to_string(s.port));
    secure->set_connection_timeout(s.connectTimeout);
    secure->set_read_timeout(s.readTimeout);
    secure->set_keep_alive(true);
    secure->set_tcp_nodelay(true);
    if (!s.caCertFile.empty()) secure->set_ca_cert_path(s.caCertFile.c_str());
}

HttpConnection::~HttpConnection() {
    Close();
}

void HttpConnection::Stop() {
    std::lock_guard lock(mutex);
    stopped = true;
    // Shutdown wakes a thread blocked on the socket but leaves the descriptor open. Closing it
    // here could let its number be reused while that thread still works with it.
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    if (secure) secure->stop();
}

bool HttpConnection::Open(std::string& error) {
    {
        // Spares a stopped connection the lookup and the connect, which run without the lock.
        std::lock_guard lock(mutex);
        if (stopped) {
            error = "stopped";
            return false;
        }
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(settings.host.c_str(), std::to_string(settings.port).c_str(), &hints,
                      &found) != 0) {
        error = "cannot resolve " + settings.host;
        return false;
    }
    int made = -1;
    // Addresses are tried in the resolver's order, each with the full time-out: three dead ones
    // can take 9 s at the default of 3000 ms.
    for (const addrinfo* address = found; address && made < 0; address = address->ai_next)
        made = ConnectTo(*address, static_cast<int>(settings.connectTimeout.count()));
    ::freeaddrinfo(found);
    if (made < 0) {
        error = "cannot connect to " + settings.host + ":" + std::to_string(settings.port);
        return false;
    }
    // A request must not wait for the answer to the previous one to be acknowledged.
    int yes = 1;
    ::setsockopt(made, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // Bounds each single send or receive, not the exchange as a whole.
    timeval limit = TimevalOf(settings.readTimeout);
    ::setsockopt(made, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(made, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // Stop may have come during the lookup or the connect, when it had no descriptor to shut down.
    // Checking and publishing under one lock means that either this check sees the flag or Stop
    // sees the socket.
    std::lock_guard lock(mutex);
    if (stopped) {
        ::close(made);
        error = "stopped";
        return false;
    }
    fd = made;
    inputBegin = inputEnd = 0;
    return true;
}

// Can be called with no socket open. The lock keeps Stop from shutting down a descriptor that has
// just been closed.
void HttpConnection::Close() {
    std::lock_guard lock(mutex);
    if (fd >= 0) ::close(fd);
    fd = -1;
    inputBegin = inputEnd = 0;
}

// Peeks at one byte without waiting. Only "nothing to read yet" passes: 0 means that the service
// closed, and a waiting byte belongs to no request.
bool HttpConnection::Usable() const {
    char byte;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
           (errno == EAGAIN || errno == EWOULDBLOCK);
}

bool HttpConnection::SendAll(const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // One send may take only part of the bytes, so the loop goes on from there. MSG_NOSIGNAL
        // makes a closed peer an error instead of a SIGPIPE, which by default ends the process.
        ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            // On a blocking socket with a time limit, EAGAIN means that the limit ran out.
            timedOut = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            return false;
        }
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

int HttpConnection::Fill() {
    ssize_t received;
    do received = ::recv(fd, input.data(), input.size(), 0);
    while (received < 0 && errno == EINTR);
    if (received < 0) {
        timedOut = errno == EAGAIN || errno == EWOULDBLOCK;
        return -1;
    }
    inputBegin = 0;
    inputEnd = static_cast<std::size_t>(received);
    // A count above zero tells Exchange that an answer had begun, which rules out sending the
    // request again.
    this->received += inputEnd;
    return received > 0 ? 1 : 0;
}

// A line may span several receives: "HTTP/1.1 2" and then "00 OK" are joined, as each pass appends
// what the buffer holds up to the newline.
bool HttpConnection::ReadLine(std::string& line) {
    line.clear();
    for (;;) {
        if (inputBegin == inputEnd && Fill() <= 0) return false;
        const char* start = input.data() + inputBegin;
        std::size_t available = inputEnd - inputBegin;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        std::size_t taken = newline ? static_cast<std::size_t>(newline - start) : available;
        line.append(start, taken);
        inputBegin += taken + (newline ? 1 : 0);
        // Checked on each pass, so that a stream without a newline cannot grow the line without
        // end.
        if (line.size() > kMaxHeadBytes) return false;
        if (newline) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
    }
}

bool HttpConnection::ReadExactly(std::size_t size, std::string& out) {
    // Refuses a size the string could not hold before append would throw.
    if (size > out.max_size() - out.size()) return false;
    out.reserve(out.size() + std::min(size, kMaxReserve));
    while (size > 0) {
        if (inputBegin == inputEnd && Fill() <= 0) return false;
        std::size_t taken = std::min(size, inputEnd - inputBegin);
        out.append(input.data() + inputBegin, taken);
        inputBegin += taken;
        size -= taken;
    }
    return true;
}

// Each chunk is a size line in hexadecimal, that many bytes and an empty line; "1a;x=1" loses its
// extension and announces 26 bytes. Size 0 ends the data. Anything but an empty line after a chunk
// means that its size was wrong, and the read fails.
bool HttpConnection::ReadChunked(std::string& out) {
    std::string line;
    for (;;) {
        std::size_t size = 0;
        if (!ReadLine(line)) return false;
        std::string_view text = line;
        if (auto extension = text.find(';'); extension != std::string_view::npos)
            text = text.substr(0, extension);
        if (!ParseSize(Trimmed(text), 16, size)) return false;
        if (size == 0) break;
        if (!ReadExactly(size, out) || !ReadLine(line) || !line.empty()) return false;
    }
    // Trailer fields, if any, up to the empty line.
    for (std::size_t head = 0; ReadLine(line); head += line.size() + 2) {
        if (line.empty()) return true;
        if (head > kMaxHeadBytes) return false;
    }
    return false;
}

// Starts with the body bytes that came along with the head. Only an orderly close counts as
// success; an error or a time-out could have cut the body short.
bool HttpConnection::ReadUntilClosed(std::string& out) {
    for (;;) {
        out.append(input.data() + inputBegin, inputEnd - inputBegin);
        inputBegin = inputEnd;
        int received = Fill();
        if (received <= 0) return received == 0;
    }
}

std::optional<HttpConnection::Answer> HttpConnection::Exchange(std::string_view method,
                                                               std::string_view target,
                                                               std::string_view authorization,
                                                               const std::string* body,
                                                               std::string& error) {
    // A line break would let a text end the request's head early.
    for (std::string_view text : {method, target, authorization})
        if (text.find_first_of("\r\n") != std::string_view::npos) {
            error = "a line break in the request's head";
            return std::nullopt;
        }
    if (secure) return ExchangeSecure(method, target, authorization, body, error);
    // Bytes that no request asked for end the connection too.
    bool kept = fd >= 0 && inputBegin == inputEnd && (!body || Usable());
    // Leaves no descriptor, which is what makes the later step open a new connection.
    if (!kept) Close();
    request.clear();
    request.append(method).append(" ").append(target).append(" HTTP/1.1\r\nHost: ");
    request.append(settings.host).append(":").append(std::to_string(settings.port)) += "\r\n";
    if (!authorization.empty()) request.append("Authorization: ").append(authorization) += "\r\n";
    if (body) {
        request.append("Content-Type: application/json\r\nContent-Length: ");
        request.append(std::to_string(body->size())).append("\r\n\r\n").append(*body);
    } else {
        request.append("\r\n");
    }
    // A kept socket that the service had closed fails here with nothing received. SendAndRead has
    // closed it by then, so control falls through to a new connection. A time-out or a partly read
    // answer is returned as a failure without a second try.
    if (kept && method == "GET") {
        auto answer = SendAndRead(error);
        if (answer || timedOut || received > 0) return answer;
    }
    // A request other than GET on a kept socket skips the opening and is sent here, once.
    if (fd < 0 && !Open(error)) return std::nullopt;
    return SendAndRead(error);
}

std::optional<HttpConnection::Answer> HttpConnection::SendAndRead(std::string& error) {
    // Exchange reads both fields after a failure, so they must describe this attempt alone.
    timedOut = false;
    received = 0;
    auto fail = [&](const char* why) {
        Close();
        // The readers report a time-out merely as a broken stream; the flag restores the real
        // reason.
        error = timedOut ? "timed out" : why;
        return std::nullopt;
    };
    if (!SendAll(request)) return fail("the connection broke");

    Answer answer;
    Framing framing;
    const char* failure = ReadHead(answer, framing);
    if (!failure && !ReadBody(framing, answer)) failure = "the answer's body broke";
    if (failure) return fail(failure);
    // Decided after the body, since ReadBody clears the flag when only the end of the stream
    // delimits it.
    if (!framing.keepAlive) Close();
    return answer;
}

const char* HttpConnection::ReadHead(Answer& answer, Framing& framing) {
    std::string line;
    // Interim answers come before the final one.
    while (answer.status < 200) {
        if (!ReadLine(line)) return "the connection broke";
        std::size_t status = 0;
        // The shortest line accepted has 12 characters, as in "HTTP/1.1 200": minor version at
        // index 7, space at 8, code from 9 to 11. The length is tested first because the indexing
        // relies on it.
        if (line.size() < 12 || !line.starts_with("HTTP/1.") || line[8] != ' ' ||
            !ParseSize(std::string_view(line).substr(9, 3), 10, status) || status < 100 ||
            status > 599)
            return "the answer is not HTTP";
        answer.status = static_cast<int>(status);
        // Fields of an interim answer must not count for the final one.
        framing = {};
        // HTTP/1.1 keeps the connection unless told otherwise, 1.0 closes it; a Connection field
        // below can change either.
        framing.keepAlive = line[7] == '1';
        // Adds each line with its CRLF, so that many short lines are bounded as well as one long
        // one.
        for (std::size_t head = line.size();; head += line.size() + 2) {
            if (head > kMaxHeadBytes || !ReadLine(line)) return "the answer's head broke";
            if (line.empty()) break;
            auto colon = line.find(':');
            if (colon == std::string::npos) return "the answer's head is malformed";
            std::string_view name = std::string_view(line).substr(0, colon);
            std::string_view value = Trimmed(std::string_view(line).substr(colon + 1));
            if (SameText(name, "Content-Length")) {
                if (!ParseSize(value, 10, framing.length))
                    return "the answer's length is malformed";
                framing.hasLength = true;
            } else if (SameText(name, "Transfer-Encoding")) {
                framing.chunked = HasToken(value, "chunked");
            } else if (SameText(name, "Connection")) {
                if (HasToken(value, "close")) framing.keepAlive = false;
                if (HasToken(value, "keep-alive")) framing.keepAlive = true;
            }
        }
    }
    // These never have a body, whatever their head says.
    framing.empty = answer.status == 204 || answer.status == 304;
    return nullptr;
}

// The order matters: chunked coding overrides a length, as HTTP requires. With neither, the body
// runs to the end of the stream and the connection cannot be kept.
bool HttpConnection::ReadBody(Framing& framing, Answer& answer) {
    if (framing.empty) return true;
    if (framing.chunked) return ReadChunked(answer.body);
    if (framing.hasLength) return ReadExactly(framing.length, answer.body);
    framing.keepAlive = false;
    return ReadUntilClosed(answer.body);
}

std::optional<HttpConnection::Answer> HttpConnection::ExchangeSecure(std::string_view method,
                                                                     std::string_view target,
                                                                     std::string_view authorization,
                                                                     const std::string* body,
                                                                     std::string& error) {
    {
        std::lock_guard lock(mutex);
        if (stopped) {
            error = "stopped";
            return std::nullopt;
        }
    }
    httplib::Request request;
    request.method = method;
    request.path = target;
    if (!authorization.empty()) request.set_header("Authorization", std::string(authorization));
    if (body) {
        request.set_header("Content-Type", "application/json");
        request.body = *body;
    }
    // An error status still comes back as a result; only a failed transfer has none.
    auto result = secure->send(request);
    if (!result) {
        error = httplib::to_string(result.error());
        return std::nullopt;
    }
    return Answer{result->status, std::move(result->body)};
}

}  // namespace backend
