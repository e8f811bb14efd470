#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backend/client/BackendClientOptions.hpp"
#include "backend/client/BackendResult.hpp"
#include "backend/client/BackendUser.hpp"
#include "backend/client/CallOwner.hpp"
#include "backend/client/DataSnapshot.hpp"
#include "backend/client/HttpTransport.hpp"
#include "backend/client/ListenerConnection.hpp"
#include "backend/client/ListenerEvent.hpp"
#include "backend/client/ListenerHandle.hpp"
#include "backend/client/SessionKeeper.hpp"
#include "backend/client/WorkerPool.hpp"
#include "engine/core/World.hpp"

namespace backend {

// The game's way to the backend. Every call is asynchronous: it runs on the client's worker
// threads and its completion is posted to the world's main loop (or, when asked, run on the
// worker), and dropped when its owner is gone. A call that cannot reach the service fails at
// once with BackendError::kNetwork; nothing is retried. Must be destroyed before its world.
class BackendClient {
public:
    template <class T>
    using Completion = std::function<void(const BackendResult<T>&)>;
    using ListenerCallback = std::function<void(const ListenerEvent&)>;

    BackendClient(engine::World& world, BackendClientOptions options = {});
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Accounts ---------------------------------------------------------------------------------
    // A created account is signed in at once.
    void CreateAccount(const std::string& email, const std::string& password, CallOwner owner,
                       Completion<BackendUser> done, Delivery delivery = Delivery::MainLoop);
    void SignIn(const std::string& email, const std::string& password, CallOwner owner,
                Completion<BackendUser> done, Delivery delivery = Delivery::MainLoop);
    // With the identity provider's ID token and the nonce this sign-in chose; an identity
    // without an account fails with kNoSuchUser.
    void SignInWithProvider(const std::string& identityToken, const std::string& nonce,
                            CallOwner owner, Completion<BackendUser> done,
                            Delivery delivery = Delivery::MainLoop);
    // Makes the account of a provider identity (no password, no session); answers its id.
    void RegisterWithProvider(const std::string& identityToken, const std::string& nonce,
                              CallOwner owner, Completion<std::string> done,
                              Delivery delivery = Delivery::MainLoop);
    // Fetches a fresh session token (with the current display name).
    void RefreshSession(CallOwner owner, Completion<BackendUser> done,
                        Delivery delivery = Delivery::MainLoop);
    // Forgets the session at once; the service is told in the background.
    void SignOut();
    // The signed-in user, also one remembered from an earlier run.
    std::optional<BackendUser> CurrentUser() const { return session.User(); }
    // The session token that game servers verify; empty when signed out.
    std::string SessionToken() const { return session.IdToken(); }

    // The tree ---------------------------------------------------------------------------------
    void Get(const std::string& path, CallOwner owner, Completion<DataSnapshot> done,
             Delivery delivery = Delivery::MainLoop);
    // Null deletes.
    void Set(const std::string& path, const nlohmann::json& value, CallOwner owner,
             Completion<Done> done, Delivery delivery = Delivery::MainLoop);
    // Merges {"relative/path": value, ...} below `path` in one step.
    void Update(const std::string& path, const nlohmann::json& children, CallOwner owner,
                Completion<Done> done, Delivery delivery = Delivery::MainLoop);
    // The children of `path` ordered by their value at `orderByChild`; with `equalTo`, only those
    // whose value there equals it.
    void Query(const std::string& path, const std::string& orderByChild,
               const std::optional<nlohmann::json>& equalTo, CallOwner owner,
               Completion<std::vector<DataSnapshot>> done, Delivery delivery = Delivery::MainLoop);
    // Runs a named operation inside the service; answers its result.
    void Call(const std::string& operation, const nlohmann::json& args, CallOwner owner,
              Completion<nlohmann::json> done, Delivery delivery = Delivery::MainLoop);

    // Listeners (events on the main loop unless asked otherwise) -------------------------------
    // The current value at once, then after every change.
    ListenerHandle ListenValue(const std::string& path, CallOwner owner, ListenerCallback callback,
                               Delivery delivery = Delivery::MainLoop);
    // Every existing child as added, then each child added or removed.
    ListenerHandle ListenChildren(const std::string& path, CallOwner owner,
                                  ListenerCallback callback,
                                  Delivery delivery = Delivery::MainLoop);

private:
    // Hands `value` to `done` as `delivery` says, unless its owner is gone by then.
    template <class Callback, class Value>
    void Deliver(const CallOwner& owner, const Callback& done, Value value, Delivery delivery);
    // One request with the session's credential; an expired token is refreshed and the request
    // sent once more.
    BackendResult<nlohmann::json> Authorized(HttpConnection& client, const std::string& method,
                                             const std::string& target, const nlohmann::json* body);
    void SignInWith(const std::string& target, nlohmann::json body, CallOwner owner,
                    Completion<BackendUser> done, Delivery delivery);
    ListenerHandle Listen(const std::string& path, bool children, CallOwner owner,
                          ListenerCallback callback, Delivery delivery);

    engine::World& world;
    BackendClientOptions options;
    HttpTransport transport;
    SessionKeeper session;
    std::mutex listenersMutex;
    std::vector<std::shared_ptr<ListenerConnection>> listeners;
    // Last member: its threads stop before anything they use goes away.
    std::unique_ptr<WorkerPool> workers;
};

}  // namespace backend
