#pragma once

#include <httplib.h>

namespace backend {

// The plain HTTP server. A connection is served on one worker for its life through one
// ConnectionStream: requests that arrive together are each answered, and an answer leaves in
// one send rather than a wait for the socket and a send for its head and again for its body.
class HttpServer : public httplib::Server {
private:
    bool process_and_close_socket(socket_t sock) override;
};

}  // namespace backend
