#pragma once

#include <utility>
#include <vector>

#include "backend/service/TreeView.hpp"

namespace backend {

// A stored tree with pending writes laid over it: what the tree will be once they are applied.
class PendingTreeView : public TreeView {
public:
    using Write = std::pair<TreePath, Json>;
    PendingTreeView(TreeView& base, const std::vector<Write>& writes)
        : base(base), writes(writes) {}
    Json Get(const TreePath& path) override;

private:
    TreeView& base;
    const std::vector<Write>& writes;
};

}  // namespace backend
