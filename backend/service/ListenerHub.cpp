/*
 * Keeps the open listener streams and feeds them events as the tree changes. The hub registers
 * itself as the tree's observer; OnCommitted picks the streams a change touches, and Refresh
 * checks the rules again, compares the stored value with what the stream last saw and pushes the
 * difference. Subscribe uses the same Refresh for the first snapshot. The mutex guards the list of
 * streams and is not held while Refresh reads and pushes.
 */
#include "backend/service/ListenerHub.hpp"

#include <algorithm>

#include "backend/service/ApiError.hpp"

namespace backend {

ListenerHub::ListenerHub(TreeService& tree, Limits limits) : tree(tree), limits(limits) {
    tree.SetObserver(this);
}

ListenerHub::~ListenerHub() {
    // Detached before the streams are closed, so that later commits are no longer reported to a
    // hub that is going away.
    tree.SetObserver(nullptr);
    Shutdown();
}

std::shared_ptr<ListenerStream> ListenerHub::Subscribe(ListenerStream::Kind kind,
                                                       const TreePath& path,
                                                       const RequestAuth& auth,
                                                       const std::string& address) {
    auto stream = std::make_shared<ListenerStream>(kind, path, auth, address);
    // Subscriptions take turns with writes, so the check and the count cannot race.
    tree.WhileWritesWait([&] {
        {
            // Needed although writes wait, since Unsubscribe and Count may come from other threads
            // at any time.
            std::lock_guard lock(mutex);
            CheckLimits(auth, address);
        }
        auto transaction = tree.GetStorage().BeginRead();
        StoredTreeView data(*transaction);
        // A refused stream is not listed but still returned, already closed and holding its
        // "permission_denied" event for the client.
        if (Refresh(*stream, data, true)) {
            std::lock_guard lock(mutex);
            streams.push_back(stream);
        }
    });
    return stream;
}

// The caller must hold the mutex. The new stream is not in the list yet, hence the >= below: with
// a limit of 3, the third is admitted while 2 are open. Callers who are not signed in count only
// by address and in total.
void ListenerHub::CheckLimits(const RequestAuth& auth, const std::string& address) const {
    std::size_t sameAccount = 0, sameAddress = 0;
    for (const auto& stream : streams) {
        if (auth.signedIn && stream->Auth().signedIn && stream->Auth().uid == auth.uid)
            ++sameAccount;
        if (stream->Address() == address) ++sameAddress;
    }
    if (streams.size() >= limits.total || sameAccount >= limits.perAccount ||
        sameAddress >= limits.perAddress)
        throw ApiError(429, ErrorCode::TooManyListeners, "too many open listeners");
}

void ListenerHub::Unsubscribe(const std::shared_ptr<ListenerStream>& stream) {
    std::lock_guard lock(mutex);
    // Does nothing for a stream that is no longer listed, as when a refused Refresh or Shutdown
    // removed it before its connection ended.
    streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
}

void ListenerHub::Shutdown() {
    std::lock_guard lock(mutex);
    for (auto& stream : streams) stream->Close();
    streams.clear();
}

std::size_t ListenerHub::Count() {
    std::lock_guard lock(mutex);
    return streams.size();
}

void ListenerHub::OnCommitted(const std::vector<TreePath>& changed) {
    // Copies of the shared pointers keep the streams alive after the lock is released, which must
    // happen before Unsubscribe takes it again below.
    std::vector<std::shared_ptr<ListenerStream>> affected;
    {
        std::lock_guard lock(mutex);
        // Both directions count: a write at a/b concerns listeners at a, a/b and a/b/c, but not at
        // a/d. The break lists a stream once however many paths touch it.
        for (const auto& stream : streams)
            for (const auto& path : changed)
                if (path.IsAncestorOrSelfOf(stream->Path()) ||
                    stream->Path().IsAncestorOrSelfOf(path)) {
                    affected.push_back(stream);
                    break;
                }
    }
    if (affected.empty()) return;
    // The rules are checked again with every change a listener sees.
    // One view for all of them: listeners of the same place read it once.
    auto transaction = tree.GetStorage().BeginRead();
    StoredTreeView data(*transaction);
    for (const auto& stream : affected)
        if (!Refresh(*stream, data, false)) Unsubscribe(stream);
}

bool ListenerHub::Refresh(ListenerStream& stream, StoredTreeView& data, bool first) {
    const RequestAuth& auth = stream.Auth();
    if (!auth.service &&
        !tree.GetRules().CanRead(auth, data, stream.Path(), TreeService::NowMs())) {
        stream.Push("permission_denied",
                    {{"code", static_cast<int>(ErrorCode::PermissionDenied)},
                     {"message", "permission denied: listen to '/" + stream.Path().Text() + "'"}});
        stream.Close();
        return false;
    }
    Json stored = data.Get(stream.Path());
    if (stream.GetKind() == ListenerStream::Kind::Value) {
        // The first value is sent even when nothing is stored, so that a new listener learns that
        // the place is empty.
        if (first || stored != stream.lastValue) {
            stream.Push("value", {{"exists", !stored.is_null()},
                                  {"value", JsonTree::ForOutput(stored)},
                                  {"children", JsonTree::OrderedKeys(stored)}});
            stream.lastValue = std::move(stored);
        }
        return true;
    }
    std::set<std::string> keys;
    for (const auto& key : JsonTree::OrderedKeys(stored)) {
        keys.insert(key);
        // Only keys that come or go are reported, not changes inside a child. From {a, b} to {b,
        // c} this pushes "child_added" for c, then "child_removed" for a.
        if (!stream.lastKeys.count(key))
            stream.Push("child_added", {{"key", key}, {"value", JsonTree::ForOutput(stored[key])}});
    }
    for (const auto& key : stream.lastKeys)
        if (!keys.count(key)) stream.Push("child_removed", {{"key", key}});
    stream.lastKeys = std::move(keys);
    // Follows the initial children, so the client knows that it has them all, even if there were
    // none.
    if (first) stream.Push("ready", Json::object());
    return true;
}

}  // namespace backend
