#pragma once

#include <map>
#include <string>

#include "backend/service/Storage.hpp"
#include "backend/service/TreeView.hpp"

namespace backend {

// The tree as a transaction sees it; values read once are kept for the transaction's life.
class StoredTreeView : public TreeView {
public:
    explicit StoredTreeView(StorageTransaction& transaction) : transaction(transaction) {}
    Json Get(const TreePath& path) override;

private:
    StorageTransaction& transaction;
    std::map<std::string, Json> cache;
};

}  // namespace backend
