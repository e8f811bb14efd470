/*
 * Assembles a value from the transaction's rows on first request and caches it by path text, so
 * writes made later do not show in paths already read.
 */
#include "backend/service/StoredTreeView.hpp"

namespace backend {

Json StoredTreeView::Get(const TreePath& path) {
    std::string key = path.Text();
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    Json value = JsonTree::Assemble(path, transaction.ReadSubtree(path));
    cache.emplace(std::move(key), value);
    return value;
}

}  // namespace backend
