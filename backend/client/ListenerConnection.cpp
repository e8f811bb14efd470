/*
 * Runs one listener as a loop on its own thread: open a stream, feed its bytes to the parser, turn
 * events into emits, then end, retry at once or pause first. The set of known children outlasts
 * the streams, while the set of resent ones starts empty for each, which reduces a reconnect to
 * its differences. Emits run on this thread. Other threads act on the loop through Stop, and the
 * mutex guards the stop flag and the pointer to the current client that it uses.
 */
#include "backend/client/ListenerConnection.hpp"

#include "backend/client/SseParser.hpp"

namespace backend {

ListenerConnection::ListenerConnection(const HttpTransport& transport, SessionKeeper& session,
                                       const BackendClientOptions& options, std::string path,
                                       bool children, CallOwner owner, Emit emit)
    : transport(transport),
      session(session),
      options(options),
      path(std::move(path)),
      children(children),
      owner(std::move(owner)),
      emit(std::move(emit)),
      refresher(transport.Connect()) {
    // Started last, because Run uses the other members at once.
    thread = std::thread([this] { Run(); });
}

// The join would otherwise last as long as the stream. An emit must not destroy its own
// connection, since a thread cannot join itself.
ListenerConnection::~ListenerConnection() {
    Stop();
    thread.join();
}

void ListenerConnection::Stop() {
    std::lock_guard lock(mutex);
    stopping = true;
    // The thread may be blocked in the stream, in a session refresh or in the pause between
    // attempts; each needs its own wake-up.
    if (current) current->stop();
    refresher->Stop();
    wake.notify_all();
}

bool ListenerConnection::Stopping() {
    std::lock_guard lock(mutex);
    return stopping;
}

bool ListenerConnection::WaitBeforeRetry(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex);
    // True when the pause ran out, false when a stop ended it or had come before it.
    return !wake.wait_for(lock, delay, [&] { return stopping; });
}

void ListenerConnection::Handle(const std::string& event, const std::string& data) {
    auto json = nlohmann::json::parse(data, nullptr, false);
    if (!json.is_object()) return;
    // Any JSON object counts as a sign of life and resets the pause between attempts.
    heard = true;
    ListenerEvent out;
    if (event == "value") {
        out.type = ListenerEvent::Type::Value;
        out.snapshot = DataSnapshot::FromAnswer(path, json);
        emit(out);
    } else if (event == "child_added") {
        std::string key = json.value("key", "");
        // Noted even for a known child, which is not emitted again, so that "ready" can tell it is
        // still there.
        if (syncing) resent.insert(key);
        if (!known.insert(key).second) return;
        out.type = ListenerEvent::Type::ChildAdded;
        out.snapshot.key = key;
        out.snapshot.exists = true;
        out.snapshot.value = json.value("value", nlohmann::json());
        emit(out);
    } else if (event == "ready") {
        // With a, b and c known and only a and c resent, b is reported as removed and forgotten.
        syncing = false;
        // Children that went while the stream was down.
        for (auto it = known.begin(); it != known.end();) {
            if (resent.count(*it)) {
                ++it;
                continue;
            }
            out.type = ListenerEvent::Type::ChildRemoved;
            out.snapshot = DataSnapshot{*it, false, nullptr, {}};
            emit(out);
            it = known.erase(it);
        }
    } else if (event == "child_removed") {
        std::string key = json.value("key", "");
        // A child that was never handed on, or is already gone, is not reported.
        if (!known.erase(key)) return;
        out.type = ListenerEvent::Type::ChildRemoved;
        out.snapshot.key = key;
        emit(out);
    } else if (event == "token_expired") {
        // Only a flag: the stream's callback sees it and ends the request, and Run then renews the
        // session.
        expired = true;
    } else if (event == "permission_denied") {
        refused = true;
        out.type = ListenerEvent::Type::Error;
        out.error = {json.value("code", 0), json.value("message", std::string()), 403};
        emit(out);
    }
}

void ListenerConnection::Run() {
    std::string target = "/v1/listen" + HttpTransport::EncodePath(path) +
                         (children ? "?events=children" : "?events=value");
    auto delay = options.reconnectDelay;
    while (owner.Alive()) {
        auto client = transport.ConnectStream();
        {
            // Published before the request starts, so that Stop can reach the client; a stop that
            // came earlier ends the loop here.
            std::lock_guard lock(mutex);
            if (stopping) break;
            current = client.get();
        }
        // Asked for on each attempt, as a refresh may have changed it since the last.
        std::string authorization = session.Authorization(*refresher);
        httplib::Headers headers;
        if (!authorization.empty()) headers.emplace("Authorization", authorization);
        SseParser parser;
        int status = 0;
        std::string errorBody;
        syncing = children;
        resent.clear();
        heard = false;
        expired = false;
        auto result = client->Get(
            target, headers,
            [&](const httplib::Response& response) {
                status = response.status;
                return !Stopping();
            },
            [&](const char* bytes, std::size_t length) {
                // The body of an error answer is gathered for ErrorOf instead of being parsed as
                // events, and the transfer is cut once it reaches 64 KiB.
                if (status != 200) {
                    errorBody.append(bytes, length);
                    return errorBody.size() < 65536;
                }
                if (!parser.Feed({bytes, length},
                                 [&](const std::string& e, const std::string& d) { Handle(e, d); }))
                    return false;
                // A stop that came before the request was under way did not reach it: the
                // stream's first event ends it, or it would stream for as long as its owner.
                return !refused && !expired && owner.Alive() && !Stopping();
            });
        {
            // Must come before the client is destroyed at the end of this pass, or Stop could call
            // into a dead object.
            std::lock_guard lock(mutex);
            current = nullptr;
            if (stopping) break;
        }
        // Handle has already emitted this error.
        if (refused) break;
        if (expired) {
            if (!session.Refresh(*refresher,
                                 authorization.size() > 7 ? authorization.substr(7) : ""))
                continue;
            if (session.IdToken().empty()) continue;  // signed out: the next attempt is refused
        }
        if (result && status != 200) {
            BackendError error = HttpTransport::ErrorOf(status, errorBody);
            if (session.Renewed(*refresher, error, authorization)) continue;
            // Such an answer ends the listener with an error, while a status from 500 up or a lost
            // connection is tried again after the pause.
            if (status < 500) {
                ListenerEvent out;
                out.type = ListenerEvent::Type::Error;
                out.error = error;
                emit(out);
                break;
            }
        }
        // Without events the pause doubles up to its limit: from 1 s with a limit of 5 s it would
        // run 1, 2, 4, 5. A stream that delivered something starts again from the first value.
        if (heard) delay = options.reconnectDelay;
        if (!WaitBeforeRetry(delay)) break;
        delay = std::min(delay * 2, options.maxReconnectDelay);
    }
    finished = true;
}

}  // namespace backend
