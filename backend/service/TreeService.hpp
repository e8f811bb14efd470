#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "backend/service/ChangeObserver.hpp"
#include "backend/service/RequestAuth.hpp"
#include "backend/service/Rules.hpp"
#include "backend/service/Storage.hpp"
#include "backend/service/TreeSnapshot.hpp"
#include "backend/service/TreeTransaction.hpp"

namespace backend {

// The JSON tree with its rules: reads, writes (null deletes), merged multi-path updates and
// equality queries. Every write is one transaction, checked whole before any of it is stored.
class TreeService {
public:
    TreeService(Storage& storage, std::shared_ptr<const Rules> rules);

    void SetObserver(ChangeObserver* value) { observer = value; }
    const Rules& GetRules() const { return *rules; }
    Storage& GetStorage() { return storage; }

    TreeSnapshot Get(const RequestAuth& auth, const TreePath& path);
    // The same read as the JSON text of its snapshot; a single leaf goes out as it is stored.
    std::string GetAnswer(const RequestAuth& auth, const TreePath& path);
    void Set(const RequestAuth& auth, const TreePath& path, const Json& value);
    // `children` maps relative paths (one or more keys) to values; all or nothing.
    void Update(const RequestAuth& auth, const TreePath& path, const Json& children);
    // Children of `path` ordered by the value at `child` (then by key); with `equalTo`, only those
    // whose value there equals it. Answers [{"key":..., "value":...}, ...].
    Json Query(const RequestAuth& auth, const TreePath& path, const TreePath& child,
               const std::optional<Json>& equalTo);

    // Runs `work` in one write transaction with full access (operations); an exception rolls it
    // back.
    Json RunTransaction(const std::function<Json(TreeTransaction&)>& work);
    // Runs `work` while no write can commit (listeners take their first value this way).
    void WhileWritesWait(const std::function<void()>& work);

    static std::int64_t NowMs();

private:
    void Write(const RequestAuth& auth, std::vector<std::pair<TreePath, Json>> writes);
    void Notify(const std::vector<TreePath>& changed);

    Storage& storage;
    std::shared_ptr<const Rules> rules;
    ChangeObserver* observer = nullptr;
    std::mutex writeMutex;
};

}  // namespace backend
