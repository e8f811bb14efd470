/*
 * Serves one connection until the peer closes it, it stays idle too long, its request quota is
 * used up or the server stops. Each round waits for input, answers a recognised plain read
 * directly and leaves any other request to the library; both write into the same stream, which is
 * flushed once per round.
 */
#include "backend/service/HttpServer.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include "backend/service/ConnectionStream.hpp"
#include "backend/service/PlainRead.hpp"

namespace backend {

namespace {
// 5 seconds and 250000 microseconds give 5250; fractions of a millisecond are dropped.
int Milliseconds(time_t seconds, time_t microseconds) {
    return static_cast<int>(seconds * 1000 + microseconds / 1000);
}
}  // namespace

bool HttpServer::process_and_close_socket(socket_t sock) {
    ConnectionStream stream(sock, Milliseconds(read_timeout_sec_, read_timeout_usec_),
                            Milliseconds(write_timeout_sec_, write_timeout_usec_));
    const int idleLimitMs = Milliseconds(keep_alive_timeout_sec_, 0);
    // Between requests a stop is noticed within a slice.
    auto nextRequest = [&] {
        // With slices of 100 and a limit of 250, the third quiet slice would end the wait.
        for (int waited = 0; svr_sock_ != INVALID_SOCKET; waited += ConnectionStream::kSliceMs) {
            auto input = stream.AwaitSlice();
            if (input != ConnectionStream::Input::Quiet)
                return input == ConnectionStream::Input::Arrived;
            if (waited + ConnectionStream::kSliceMs >= idleLimitMs) break;
        }
        return false;
    };
    const std::string keepAlive = "timeout=" + std::to_string(keep_alive_timeout_sec_) +
                                  ", max=" + std::to_string(keep_alive_max_count_);
    bool served = true;
    for (size_t left = keep_alive_max_count_; left > 0 && nextRequest(); --left) {
        bool closed = false;
        auto read = plainReads ? PlainRead::Parse(stream.Buffered()) : std::nullopt;
        if (read) {
            // Removes just this request's head, so one that arrived right behind it is next in the
            // buffer.
            stream.Take(read->headSize);
            closed = read->close || left == 1;
            httplib::Response response;
            plainReads(read->authorization, read->path, response);
            served = stream.SendAnswer(
                PlainRead::Answer(response.status, response.body, closed, keepAlive));
        } else {
            served = process_request(stream, left == 1, closed, {});
        }
        // Whatever the outcome, an answer written is an answer sent.
        served = stream.Flush() && served;
        if (!served || closed) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace backend
