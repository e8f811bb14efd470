/*
 * Reads go to the transaction's rows without a cache, so a Get after a Set sees the new value; Set
 * also records the path for later notification.
 */
#include "backend/service/TreeTransaction.hpp"

namespace backend {

TreeSnapshot TreeTransaction::Get(const TreePath& path) {
    return TreeSnapshot::FromStored(JsonTree::Assemble(path, transaction.ReadSubtree(path)));
}

void TreeTransaction::Set(const TreePath& path, const Json& value) {
    transaction.Replace(path, JsonTree::Normalize(value));
    changed.push_back(path);
}

}  // namespace backend
