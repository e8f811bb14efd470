/*
 * Reads the base value and replays the writes over it in list order, so a later write wins where
 * two overlap.
 */
#include "backend/service/PendingTreeView.hpp"

namespace backend {

Json PendingTreeView::Get(const TreePath& path) {
    Json value = base.Get(path);
    for (const auto& [target, written] : writes) {
        // For path a/b, a write to a replaces the value with its b part; a write to a/b/c changes
        // only c.
        if (target.IsAncestorOrSelfOf(path))
            value = JsonTree::At(written, path.RelativeTo(target));
        else if (path.IsAncestorOrSelfOf(target))
            JsonTree::Put(value, target.RelativeTo(path), written);
    }
    return value;
}

}  // namespace backend
