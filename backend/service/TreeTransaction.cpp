#include "backend/service/TreeTransaction.hpp"

namespace backend {

TreeSnapshot TreeTransaction::Get(const TreePath& path) {
    return TreeSnapshot::FromStored(JsonTree::Assemble(path, transaction.ReadSubtree(path)));
}

void TreeTransaction::Set(const TreePath& path, const Json& value) {
    Json normalized = JsonTree::Normalize(value);
    std::vector<LeafRow> rows;
    JsonTree::Flatten(normalized, path, rows);
    transaction.Clear(path);
    transaction.Insert(rows);
    changed.push_back(path);
}

}  // namespace backend
