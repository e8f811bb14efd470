#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// One kept HTTP/1.1 connection to the service, used by one thread at a time. A request leaves
// in one send and its answer is read through a read-ahead buffer, so a call on a connection
// that is already open costs a send and a receive or two. The connection is made on first use
// and made again when the service has closed it meanwhile: before a request with a body a
// look at the socket finds that out; a read, which may be sent twice, skips that call and is
// sent again on a new connection when the kept one ends before any of its answer. Any other
// request that breaks is not sent again. With TLS, requests go through the HTTP library's
// client instead.
class HttpConnection {
public:
    struct Settings {
        std::string host;
        int port = 0;
        bool tls = false;
        std::string caCertFile;
        std::chrono::milliseconds connectTimeout{3000};
        std::chrono::milliseconds readTimeout{30000};
    };
    struct Answer {
        int status = 0;
        std::string body;
    };

    explicit HttpConnection(Settings settings);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Sends one request (a JSON body when `body` is not null; no Authorization header when
    // `authorization` is empty) and reads its answer; on failure answers nothing and says why
    // in `error`.
    std::optional<Answer> Exchange(std::string_view method, std::string_view target,
                                   std::string_view authorization, const std::string* body,
                                   std::string& error);
    // From any thread: cuts the request under way; every later one fails at once.
    void Stop();

private:
    // How an answer's body is delimited, and whether the connection stays open after it.
    struct Framing {
        bool keepAlive = true;
        bool empty = false;
        bool chunked = false;
        bool hasLength = false;
        std::size_t length = 0;
    };

    std::optional<Answer> ExchangeSecure(std::string_view method, std::string_view target,
                                         std::string_view authorization, const std::string* body,
                                         std::string& error);
    bool Open(std::string& error);
    void Close();
    // Whether the open connection still holds: the service closes idle ones.
    bool Usable() const;
    // Sends the built request and reads its answer.
    std::optional<Answer> SendAndRead(std::string& error);
    bool SendAll(const std::string& bytes);
    // One receive into the empty read-ahead: 1 when bytes came, 0 at the end of the stream, -1
    // on an error or a time-out.
    int Fill();
    // A line without its CRLF; false when the stream broke or the line is too long.
    bool ReadLine(std::string& line);
    // The status line and fields of the final answer; why it failed, or null.
    const char* ReadHead(Answer& answer, Framing& framing);
    bool ReadBody(Framing& framing, Answer& answer);
    bool ReadExactly(std::size_t size, std::string& out);
    bool ReadChunked(std::string& out);
    bool ReadUntilClosed(std::string& out);

    Settings settings;
    std::unique_ptr<httplib::Client> secure;
    std::mutex mutex;  // guards `fd` against Stop from another thread
    int fd = -1;
    bool stopped = false;
    bool timedOut = false;
    std::array<char, 16384> input;
    std::size_t inputBegin = 0, inputEnd = 0;
    std::size_t received = 0;  // of the answer under way
    std::string request;       // kept so that its storage is reused
};

}  // namespace backend
