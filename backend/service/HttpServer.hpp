#pragma once

#include <httplib.h>

#include <functional>
#include <string>

namespace backend {

// The plain HTTP server. A connection is served on one worker for its life through one
// ConnectionStream: requests that arrive together are each answered, and an answer leaves in
// one send rather than a wait for the socket and a send for its head and again for its body.
// Plain reads of the tree (see PlainRead) skip the library's parsing, routing and answer
// building, which would cost about as much as the read itself.
class HttpServer : public httplib::Server {
public:
    // Answers a read of the tree path below the route, with the caller's Authorization.
    using PlainReads = std::function<void(const std::string& authorization, const std::string& path,
                                          httplib::Response& response)>;
    void AnswerPlainReads(PlainReads reads) { plainReads = std::move(reads); }

private:
    bool process_and_close_socket(socket_t sock) override;

    PlainReads plainReads;
};

}  // namespace backend
