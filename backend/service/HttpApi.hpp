#pragma once

#include <httplib.h>

#include <chrono>

#include "backend/service/AuthService.hpp"
#include "backend/service/ListenerHub.hpp"
#include "backend/service/OperationRegistry.hpp"
#include "backend/service/TreeService.hpp"

namespace backend {

// The HTTP routes (JSON in and out; errors are {"error": {"code": N, "message": "..."}}):
//   GET    /v1/db/<path>                      {"exists", "value", "children"}
//   GET    /v1/db/<path>?orderByChild=C[&equalTo=JSON]   {"children": [{"key", "value"}...]}
//   PUT    /v1/db/<path>   body: a value (null deletes)
//   PATCH  /v1/db/<path>   body: {"relative/path": value, ...} merged in one step
//   GET    /v1/listen/<path>?events=value|children   server-sent events (see ListenerHub)
//   POST   /v1/auth/signup {"email", "password"}   /v1/auth/signin {"email", "password"}
//   POST   /v1/auth/provider {"token", "nonce"}   /v1/auth/refresh {"refreshToken"}
//   POST   /v1/auth/provider/register {"token", "nonce"}   {"uid"}, no session
//   POST   /v1/auth/signout {"refreshToken"}   GET /v1/auth/user
//   POST   /v1/call/<operation>   body: the arguments; answers {"result": ...}
//   GET    /v1/ping   {"ok": true}, without a sign-in (the clients' connectivity probe)
// Credentials travel in "Authorization: Bearer <session token>", "Service <key>" or
// "Record <key>" (a game server's key for its own record).
class HttpApi {
public:
    HttpApi(TreeService& tree, ListenerHub& hub, AuthService& auth,
            const OperationRegistry& operations);

    void Register(httplib::Server& server, std::size_t maxBodyBytes);
    // GET of the tree at `path` (below "/v1/db") with the request's Authorization.
    void AnswerRead(const std::string& authorization, const std::string& path,
                    httplib::Response& response);

    static constexpr std::chrono::milliseconds kListenerPing{5000};

private:
    RequestAuth Caller(const httplib::Request& request) const;

    TreeService& tree;
    ListenerHub& hub;
    AuthService& auth;
    const OperationRegistry& operations;
};

}  // namespace backend
