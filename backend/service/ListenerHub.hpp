#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "backend/service/ChangeObserver.hpp"
#include "backend/service/ListenerStream.hpp"
#include "backend/service/StoredTreeView.hpp"
#include "backend/service/TreeService.hpp"

namespace backend {

// Keeps the listeners and tells each one what a committed write changed for it: a value
// listener gets "value" ({"exists", "value", "children"}) at once and after every change; a
// children listener gets "child_added" ({"key", "value"}) for each existing child, then "ready",
// then "child_added" and "child_removed" ({"key"}) as children come and go. A listener whose read
// the rules refuse gets "permission_denied" ({"code", "message"}) and is closed; one whose
// session token runs out gets "token_expired" and is closed (see ListenerStream).
class ListenerHub : public ChangeObserver {
public:
    // Each open listener holds a worker: the bounds keep one account or address from taking
    // them all, and the total leaves workers for ordinary requests.
    struct Limits {
        std::size_t total = 384;
        std::size_t perAccount = 24;
        std::size_t perAddress = 64;
    };

    ListenerHub(TreeService& tree, Limits limits);
    ~ListenerHub() override;

    // Throws ApiError 429 when a bound is reached.
    std::shared_ptr<ListenerStream> Subscribe(ListenerStream::Kind kind, const TreePath& path,
                                              const RequestAuth& auth, const std::string& address);
    void Unsubscribe(const std::shared_ptr<ListenerStream>& stream);
    // Closes every stream (the service is stopping).
    void Shutdown();
    std::size_t Count();

    void OnCommitted(const std::vector<TreePath>& changed) override;

private:
    // Brings one stream up to date with the stored tree; false when it was closed.
    bool Refresh(ListenerStream& stream, StoredTreeView& data, bool first);

    // Throws when one more stream for this caller would pass a bound; the caller holds `mutex`.
    void CheckLimits(const RequestAuth& auth, const std::string& address) const;

    TreeService& tree;
    Limits limits;
    std::mutex mutex;
    std::vector<std::shared_ptr<ListenerStream>> streams;
};

}  // namespace backend
