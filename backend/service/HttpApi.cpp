/*
 * Turns HTTP requests into calls on the tree, the listener hub, the auth service and the
 * registered operations, and turns results and refusals into JSON answers. Routes that take a body
 * pass through withBody, which reads it under a limit and hands it to the route's handler inside
 * Guarded, so a handler reports failure simply by throwing. A handler works out the caller and
 * parses its input before it calls the service. The handlers capture this object by pointer and it
 * keeps references to its services, so all of them must outlive the server's work.
 */
#include "backend/service/HttpApi.hpp"

#include <set>

#include "backend/service/ApiError.hpp"

namespace backend {

namespace {
// A strict dump throws on bytes that are not UTF-8, which here would cost the peer its error
// answer; the replacing mode cannot fail that way.
void SendJson(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    // A refusal may quote what the peer sent, which need not be UTF-8.
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                         "application/json");
}

// The code travels as its number, for example 7 for NotFound, so the values of the enum are part
// of what clients depend on.
void SendError(httplib::Response& response, int status, ErrorCode code,
               const std::string& message) {
    SendJson(response, status,
             {{"error", {{"code", static_cast<int>(code)}, {"message", message}}}});
}

// Runs a handler; a refusal becomes its error answer, anything else an internal error.
template <class Work>
void Guarded(httplib::Response& response, Work&& work) {
    // ApiError is caught ahead of the general case so that its own status and code win over the
    // 500. Something thrown that is not a std::exception passes through to the server's exception
    // handler.
    try {
        work();
    } catch (const ApiError& error) {
        SendError(response, error.HttpStatus(), error.Code(), error.what());
    } catch (const std::exception& error) {
        SendError(response, 500, ErrorCode::Internal,
                  std::string("internal error: ") + error.what());
    }
}

// The checks run in this order because the lookup on a const Json needs an object that already
// holds the key. An empty string counts as present and is passed on.
std::string Field(const Json& body, const char* name) {
    if (!body.is_object() || !body.contains(name) || !body[name].is_string())
        throw ApiError(400, ErrorCode::InvalidRequest,
                       std::string("missing text field \"") + name + "\"");
    return body[name].get<std::string>();
}

// A text field that may be left out (empty then).
std::string OptionalField(const Json& body, const char* name) {
    // Only a missing field reads as empty. One that is there with another type, such as null or 5,
    // goes on to Field and is refused.
    if (!body.is_object() || !body.contains(name)) return {};
    return Field(body, name);
}

// The path is the optional group of the route's pattern: "/v1/db/a/b" yields "/a/b" with its
// leading slash, and a bare "/v1/db" yields the empty text.
TreePath PathOf(const httplib::Request& request) {
    return TreePath::Parse(request.matches.size() > 1 ? request.matches[1].str() : std::string());
}

std::string StatusText(int status) {
    switch (status) {
        case 404:
            return "no such route";
        case 413:
            return "the body is too large";
        case 400:
            return "bad request";
        default:
            return "request failed";
    }
}

// With exceptions switched off, the parser marks a failure as a discarded value. Checking that
// mark gives the peer a 400; a parser exception would end as a 500 in Guarded.
Json Parsed(const std::string& text) {
    Json body = Json::parse(text, nullptr, false);
    if (body.is_discarded())
        throw ApiError(400, ErrorCode::InvalidRequest, "the body is not valid JSON");
    return body;
}

// The body, however it is sent (with a length, in chunks or until the connection closes), read
// only as far as `limit`: the library bounds only bodies that announce their length. A refused
// body is left unread, so the connection closes after the answer.
std::string ReadBody(const httplib::Request& request, httplib::Response& response,
                     const httplib::ContentReader& reader, std::size_t limit) {
    // Set before anything can throw, so every refusal below carries the header; only a body read
    // to its end takes it off again and keeps the connection usable.
    response.set_header("Connection", "close");
    if (request.is_multipart_form_data())
        throw ApiError(400, ErrorCode::InvalidRequest, "the body must be JSON");
    std::string body;
    bool tooLarge = false;
    bool read = reader([&](const char* bytes, std::size_t length) {
        // Written as a subtraction because the body never grows past the limit, so the difference
        // cannot wrap. With a limit of 10 and 8 bytes held, a piece of 2 still fits and a piece of
        // 3 is refused.
        if (length > limit - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(bytes, length);
        return true;
    });
    // The library sets 413 itself when the announced length is too large. This test has to precede
    // the one on `read`, since an oversized body also makes the read fail and would be reported as
    // a 400.
    if (tooLarge || response.status == 413)
        throw ApiError(413, ErrorCode::PayloadTooLarge, StatusText(413));
    if (!read) throw ApiError(400, ErrorCode::InvalidRequest, "the body could not be read");
    response.headers.erase("Connection");
    return body;
}
}  // namespace

HttpApi::HttpApi(TreeService& tree, ListenerHub& hub, AuthService& auth,
                 const OperationRegistry& operations)
    : tree(tree), hub(hub), auth(auth), operations(operations) {}

// A request without the header passes the empty text on, so Authenticate decides what a caller
// without a credential may be.
RequestAuth HttpApi::Caller(const httplib::Request& request) const {
    return auth.Authenticate(request.get_header_value("Authorization"));
}

// Takes plain texts and no request object, so a server that has parsed the request itself can call
// it too. GetAnswer delivers finished JSON text, which goes out as it is without another dump.
void HttpApi::AnswerRead(const std::string& authorization, const std::string& path,
                         httplib::Response& response) {
    Guarded(response, [&] {
        RequestAuth caller = auth.Authenticate(authorization);
        response.status = 200;
        response.set_content(tree.GetAnswer(caller, TreePath::Parse(path)), "application/json");
    });
}

void HttpApi::Register(httplib::Server& server, std::size_t maxBodyBytes) {
    // Bounds bodies that announce their length; ReadBody applies the same number to the others.
    server.set_payload_max_length(maxBodyBytes);
    // The library calls this for error statuses, including those a handler has already answered. A
    // body that is already there is kept; only bare statuses, such as a GET without a route, get
    // the JSON form.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        ErrorCode code = response.status == 404   ? ErrorCode::NotFound
                         : response.status == 413 ? ErrorCode::PayloadTooLarge
                                                  : ErrorCode::InvalidRequest;
        SendError(response, response.status, code, StatusText(response.status));
    });
    // The last net for what escapes a handler, for instance a thrown value that is not a
    // std::exception.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            SendError(response, 500, ErrorCode::Internal, "internal error");
        });
    // The library reads the whole body of any other method before routing it.
    server.set_pre_routing_handler(
        [](const httplib::Request& request, httplib::Response& response) {
            // A DELETE, for example, gets its 405 here. Its body is still unread at that point, so
            // the connection has to close, or those bytes would be taken for the next request.
            static const std::set<std::string> known = {"GET",  "HEAD", "OPTIONS",
                                                        "POST", "PUT",  "PATCH"};
            if (known.count(request.method)) return httplib::Server::HandlerResponse::Unhandled;
            response.set_header("Connection", "close");
            SendError(response, 405, ErrorCode::InvalidRequest, "method not allowed");
            return httplib::Server::HandlerResponse::Handled;
        });

    // Every route that takes a body reads it through here.
    auto withBody = [maxBodyBytes](auto handler) {
        // The returned function outlives Register, so the limit and the handler are captured by
        // copy. ReadBody runs inside Guarded, which turns its refusals into answers, and it
        // finishes before the handler looks at the caller or the path.
        return [maxBodyBytes, handler](const httplib::Request& request, httplib::Response& response,
                                       const httplib::ContentReader& reader) {
            Guarded(response, [&] {
                handler(request, response, ReadBody(request, response, reader, maxBodyBytes));
            });
        };
    };

    // What a client's connectivity probe fetches: an answer without a sign-in or a record.
    server.Get("/v1/ping", [](const httplib::Request&, httplib::Response& response) {
        SendJson(response, 200, {{"ok", true}});
    });

    // The pattern must match the whole path: "/v1/db" and "/v1/db/x" fit, "/v1/dbx" does not.
    const char* dbRoute = R"(/v1/db(/.*)?)";
    server.Get(dbRoute, [this](const httplib::Request& request, httplib::Response& response) {
        // The mere presence of the parameter selects a query, even with an empty value; everything
        // else is a plain read.
        if (!request.has_param("orderByChild")) {
            AnswerRead(request.get_header_value("Authorization"),
                       request.matches.size() > 1 ? request.matches[1].str() : std::string(),
                       response);
            return;
        }
        Guarded(response, [&] {
            RequestAuth caller = Caller(request);
            TreePath path = PathOf(request);
            TreePath child = TreePath::Parse(request.get_param_value("orderByChild"));
            // The optional keeps "no filter" apart from a filter for null. The parameter is JSON,
            // so a text needs its quotes: equalTo=5 compares with a number, equalTo="5" with a
            // text.
            std::optional<Json> equalTo;
            if (request.has_param("equalTo")) {
                equalTo = Json::parse(request.get_param_value("equalTo"), nullptr, false);
                if (equalTo->is_discarded())
                    throw ApiError(400, ErrorCode::InvalidRequest, "equalTo is not valid JSON");
            }
            SendJson(response, 200, {{"children", tree.Query(caller, path, child, equalTo)}});
        });
    });
    // The body null is valid JSON and reaches Set as a null value, whereas an empty body does not
    // parse and is refused with a 400.
    server.Put(dbRoute, withBody([this](const httplib::Request& request,
                                        httplib::Response& response, const std::string& body) {
                   RequestAuth caller = Caller(request);
                   TreePath path = PathOf(request);
                   tree.Set(caller, path, Parsed(body));
                   SendJson(response, 200, {{"ok", true}});
               }));
    server.Patch(dbRoute, withBody([this](const httplib::Request& request,
                                          httplib::Response& response, const std::string& body) {
                     RequestAuth caller = Caller(request);
                     TreePath path = PathOf(request);
                     tree.Update(caller, path, Parsed(body));
                     SendJson(response, 200, {{"ok", true}});
                 }));

    server.Get(R"(/v1/listen(/.*)?)", [this](const httplib::Request& request,
                                             httplib::Response& response) {
        Guarded(response, [&] {
            RequestAuth caller = Caller(request);
            TreePath path = PathOf(request);
            std::string events =
                request.has_param("events") ? request.get_param_value("events") : "value";
            // Once this check has passed, anything other than "value" must be "children", which
            // the choice of the kind below relies on.
            if (events != "value" && events != "children")
                throw ApiError(400, ErrorCode::InvalidRequest,
                               "events must be \"value\" or \"children\"");
            auto kind =
                events == "value" ? ListenerStream::Kind::Value : ListenerStream::Kind::Children;
            // Subscribing comes before the provider is set, so a refusal such as too many
            // listeners still becomes an ordinary error answer. A refused read permission does not
            // throw; it arrives as an event on the stream.
            auto stream = hub.Subscribe(kind, path, caller, request.remote_addr);
            response.set_header("Cache-Control", "no-cache");
            // The library calls the provider over and over after this handler has returned, hence
            // outside Guarded. Both functions hold the stream by shared pointer, which keeps it
            // alive until the answer is over; the second one then takes it off the hub, whether
            // the sending succeeded or not.
            response.set_chunked_content_provider(
                "text/event-stream",
                [stream](std::size_t, httplib::DataSink& sink) {
                    bool closed = false;
                    auto events = stream->Take(kListenerPing, closed);
                    for (const auto& event : events)
                        if (!sink.write(event.data(), event.size())) return false;
                    // A line that starts with a colon is a comment in server-sent events, so
                    // clients skip it. Writing it on a quiet stream also reveals a connection that
                    // has gone, as the failed write ends the provider.
                    static const std::string ping = ": ping\n\n";
                    if (events.empty() && !closed && !sink.write(ping.data(), ping.size()))
                        return false;
                    // Comes after the writes, so the last events of a closed stream, such as
                    // "permission_denied", still reach the client.
                    if (closed) sink.done();
                    return true;
                },
                [this, stream](bool) { hub.Unsubscribe(stream); });
        });
    });

    // The fields are taken out while the arguments are evaluated, so a missing email or password
    // is refused before the auth service is called. The same holds for the other sign-in routes.
    server.Post(
        "/v1/auth/signup", withBody([this](const httplib::Request& request,
                                           httplib::Response& response, const std::string& text) {
            Json body = Parsed(text);
            SendJson(response, 200,
                     auth.CreateAccount(Field(body, "email"), Field(body, "password"),
                                        request.remote_addr, OptionalField(body, "deviceId"))
                         .ToJson());
        }));
    server.Post("/v1/auth/signin",
                withBody([this](const httplib::Request& request, httplib::Response& response,
                                const std::string& text) {
                    Json body = Parsed(text);
                    SendJson(response, 200,
                             auth.SignIn(Field(body, "email"), Field(body, "password"),
                                         request.remote_addr, OptionalField(body, "deviceId"))
                                 .ToJson());
                }));
    server.Post(
        "/v1/auth/provider", withBody([this](const httplib::Request& request,
                                             httplib::Response& response, const std::string& text) {
            Json body = Parsed(text);
            SendJson(response, 200,
                     auth.SignInWithProvider(Field(body, "token"), Field(body, "nonce"),
                                             request.remote_addr, OptionalField(body, "deviceId"))
                         .ToJson());
        }));
    // Does not collide with "/v1/auth/provider", because a route has to match the whole path.
    server.Post("/v1/auth/provider/register",
                withBody([this](const httplib::Request& request, httplib::Response& response,
                                const std::string& text) {
                    Json body = Parsed(text);
                    SendJson(response, 200,
                             {{"uid", auth.RegisterWithProvider(
                                          Field(body, "token"), Field(body, "nonce"),
                                          request.remote_addr, OptionalField(body, "deviceId"))}});
                }));
    // Neither this route nor the sign-out looks at the Authorization header: the refresh token in
    // the body is the credential.
    server.Post(
        "/v1/auth/refresh", withBody([this](const httplib::Request&, httplib::Response& response,
                                            const std::string& text) {
            Json body = Parsed(text);
            SendJson(response, 200,
                     auth.Refresh(Field(body, "refreshToken"), OptionalField(body, "deviceId"))
                         .ToJson());
        }));
    server.Post("/v1/auth/signout",
                withBody([this](const httplib::Request&, httplib::Response& response,
                                const std::string& text) {
                    Json body = Parsed(text);
                    auth.SignOut(Field(body, "refreshToken"));
                    SendJson(response, 200, {{"ok", true}});
                }));
    server.Get("/v1/auth/user",
               [this](const httplib::Request& request, httplib::Response& response) {
                   Guarded(response, [&] {
                       Account account = auth.CurrentUser(Caller(request));
                       SendJson(response, 200,
                                {{"uid", account.id},
                                 {"displayName", account.displayName},
                                 {"email", account.email}});
                   });
               });

    // The name may not contain a slash, so "/v1/call/a/b" falls through to the unknown routes at
    // the end.
    server.Post(R"(/v1/call/([A-Za-z0-9_.\-]+))",
                withBody([this](const httplib::Request& request, httplib::Response& response,
                                const std::string& text) {
                    RequestAuth caller = Caller(request);
                    // Tested before the lookup, so a caller who is not signed in gets the same 401
                    // for existing and unknown operations.
                    if (!caller.signedIn)
                        throw ApiError(401, ErrorCode::Unauthenticated,
                                       "operations need a signed-in caller");
                    const auto* operation = operations.Find(request.matches[1].str());
                    if (!operation)
                        throw ApiError(404, ErrorCode::NotFound,
                                       "no such operation: " + request.matches[1].str());
                    // An operation without arguments may be called with no body at all. Other
                    // valid JSON, even a list or null, is passed on for the operation to judge.
                    Json args = text.empty() ? Json::object() : Parsed(text);
                    // The operation is handed the transaction to work on, and the answer is
                    // written only after RunTransaction has returned. A throw on the way therefore
                    // becomes an error answer and never a result.
                    Json result = tree.RunTransaction([&](TreeTransaction& transaction) {
                        return (*operation)(caller, args, transaction);
                    });
                    SendJson(response, 200, {{"result", result}});
                }));

    // Anything else with a body is answered without reading it.
    auto unknown = [](const httplib::Request&, httplib::Response& response,
                      const httplib::ContentReader&) {
        response.set_header("Connection", "close");
        SendError(response, 404, ErrorCode::NotFound, StatusText(404));
    };
    // These must be registered last: the library tries the patterns in the order they were added,
    // so ".*" placed earlier would swallow the real routes.
    server.Post(".*", unknown);
    server.Put(".*", unknown);
    server.Patch(".*", unknown);
}

}  // namespace backend
