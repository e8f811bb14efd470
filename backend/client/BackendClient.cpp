/*
 * Turns account, tree and operation calls into jobs for the worker pool. A job sends its request
 * on the connection its worker lends it, packs the error or the decoded answer into a
 * BackendResult and passes that to Deliver, which picks the thread for the completion. Sign-in,
 * registration and sign-out requests carry an empty authorization, while tree and operation calls
 * go through Authorized. The session is shared by the jobs, the listeners and the caller's thread.
 * Listeners are not jobs: each has its own ListenerConnection, kept in a list under
 * listenersMutex.
 */
#include "backend/client/BackendClient.hpp"

#include "backend/shared/PercentEncoded.hpp"

namespace backend {

namespace {
// A field missing from the answer becomes an empty string, not an error.
BackendUser UserOf(const nlohmann::json& json) {
    return {json.value("uid", ""), json.value("displayName", ""), json.value("email", "")};
}
}  // namespace

// Members are built in the order the header declares them, so options is filled before the
// transport, the session and the pool are given it. They take this->options because the plain name
// means the parameter here, which ends with the constructor.
BackendClient::BackendClient(engine::World& world, BackendClientOptions options)
    : world(world),
      options(options),
      transport(this->options),
      session(this->options.protectedStorage, this->options.refreshMargin, this->options.deviceId),
      workers(std::make_unique<WorkerPool>(transport, this->options.workers)) {}

// The pool goes first, because its jobs use the transport, the session and Deliver through this.
// The listeners are then swapped out under the mutex but stopped outside it, so the lock isn't
// held while Stop runs, and the client's references to them are dropped while the transport and
// the session still exist.
BackendClient::~BackendClient() {
    workers.reset();
    std::vector<std::shared_ptr<ListenerConnection>> stopping;
    {
        std::lock_guard lock(listenersMutex);
        stopping.swap(listeners);
    }
    for (auto& listener : stopping) listener->Stop();
    stopping.clear();
}

// An empty callback is dropped at once. On the main loop the owner is checked when the posted
// function runs, not when it is posted, so an owner that goes away in between gets no call. That
// function captures the owner, the callback and the value but not this, so it doesn't need the
// client when it runs.
template <class Callback, class Value>
void BackendClient::Deliver(const CallOwner& owner, const Callback& done, Value value,
                            Delivery delivery) {
    if (!done) return;
    if (delivery == Delivery::Worker) {
        if (owner.Alive()) done(value);
        return;
    }
    world.Post([owner, done, value = std::move(value)] {
        if (owner.Alive()) done(value);
    });
}

// A configured credential bypasses the session, so its failures are returned as they come.
// Otherwise Renewed is given the error together with the very authorization that was sent. If it
// returns true, the request goes out again with an authorization read afresh, and that second
// answer is final, even when it is an error. A null body is what the GET calls pass.
BackendResult<nlohmann::json> BackendClient::Authorized(HttpConnection& client,
                                                        const std::string& method,
                                                        const std::string& target,
                                                        const nlohmann::json* body) {
    if (!options.credential.empty())
        return HttpTransport::Send(client, method, target, body, options.credential);
    std::string authorization = session.Authorization(client);
    auto answer = HttpTransport::Send(client, method, target, body, authorization);
    if (!answer.Ok() && session.Renewed(client, *answer.error, authorization))
        answer = HttpTransport::Send(client, method, target, body, session.Authorization(client));
    return answer;
}

// Shared by CreateAccount, SignIn and SignInWithProvider, which differ in target and body. Adopt
// runs before Deliver, so the session has been handed over by the time the completion runs, and
// this happens even when the owner is gone and the completion is dropped.
void BackendClient::SignInWith(const std::string& target, nlohmann::json body, CallOwner owner,
                               Completion<BackendUser> done, Delivery delivery) {
    if (!options.deviceId.empty()) body["deviceId"] = options.deviceId;
    workers->Enqueue(
        [this, target, body = std::move(body), owner, done, delivery](HttpConnection& client) {
            auto answer = HttpTransport::Send(client, "POST", target, &body, "");
            BackendResult<BackendUser> result;
            if (answer.Ok()) {
                session.Adopt(answer.value);
                result.value = UserOf(answer.value);
            } else {
                result.error = answer.error;
            }
            Deliver(owner, done, std::move(result), delivery);
        });
}

void BackendClient::CreateAccount(const std::string& email, const std::string& password,
                                  CallOwner owner, Completion<BackendUser> done,
                                  Delivery delivery) {
    SignInWith("/v1/auth/signup", {{"email", email}, {"password", password}}, std::move(owner),
               std::move(done), delivery);
}

void BackendClient::SignIn(const std::string& email, const std::string& password, CallOwner owner,
                           Completion<BackendUser> done, Delivery delivery) {
    SignInWith("/v1/auth/signin", {{"email", email}, {"password", password}}, std::move(owner),
               std::move(done), delivery);
}

void BackendClient::SignInWithProvider(const std::string& identityToken, const std::string& nonce,
                                       CallOwner owner, Completion<BackendUser> done,
                                       Delivery delivery) {
    SignInWith("/v1/auth/provider", {{"token", identityToken}, {"nonce", nonce}}, std::move(owner),
               std::move(done), delivery);
}

// Sends the same body as SignInWithProvider but doesn't call Adopt, so the current session is left
// as it is.
void BackendClient::RegisterWithProvider(const std::string& identityToken, const std::string& nonce,
                                         CallOwner owner, Completion<std::string> done,
                                         Delivery delivery) {
    nlohmann::json body = {{"token", identityToken}, {"nonce", nonce}};
    if (!options.deviceId.empty()) body["deviceId"] = options.deviceId;
    workers->Enqueue([this, body = std::move(body), owner, done, delivery](HttpConnection& client) {
        auto answer = HttpTransport::Send(client, "POST", "/v1/auth/provider/register", &body, "");
        BackendResult<std::string> result;
        result.error = answer.error;
        if (answer.Ok()) result.value = answer.value.value("uid", "");
        Deliver(owner, done, std::move(result), delivery);
    });
}

// On success the user is read from the session, not from an answer. If the session holds none by
// then, for example after a SignOut on another thread, the result is still Ok and carries a
// default BackendUser.
void BackendClient::RefreshSession(CallOwner owner, Completion<BackendUser> done,
                                   Delivery delivery) {
    workers->Enqueue([this, owner, done, delivery](HttpConnection& client) {
        BackendResult<BackendUser> result;
        result.error = session.Refresh(client);
        if (!result.error) {
            if (auto user = session.User()) result.value = *user;
        }
        Deliver(owner, done, std::move(result), delivery);
    });
}

void BackendClient::SignOut() {
    // The token must be read before Clear forgets it. The job carries only this string, has no
    // completion and ignores the answer, so a failed request leaves the session cleared here all
    // the same.
    std::string refreshToken = session.RefreshToken();
    session.Clear();
    if (refreshToken.empty()) return;
    workers->Enqueue([refreshToken](HttpConnection& client) {
        nlohmann::json body = {{"refreshToken", refreshToken}};
        HttpTransport::Send(client, "POST", "/v1/auth/signout", &body, "");
    });
}

void BackendClient::Get(const std::string& path, CallOwner owner, Completion<DataSnapshot> done,
                        Delivery delivery) {
    workers->Enqueue([this, path, owner, done, delivery](HttpConnection& client) {
        auto answer =
            Authorized(client, "GET", "/v1/db" + HttpTransport::EncodePath(path), nullptr);
        BackendResult<DataSnapshot> result;
        result.error = answer.error;
        if (answer.Ok()) result.value = DataSnapshot::FromAnswer(path, answer.value);
        Deliver(owner, done, std::move(result), delivery);
    });
}

// The job holds its own copy of value, so the caller may change or drop the original once Set
// returns; the pointer given to Authorized points into that copy.
void BackendClient::Set(const std::string& path, const nlohmann::json& value, CallOwner owner,
                        Completion<Done> done, Delivery delivery) {
    workers->Enqueue([this, path, value, owner, done, delivery](HttpConnection& client) {
        auto answer = Authorized(client, "PUT", "/v1/db" + HttpTransport::EncodePath(path), &value);
        Deliver(owner, done, BackendResult<Done>{answer.error, {}}, delivery);
    });
}

void BackendClient::Update(const std::string& path, const nlohmann::json& children, CallOwner owner,
                           Completion<Done> done, Delivery delivery) {
    workers->Enqueue([this, path, children, owner, done, delivery](HttpConnection& client) {
        auto answer =
            Authorized(client, "PATCH", "/v1/db" + HttpTransport::EncodePath(path), &children);
        Deliver(owner, done, BackendResult<Done>{answer.error, {}}, delivery);
    });
}

void BackendClient::Query(const std::string& path, const std::string& orderByChild,
                          const std::optional<nlohmann::json>& equalTo, CallOwner owner,
                          Completion<std::vector<DataSnapshot>> done, Delivery delivery) {
    std::string target = "/v1/db" + HttpTransport::EncodePath(path) +
                         "?orderByChild=" + PercentEncoded(orderByChild);
    // dump() writes JSON text, which keeps types apart: the number 5 is sent as 5, the string "5"
    // with its quotes, both then percent-encoded.
    if (equalTo) target += "&equalTo=" + PercentEncoded(equalTo->dump());
    workers->Enqueue([this, target, owner, done, delivery](HttpConnection& client) {
        auto answer = Authorized(client, "GET", target, nullptr);
        BackendResult<std::vector<DataSnapshot>> result;
        result.error = answer.error;
        if (answer.Ok()) {
            const auto& children = answer.value.value("children", nlohmann::json::array());
            for (const auto& child : children) {
                // An entry that isn't an object is left out, so the result can be shorter than the
                // array.
                if (!child.is_object()) continue;
                // A missing value counts as null, and null as not existing.
                nlohmann::json value = child.value("value", nlohmann::json());
                DataSnapshot snapshot;
                snapshot.key = child.value("key", "");
                snapshot.exists = !value.is_null();
                if (value.is_object())
                    for (const auto& [key, unused] : value.items())
                        snapshot.children.push_back(key);
                // The value is moved last, since exists and the child names are read from it:
                // {"a": 1, "b": 2} gives the children a and b.
                snapshot.value = std::move(value);
                result.value.push_back(std::move(snapshot));
            }
        }
        Deliver(owner, done, std::move(result), delivery);
    });
}

// args is the request body itself, and a successful answer without "result" gives a JSON null.
void BackendClient::Call(const std::string& operation, const nlohmann::json& args, CallOwner owner,
                         Completion<nlohmann::json> done, Delivery delivery) {
    workers->Enqueue([this, operation, args, owner, done, delivery](HttpConnection& client) {
        auto answer = Authorized(client, "POST", "/v1/call/" + PercentEncoded(operation), &args);
        BackendResult<nlohmann::json> result;
        result.error = answer.error;
        if (answer.Ok()) result.value = answer.value.value("result", nlohmann::json());
        Deliver(owner, done, std::move(result), delivery);
    });
}

ListenerHandle BackendClient::Listen(const std::string& path, bool children, CallOwner owner,
                                     ListenerCallback callback, Delivery delivery) {
    // The function uses this, so the connections must be stopped before the client's members go,
    // as the destructor does.
    ListenerConnection::Emit emit = [this, owner, callback, delivery](const ListenerEvent& event) {
        Deliver(owner, callback, event, delivery);
    };
    auto connection = std::make_shared<ListenerConnection>(transport, session, options, path,
                                                           children, owner, std::move(emit));
    std::lock_guard lock(listenersMutex);
    // Listeners that ended (owner gone, refused, stopped) are let go here.
    std::erase_if(listeners, [](const auto& listener) { return listener->Finished(); });
    // The list and the handle refer to the same connection; the list's share lets the destructor
    // reach it whatever the caller does with the handle.
    listeners.push_back(connection);
    return ListenerHandle(connection);
}

// Differs from ListenChildren only in the flag: false here for the value as a whole, true there
// for child events.
ListenerHandle BackendClient::ListenValue(const std::string& path, CallOwner owner,
                                          ListenerCallback callback, Delivery delivery) {
    return Listen(path, false, std::move(owner), std::move(callback), delivery);
}

ListenerHandle BackendClient::ListenChildren(const std::string& path, CallOwner owner,
                                             ListenerCallback callback, Delivery delivery) {
    return Listen(path, true, std::move(owner), std::move(callback), delivery);
}

}  // namespace backend
