#pragma once

#include <vector>

#include "backend/service/Storage.hpp"
#include "backend/service/StoredTreeView.hpp"
#include "backend/service/TreeSnapshot.hpp"

namespace backend {

// Full access to the tree inside one write transaction, for backend-side operations: what it
// writes is seen by its later reads and committed together, or not at all.
class TreeTransaction {
public:
    explicit TreeTransaction(StorageTransaction& transaction) : transaction(transaction) {}

    TreeSnapshot Get(const TreePath& path);
    // Null deletes.
    void Set(const TreePath& path, const Json& value);

    const std::vector<TreePath>& Changed() const { return changed; }

private:
    StorageTransaction& transaction;
    std::vector<TreePath> changed;
};

}  // namespace backend
