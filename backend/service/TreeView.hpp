#pragma once

#include "backend/service/JsonTree.hpp"

namespace backend {

// Read access to one state of the tree (stored form), for rules and writes.
class TreeView {
public:
    virtual ~TreeView() = default;
    virtual Json Get(const TreePath& path) = 0;
};

}  // namespace backend
