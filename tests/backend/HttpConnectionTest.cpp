/*
 * Drives one client connection against a scripted peer on loopback and checks how answers are
 * framed, when a kept socket is used again and what ends a request. A test gives the peer its
 * replies in order, exchanges requests, then compares the results with the peer's count of
 * accepted connections and its recorded requests. That count is the evidence for reuse: two
 * exchanges with one accept mean the socket was kept, two accepts mean it was made anew. A failure
 * comes back as an empty optional, with the reason in the caller's error string.
 */
#include "backend/client/HttpConnection.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/backend/ScriptedHttpPeer.hpp"

using backend::HttpConnection;
using Reply = ScriptedHttpPeer::Reply;

namespace {

// The body `{}` is exactly the two bytes announced and nothing asks for a close, so another
// request can follow on the same connection.
const Reply kPlain{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"};

// Only the port and the read timeout vary. Five seconds leave room for a slow machine, and the
// timeout test passes 200 ms to stay short.
HttpConnection::Settings To(const ScriptedHttpPeer& peer,
                            std::chrono::milliseconds readTimeout = std::chrono::seconds(5)) {
    return {"127.0.0.1", peer.Port(), false, {}, std::chrono::seconds(2), readTimeout};
}

// The null pointer means that the request has no body at all; such a request must carry no
// Content-Length, which is checked further down.
std::optional<HttpConnection::Answer> Get(HttpConnection& connection, std::string& error) {
    return connection.Exchange("GET", "/v1/ping", "", nullptr, error);
}

struct Framed {
    const char* name;
    Reply reply;
    int status;
    const char* body;
    // 1 when the first answer leaves the socket usable, 2 when that answer or its HTTP version
    // ends the connection.
    int connections;  // for this answer and a plain one after it
};

TEST(HttpConnectionTest, AnswersAreReadByTheirLengthTheirChunksOrToTheClose) {
    // In "chunks" the sizes 3 and 2 give "hel" and "lo"; the extension after the semicolon and the
    // trailer field are read but not handed on. "lower case" needs field names matched without
    // regard to case and spaces trimmed from the value. HTTP/1.0 does not keep connections by
    // default, hence 2. A 204 has no body whatever its length says: waiting for those 5 bytes
    // would run into the timeout.
    const Framed cases[] = {
        {"length", {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, 200, "hello", 1},
        {"lower case", {"HTTP/1.1 200 OK\r\ncontent-length:5 \r\n\r\nhello"}, 200, "hello", 1},
        {"chunks",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\n"
          "Trailer: a\r\n\r\n"},
         200,
         "hello",
         1},
        {"closing",
         {"HTTP/1.1 403 No\r\nConnection: close\r\nContent-Length: 5\r\n\r\nhello", true},
         403,
         "hello",
         2},
        {"to the close", {"HTTP/1.1 200 OK\r\n\r\nhello", true}, 200, "hello", 2},
        {"older version", {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello"}, 200, "hello", 2},
        {"interim first",
         {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 5\r\n\r\nhello"},
         201,
         "hello",
         1},
        {"no content", {"HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n"}, 204, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Peer and connection are made anew for each case, so the accept count starts at zero. The
        // plain reply is next in the script whichever connection the second request arrives on.
        ScriptedHttpPeer peer({c.reply, kPlain});
        HttpConnection connection(To(peer));
        std::string error;
        auto first = Get(connection, error);
        ASSERT_TRUE(first) << error;
        EXPECT_EQ(first->status, c.status);
        EXPECT_EQ(first->body, c.body);
        // The second exchange shows that the first took exactly its own bytes: anything left over
        // on a kept socket would be read as the start of this answer.
        auto second = Get(connection, error);
        ASSERT_TRUE(second) << error;
        EXPECT_EQ(second->body, "{}");
        EXPECT_EQ(peer.Accepted(), c.connections);
    }
}

TEST(HttpConnectionTest, ABrokenAnswerFailsItsRequestAndTheNextOneConnectsAgain) {
    // Each reply breaks one rule of the format. The huge length has twenty nines, more than 64
    // bits can hold, so it must be refused and not wrap around. In "chunk end" the size is 2, so
    // after "he" a line end is due but "ll" follows. "endless head" sends 70000 bytes of one field
    // with no line end.
    const std::pair<const char*, Reply> cases[] = {
        {"not HTTP", {"SSH-2.0-x\r\n\r\n"}},
        {"status", {"HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n"}},
        {"length", {"HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello"}},
        {"huge length", {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n"}},
        {"field", {"HTTP/1.1 200 OK\r\nno colon\r\n\r\n"}},
        {"short body", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello", true}},
        {"chunk size", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", true}},
        {"chunk end",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n0\r\n\r\n"}},
        {"endless head", {"HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a'), true}},
        {"nothing", {"", true}},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        ScriptedHttpPeer peer({reply, kPlain});
        HttpConnection connection(To(peer));
        std::string error;
        EXPECT_FALSE(Get(connection, error));
        // The text is checked only after a failure; whether an exchange worked is told by the
        // returned optional.
        EXPECT_FALSE(error.empty());
        auto next = Get(connection, error);
        ASSERT_TRUE(next) << error;
        EXPECT_EQ(next->body, "{}");
        // Two accepts mean that the failed exchange gave up its socket, where unread bytes could
        // spoil the next answer. For "nothing" it also shows that a fresh connection is not tried
        // again: a repeat would have met the plain reply and the first Get would have succeeded.
        EXPECT_EQ(peer.Accepted(), 2);
    }
}

TEST(HttpConnectionTest, AKeptConnectionThatTheServiceClosedIsMadeAgain) {
    // The close follows a complete answer, so the first request succeeds and the connection looks
    // reusable until the end is noticed.
    ScriptedHttpPeer peer({{kPlain.bytes, true}, kPlain});
    HttpConnection connection(To(peer));
    std::string error;
    ASSERT_TRUE(Get(connection, error)) << error;
    while (peer.Ended() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Ended() tells what the peer has done; the pause gives the close time to reach the client's
    // socket before the next request.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto again = Get(connection, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(peer.Accepted(), 2);
}

// The service ends a kept connection on its own between requests: a read that meets the end
// before any of its answer is sent again on a new connection; a write is never sent twice.
TEST(HttpConnectionTest, AKeptConnectionEndedUnderARequestSendsAgainOnlyAReadThatGotNothing) {
    struct Case {
        const char* name;
        // Answers the request that goes out on the kept connection.
        Reply second;
        const char* method;
        bool answered;
        int connections;
    };
    const std::string body = "{}";
    const Case cases[] = {
        {"a read, nothing back", {"", true}, "GET", true, 2},
        {"a write, nothing back", {"", true}, "PUT", false, 1},
        {"a read, half an answer", {"HTTP/1.1 200 OK\r\nContent-Le", true}, "GET", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third reply is there for a repeat; where none is allowed it stays unused.
        ScriptedHttpPeer peer({kPlain, c.second, kPlain});
        HttpConnection connection(To(peer));
        std::string error;
        // This exchange turns the connection into a kept one. Without it the next request would go
        // out on a fresh socket, where an empty answer is a plain failure.
        ASSERT_TRUE(Get(connection, error)) << error;
        bool write = std::string_view(c.method) != "GET";
        auto answer = connection.Exchange(c.method, "/v1/db/a", "", write ? &body : nullptr, error);
        EXPECT_EQ(answer.has_value(), c.answered) << error;
        EXPECT_EQ(peer.Accepted(), c.connections);
        // Three requests are the first one, the lost one and its repeat; two mean that nothing was
        // repeated. For the PUT this shows that the peer saw it once, although the client cannot
        // know whether it was carried out.
        EXPECT_EQ(peer.Requests().size(), c.answered ? 3u : 2u);
    }
}

TEST(HttpConnectionTest, RequestsCarryTheirHeadAndBodyAndRefuseLineBreaks) {
    ScriptedHttpPeer peer({kPlain, kPlain});
    HttpConnection connection(To(peer));
    std::string error, body = R"({"a":1})";
    ASSERT_TRUE(connection.Exchange("PUT", "/v1/db/a", "Bearer t", &body, error)) << error;
    ASSERT_TRUE(Get(connection, error)) << error;
    // A line break inside a value would end its line early and turn `X: y` into a field of its
    // own. The target tries CR LF, the authorization a bare LF.
    for (auto [target, authorization] : {std::pair{"/a\r\nX: y", ""}, {"/a", "Bearer t\nX: y"}})
        EXPECT_FALSE(connection.Exchange("GET", target, authorization, nullptr, error));
    auto requests = peer.Requests();
    // Still two: the refused requests never reached the peer.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].starts_with("PUT /v1/db/a HTTP/1.1\r\n"));
    EXPECT_NE(requests[0].find("\r\nAuthorization: Bearer t\r\n"), std::string::npos);
    // The length counts the bytes of `{"a":1}`, which are 7.
    EXPECT_NE(requests[0].find("\r\nContent-Length: 7\r\n"), std::string::npos);
    EXPECT_TRUE(requests[0].ends_with("\r\n\r\n" + body));
    EXPECT_TRUE(requests[1].starts_with("GET /v1/ping HTTP/1.1\r\n"));
    EXPECT_EQ(requests[1].find("Content-Length"), std::string::npos);
}

TEST(HttpConnectionTest, ASilentServiceTimesOutAndAStopCutsAWaitingRequest) {
    {
        // The peer sends nothing and leaves the connection open, so it is the read timeout that
        // ends the wait.
        ScriptedHttpPeer peer({{"", false, true}});
        HttpConnection connection(To(peer, std::chrono::milliseconds(200)));
        std::string error;
        EXPECT_FALSE(Get(connection, error));
        EXPECT_EQ(error, "timed out");
    }
    ScriptedHttpPeer peer({{"", false, true}, kPlain});
    HttpConnection connection(To(peer));
    // Stop is called from a second thread once the peer has recorded the request, so that it meets
    // Get while it waits for the answer and not before it has begun.
    std::thread stopper([&] {
        while (peer.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        connection.Stop();
    });
    std::string error;
    EXPECT_FALSE(Get(connection, error));
    stopper.join();
    // A stop lasts: the next request fails although a plain reply is waiting in the script, and
    // the accept count stays at 1 because no new connection is tried.
    EXPECT_FALSE(Get(connection, error));
    EXPECT_EQ(error, "stopped");
    EXPECT_EQ(peer.Accepted(), 1);
}

TEST(HttpConnectionTest, NoServiceFailsAtOnce) {
    int port;
    {
        // The peer lives just long enough to be given a port. When its scope ends nothing listens
        // there, so the connect is refused instead of waiting for a timeout.
        ScriptedHttpPeer gone({});
        port = gone.Port();
    }
    HttpConnection connection({"127.0.0.1", port, false, {}, std::chrono::seconds(2), {}});
    std::string error;
    EXPECT_FALSE(Get(connection, error));
    EXPECT_NE(error.find("cannot connect"), std::string::npos);
}

}  // namespace
