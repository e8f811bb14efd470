/*
 * Checks the HTTP face of the service against a real backend process, started anew for each test
 * in a temporary folder. Tests about statuses, error codes and JSON bodies go through TestHttp;
 * those about exact bytes, order or timing write their requests by hand over RawConnection.
 * TestRules decides what clients may touch: anyone may read and write open, nobody secret, and
 * users/$uid belongs to the account with that id.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "backend/service/SessionIssuer.hpp"
#include "backend/shared/Ed25519KeyFile.hpp"
#include "backend/shared/SignedToken.hpp"
#include "tests/backend/BackendProcess.hpp"
#include "tests/backend/RawConnection.hpp"
#include "tests/backend/TestHttp.hpp"
#include "tests/backend/TestRules.hpp"

namespace {

const char* kServiceKey = "a-service-key-for-game-servers-0123456789";

class ServiceHttpTest : public ::testing::Test {
protected:
    ServiceHttpTest() {
        // The temporary stream is destroyed at the end of this statement, so the key is on disk
        // before the backend is started with its path.
        std::ofstream(folder.Path() / "service.key") << kServiceKey << "\n";
        auto options = BackendProcess::TestOptions();
        options.insert(options.end(),
                       {"--service-key-file", (folder.Path() / "service.key").string()});
        backend = std::make_unique<BackendProcess>(folder.Path() / "data", TestRules(), options);
        http = std::make_unique<TestHttp>(backend->Port());
    }

    // Signs with the backend's own secret key, read from its data folder, so the signature is
    // genuine and the expiry is what the service has to object to. With iat 1000 seconds and exp
    // 100 seconds in the past, the token lasted 900 seconds. The backend must already have written
    // its key file.
    std::string ExpiredToken(const std::string& uid) {
        auto key = backend::Ed25519KeyFile::ReadSecret(folder.Path() / "data" /
                                                       backend::SessionIssuer::kSecretKeyFile);
        EXPECT_TRUE(key);
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        return backend::SignedToken::Sign({{"iss", "farhollow-backend"},
                                           {"aud", "farhollow"},
                                           {"sub", uid},
                                           {"name", ""},
                                           {"iat", now - 1000},
                                           {"exp", now - 100}},
                                          *key);
    }

    // Members are destroyed in reverse order: the client first, then the backend, and last the
    // folder the backend works in.
    TempFolder folder;
    std::unique_ptr<BackendProcess> backend;
    std::unique_ptr<TestHttp> http;
};

TEST_F(ServiceHttpTest, BadInputGetsAClearErrorAndWritesNothing) {
    auto grant = http->SignUp("ann@example.com");
    std::string ann = TestHttp::Bearer(grant);
    // An empty authorization sends no header at all. The status is the HTTP one; code is the
    // number inside the error object of the body.
    struct Case {
        const char* name;
        const char* method;
        std::string target;
        std::string body;
        std::string authorization;
        int status;
        int code;
    };
    // Each row is meant to have a single fault. The over-large body, for instance, is a
    // well-formed JSON string of 1,100,002 bytes, quotes included, so only its size can be
    // refused. The rows that expect 403 carry a valid sign-in, which separates a refusal by the
    // rules from a 401 for a bad credential.
    const std::vector<Case> cases = {
        {"malformed JSON", "PUT", "/v1/db/open/a", "{bad", "", 400, 1},
        {"invalid key in the path", "PUT", "/v1/db/open/a.b", "1", "", 400, 2},
        {"invalid key in the value", "PUT", "/v1/db/open/a", R"({"ok": 1, "x$y": 1})", "", 400, 2},
        {"empty path segment", "PUT", "/v1/db/open//a", "1", "", 400, 2},
        {"update that is not an object", "PATCH", "/v1/db/open", "[1]", "", 400, 1},
        {"overlapping update", "PATCH", "/v1/db/open", R"({"a": 1, "a/b": 2})", "", 400, 2},
        {"unknown route", "GET", "/v1/nowhere", "", "", 404, 7},
        {"unknown operation", "POST", "/v1/call/nothing", "{}", ann, 404, 7},
        {"operation without sign-in", "POST", "/v1/call/test.add", R"({"amount": 1})", "", 401, 4},
        {"over-large body", "PUT", "/v1/db/open/a", "\"" + std::string(1100000, 'x') + "\"", "",
         413, 6},
        {"garbage token", "PUT", "/v1/db/open/a", "1", "Bearer garbage", 401, 4},
        {"expired token", "PUT", "/v1/db/open/a", "1", "Bearer " + ExpiredToken(grant["uid"]), 401,
         5},
        {"unknown scheme", "GET", "/v1/db/open", "", "Basic abc", 401, 4},
        {"wrong service key", "GET", "/v1/db/open", "", "Service wrong", 401, 4},
        {"rule refusal", "PUT", "/v1/db/secret/a", "1", ann, 403, 3},
        {"another account's data", "PUT", "/v1/db/users/someone/x", "1", ann, 403, 3},
        {"default deny", "PUT", "/v1/db/elsewhere", "1", ann, 403, 3},
        {"bad listener kind", "GET", "/v1/listen/open?events=bogus", "", "", 400, 1},
        {"malformed equalTo", "GET", "/v1/db/open?orderByChild=x&equalTo=%7Bbad", "", "", 400, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = http->Send(c.method, c.target, c.body, c.authorization);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.Code(), c.code);
        EXPECT_TRUE(answer.body["error"]["message"].is_string());
        EXPECT_FALSE(answer.body["error"]["message"].get<std::string>().empty());
    }
    // Reading the parent covers all the refused writes below open at once, among them the first
    // half of the overlapping update, which would have left a value at open/a.
    auto open = http->Send("GET", "/v1/db/open");
    EXPECT_EQ(open.status, 200);
    EXPECT_EQ(open.body["exists"], false);
}

// What the clients' connectivity probe fetches.
TEST_F(ServiceHttpTest, ThePingAnswersWithoutASignIn) {
    auto answer = http->Send("GET", "/v1/ping");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body["ok"], true);
}

// The service key is compared with the rules from both sides. It reads users/$uid, which the rules
// give to the owner only, and queries users as a whole, for which they have no read rule. It is
// refused a write even below open, where anyone else may write. An operation answers 401 instead
// of 403, because the key does not count as a signed-in account.
TEST_F(ServiceHttpTest, TheServiceCredentialReadsEverythingAndWritesNothing) {
    auto grant = http->SignUp("ann@example.com");
    std::string path = "/v1/db/users/" + grant["uid"].get<std::string>();
    ASSERT_EQ(
        http->Send("PUT", path + "/skins/red", R"({"modelId": 3})", TestHttp::Bearer(grant)).status,
        200);
    std::string service = std::string("Service ") + kServiceKey;
    auto read = http->Send("GET", path + "/skins", "", service);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.body["value"], nlohmann::json::parse(R"({"red": {"modelId": 3}})"));
    // orderByChild takes a path below each child, so this compares users/<uid>/skins/red/modelId
    // with 3 and finds the one account that stored it.
    EXPECT_EQ(
        http->Send("GET", "/v1/db/users?orderByChild=skins/red/modelId&equalTo=3", "", service)
            .body["children"]
            .size(),
        1u);
    auto write = http->Send("PUT", path + "/skins/blue", R"({"modelId": 4})", service);
    EXPECT_EQ(write.status, 403);
    EXPECT_EQ(write.Code(), 3);
    EXPECT_EQ(http->Send("PUT", "/v1/db/open/x", "1", service).status, 403);
    EXPECT_EQ(http->Send("POST", "/v1/call/test.add", R"({"amount": 1})", service).status, 401);
}

// The counter shows what was committed: 5 after the first call, and 7 after the last. Had the
// refused call kept its write of 100, the last answer would be 107. The call with a text amount
// has to leave the counter alone too.
TEST_F(ServiceHttpTest, OperationsCommitWholeOrNotAtAll) {
    auto grant = http->SignUp("ann@example.com");
    std::string ann = TestHttp::Bearer(grant);
    auto first = http->Send("POST", "/v1/call/test.add", R"({"amount": 5})", ann);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body["result"]["counter"], 5);
    auto refused =
        http->Send("POST", "/v1/call/test.add", R"({"amount": 100, "failAfterWrite": true})", ann);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.Code(), 17);
    auto bad = http->Send("POST", "/v1/call/test.add", R"({"amount": "many"})", ann);
    EXPECT_EQ(bad.status, 400);
    EXPECT_EQ(
        http->Send("POST", "/v1/call/test.add", R"({"amount": 2})", ann).body["result"]["counter"],
        7);
}

// A client may send its next requests before the answers come: each is answered, in order,
// and a write is seen by the read sent after it.
TEST_F(ServiceHttpTest, RequestsSentTogetherAreEachAnsweredInOrder) {
    // All three requests leave in one Send. The body "42" is followed directly by the next request
    // line, so the service has to use Content-Length to find where the PUT ends.
    RawConnection connection(backend->Port(), "127.0.0.1");
    ASSERT_TRUE(connection.Connected());
    connection.Send(
        "PUT /v1/db/open/piped HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Content-Length: 2\r\n\r\n42"
        "GET /v1/db/open/piped HTTP/1.1\r\nHost: x\r\n\r\n"
        "GET /v1/ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // The last request asks the service to close once it has answered; read until it does.
    EXPECT_FALSE(connection.WaitFor("nothing after the last answer"));
    const std::string& received = connection.Received();
    // The PUT and the ping have the same body, so find gives the first of them and rfind the last.
    // If only one had arrived, both searches would give the same position, which cannot lie both
    // before and after the GET's answer.
    auto first = received.find("\r\n\r\n{\"ok\":true}");
    auto second = received.find("\"exists\":true,\"value\":42}");
    auto third = received.rfind("\r\n\r\n{\"ok\":true}");
    // npos is the largest value, so without this check a missing GET answer would let first <
    // second pass.
    ASSERT_NE(second, std::string::npos) << received;
    EXPECT_LT(first, second) << received;
    EXPECT_GT(third, second) << received;
    EXPECT_TRUE(received.ends_with("{\"ok\":true}")) << received;
}

// Answers that no body follows go out as they are written: an answer to HEAD, and the interim
// answer a client waits for before it sends its body.
TEST_F(ServiceHttpTest, AnswersWithoutABodyLeaveAtOnce) {
    // The request does not ask for a close, so the head has to arrive while the connection is
    // still open. The announced length, 11, is that of {"ok":true}, the body a GET would get.
    RawConnection head(backend->Port(), "127.0.0.1");
    head.Send("HEAD /v1/ping HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_TRUE(head.WaitFor("Content-Length: 11\r\n")) << head.Received();
    EXPECT_TRUE(head.WaitFor("\r\n\r\n")) << head.Received();

    RawConnection put(backend->Port(), "127.0.0.1");
    put.Send(
        "PUT /v1/db/open/later HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Content-Length: 1\r\nExpect: 100-continue\r\n\r\n");
    // The body goes out only after the interim answer has come. Without that answer the rest of
    // the exchange means nothing, so the test stops here.
    ASSERT_TRUE(put.WaitFor("HTTP/1.1 100 Continue\r\n\r\n")) << put.Received();
    put.Send("7");
    EXPECT_TRUE(put.WaitFor("{\"ok\":true}")) << put.Received();
    EXPECT_EQ(http->Send("GET", "/v1/db/open/later").body["value"], 7);
}

// Plain reads are answered apart from the other routes: every answer, with its head and the
// connection's fate, is the one the same read gets when it goes the general way (here, with a
// query that no read looks at), also when its head arrives in pieces.
TEST_F(ServiceHttpTest, PlainReadsAnswerAsTheGeneralRouteDoes) {
    auto grant = http->SignUp("ann@example.com");
    std::string uid = grant["uid"];
    ASSERT_EQ(http->Send("PUT", "/v1/db/open/x", R"({"a": [1, 2], "b": "text"})").status, 200);
    // fields holds whole header lines, each with its own line end, and is pasted into the request
    // as it stands. split sends the request in two pieces.
    struct Case {
        const char* name;
        std::string path;
        std::string fields;
        bool split = false;
    };
    // The rows cover found, missing, refused and malformed reads, and the headers that change an
    // answer. The lower-case row also leaves out the space after the colon. The last rows put a
    // line feed, dot segments and raw UTF-8 bytes into the path, which is why the request is built
    // by hand: nothing encodes or tidies them on the way.
    const std::vector<Case> cases = {
        {"a value", "/open/x", ""},
        {"a leaf", "/open/x/b", ""},
        {"nothing there", "/open/none", ""},
        {"the root", "", ""},
        {"refused", "/secret", ""},
        {"invalid key", "/open/a.b", ""},
        {"signed in", "/users/" + uid, "Authorization: " + TestHttp::Bearer(grant) + "\r\n"},
        {"named in lower case", "/users/" + uid,
         "authorization:" + TestHttp::Bearer(grant) + "\r\n"},
        {"garbage token", "/open/x", "Authorization: Bearer garbage\r\n"},
        {"closing", "/open/x", "Connection: close\r\n"},
        {"in pieces", "/open/x", "", true},
        {"a bare line feed", "/open/x\nY", ""},
        {"dot segments", "/open/../open/x", ""},
        {"plus and bytes above ASCII", "/open/a+b\xc3\xbc", ""},
    };
    // Returns all the bytes a fresh connection receives for one read with a ping sent behind it.
    // The ping shows the connection's fate: its answer follows if the read left the connection
    // open, and is absent if the read ended it. Its own Connection: close ends the exchange in the
    // other cases.
    auto exchange = [&](const Case& c, const std::string& query) {
        RawConnection connection(backend->Port(), "127.0.0.1");
        std::string request = "GET /v1/db" + c.path + query + " HTTP/1.1\r\nHost: x\r\n" +
                              c.fields + "\r\n" +
                              "GET /v1/ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
        // Twelve bytes cut the split request inside its path, after "GET /v1/db/o". The pause
        // below gives the service time to read that piece before the rest arrives.
        std::size_t first = c.split ? 12 : request.size();
        connection.Send(request.substr(0, first));
        if (c.split) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            connection.Send(request.substr(first));
        }
        EXPECT_FALSE(connection.WaitFor("nothing after the last answer"));
        return connection.Received();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string plain = exchange(c, "");
        // Two empty results would compare equal, so the plain one must first look like an HTTP
        // answer.
        EXPECT_TRUE(plain.starts_with("HTTP/1.1 ")) << plain;
        EXPECT_EQ(plain, exchange(c, "?general=1"));
    }
}

}  // namespace
