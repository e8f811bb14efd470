/*
 * Puts the rules between callers and storage. A read checks permission and fetches its answer
 * inside one read transaction. Set and Update turn their input into normalized path and value
 * pairs for Write, which checks them all, stores them, commits and then tells the observer. Write,
 * RunTransaction and WhileWritesWait share writeMutex, and both the observer and the work passed
 * in run while it is held, so they must not call back into any of the three.
 */
#include "backend/service/TreeService.hpp"

#include <algorithm>
#include <chrono>

#include "backend/service/ApiError.hpp"
#include "backend/service/PendingTreeView.hpp"
#include "backend/service/StoredTreeView.hpp"

namespace backend {

namespace {
// Order of child values in a query: missing, false, true, numbers, texts, objects.
int Rank(const Json& value) {
    if (value.is_null()) return 0;
    if (value.is_boolean()) return value.get<bool>() ? 2 : 1;
    if (value.is_number()) return 3;
    if (value.is_string()) return 4;
    return 5;
}

// Numbers are compared as doubles, so integers and fractions mix. Values of equal rank that are
// neither numbers nor texts tie; false and true already differ by rank.
bool ValueLess(const Json& a, const Json& b) {
    int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb;
    if (ra == 3) return a.get<double>() < b.get<double>();
    if (ra == 4) return a.get_ref<const std::string&>() < b.get_ref<const std::string&>();
    return false;
}

// Builds the error for the caller to throw. The added slash makes the root show as '/'.
ApiError Denied(const std::string& what, const TreePath& path) {
    return ApiError(403, ErrorCode::PermissionDenied,
                    "permission denied: " + what + " '/" + path.Text() + "'");
}
}  // namespace

TreeService::TreeService(Storage& storage, std::shared_ptr<const Rules> rules)
    : storage(storage), rules(std::move(rules)) {}

std::int64_t TreeService::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TreeSnapshot TreeService::Get(const RequestAuth& auth, const TreePath& path) {
    auto transaction = storage.BeginRead();
    StoredTreeView data(*transaction);
    // The rules look at the same transaction that supplies the answer, so no write can slip
    // between check and read. The service credential skips the read rules.
    if (!auth.service && !rules->CanRead(auth, data, path, NowMs())) throw Denied("read", path);
    return TreeSnapshot::FromStored(data.Get(path));
}

std::string TreeService::GetAnswer(const RequestAuth& auth, const TreePath& path) {
    auto transaction = storage.BeginRead();
    StoredTreeView data(*transaction);
    if (!auth.service && !rules->CanRead(auth, data, path, NowMs())) throw Denied("read", path);
    auto rows = transaction->ReadSubtree(path);
    // One row alone does not prove a leaf: for the path "a", a single row "a/b" means an object
    // with one child. Text that does not parse as JSON takes the longer way below.
    if (rows.size() == 1 && rows.front().first == path.Text() && Json::accept(rows.front().second))
        return TreeSnapshot::LeafAnswer(rows.front().second);
    // With the replace handler, malformed UTF-8 in a text becomes a replacement character instead
    // of making dump throw.
    return TreeSnapshot::FromStored(JsonTree::Assemble(path, rows))
        .ToJson()
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json TreeService::Query(const RequestAuth& auth, const TreePath& path, const TreePath& child,
                        const std::optional<Json>& equalTo) {
    if (child.IsRoot())
        throw ApiError(400, ErrorCode::InvalidRequest, "orderByChild needs a child path");
    auto transaction = storage.BeginRead();
    StoredTreeView data(*transaction);
    if (!auth.service && !rules->CanRead(auth, data, path, NowMs())) throw Denied("query", path);
    // The value to sort by is held apart from the whole child that is returned.
    struct Entry {
        std::string key;
        Json order;
        Json stored;
    };
    std::vector<Entry> entries;
    if (equalTo) {
        // The storage compares JSON text, so the wanted value is normalized and dumped to the form
        // of a stored leaf. Null and objects are refused because neither is held as a single leaf.
        Json wanted = JsonTree::Normalize(*equalTo);
        if (wanted.is_null() || wanted.is_object())
            throw ApiError(400, ErrorCode::InvalidRequest,
                           "equalTo must be a text, number or flag");
        // All matches share the same order value, so the sort below arranges them by key alone.
        for (auto& key : transaction->FindChildrenWhere(path, child, wanted.dump()))
            entries.push_back({key, wanted, data.Get(path.Child(key))});
    } else {
        // Without equalTo the whole subtree is read, and children are kept whatever they hold at
        // the child path. A scalar at the path yields an empty list.
        Json all = data.Get(path);
        if (all.is_object())
            for (const auto& [key, value] : all.items())
                entries.push_back({key, JsonTree::At(value, child), value});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (ValueLess(a.order, b.order)) return true;
        if (ValueLess(b.order, a.order)) return false;
        return JsonTree::KeyLess(a.key, b.key);
    });
    Json result = Json::array();
    for (const auto& entry : entries)
        result.push_back({{"key", entry.key}, {"value", JsonTree::ForOutput(entry.stored)}});
    return result;
}

void TreeService::Set(const RequestAuth& auth, const TreePath& path, const Json& value) {
    std::vector<std::pair<TreePath, Json>> writes;
    writes.emplace_back(path, JsonTree::Normalize(value));
    Write(auth, std::move(writes));
}

void TreeService::Update(const RequestAuth& auth, const TreePath& path, const Json& children) {
    if (!children.is_object())
        throw ApiError(400, ErrorCode::InvalidRequest,
                       "an update is an object of paths and values");
    std::vector<std::pair<TreePath, Json>> writes;
    for (const auto& [key, value] : children.items()) {
        TreePath relative = TreePath::Parse(key);
        // Keys such as "" or "/" parse to the root and would address the updated path itself.
        if (relative.IsRoot()) throw ApiError(400, ErrorCode::InvalidPath, "empty path in update");
        writes.emplace_back(path.Joined(relative), JsonTree::Normalize(value));
    }
    // In key order a path's descendants follow it directly, so neighbours tell every overlap
    // (a large update must not cost the square of its size).
    std::vector<const TreePath*> sorted;
    // The pointers are taken only after the list is complete, since further growth could move its
    // elements.
    for (const auto& write : writes) sorted.push_back(&write.first);
    // Compares lists of keys rather than text. As text, "a-b" would sort between "a" and "a/b" and
    // hide their overlap; as keys, "a" and "a/b" stay neighbours.
    std::sort(sorted.begin(), sorted.end(),
              [](const TreePath* a, const TreePath* b) { return a->Keys() < b->Keys(); });
    // Equal paths are caught too: "b" and "b/" are different members of the update but the same
    // path.
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i - 1]->IsAncestorOrSelfOf(*sorted[i]))
            throw ApiError(400, ErrorCode::InvalidPath,
                           "update paths overlap: '" + sorted[i - 1]->Text() + "' and '" +
                               sorted[i]->Text() + "'");
    // An empty update succeeds without a permission check, a transaction or a notification.
    if (writes.empty()) return;
    Write(auth, std::move(writes));
}

void TreeService::Write(const RequestAuth& auth, std::vector<std::pair<TreePath, Json>> writes) {
    if (auth.service)
        throw ApiError(403, ErrorCode::PermissionDenied, "the service credential may only read");
    std::lock_guard lock(writeMutex);
    auto transaction = storage.BeginWrite();
    StoredTreeView data(*transaction);
    PendingTreeView newData(data, writes);
    // One time for the whole write, so rules that depend on it judge each path at the same moment.
    std::int64_t now = NowMs();
    for (const auto& [path, value] : writes) {
        // A record key is its own grant, to set its path alone (never to delete it): no rule
        // widens or narrows it.
        bool granted = auth.recordPath.empty() ? rules->CanWrite(auth, data, newData, path, now)
                                               : path.Text() == auth.recordPath && !value.is_null();
        if (!granted) throw Denied("write", path);
        // Validation also applies to record keys, whose grant above replaces only the write rule.
        if (auto invalid = rules->FindInvalid(auth, data, newData, path, now))
            throw ApiError(403, ErrorCode::PermissionDenied,
                           "validation failed at '/" + invalid->Text() + "'");
    }
    std::vector<TreePath> changed;
    // Storing starts after the last check has passed. Replace clears what lies below and above a
    // path, so overlapping writes would erase each other; Update rules them out beforehand.
    for (const auto& [path, value] : writes) {
        transaction->Replace(path, value);
        changed.push_back(path);
    }
    transaction->Commit();
    // Called after the commit, so the observer hears only of stored changes. Still under
    // writeMutex, notifications come in commit order.
    Notify(changed);
}

// No rules are consulted here. If the work throws, Commit is skipped and the transaction is
// destroyed, and so rolled back, before writeMutex is released.
Json TreeService::RunTransaction(const std::function<Json(TreeTransaction&)>& work) {
    std::lock_guard lock(writeMutex);
    auto transaction = storage.BeginWrite();
    TreeTransaction tree(*transaction);
    Json result = work(tree);
    transaction->Commit();
    Notify(tree.Changed());
    return result;
}

void TreeService::WhileWritesWait(const std::function<void()>& work) {
    std::lock_guard lock(writeMutex);
    work();
}

void TreeService::Notify(const std::vector<TreePath>& changed) {
    // Work that changed nothing notifies nobody.
    if (observer && !changed.empty()) observer->OnCommitted(changed);
}

}  // namespace backend
