#pragma once

#include <vector>

#include "backend/service/TreePath.hpp"

namespace backend {

// Told of every committed write, in commit order, while later writes still wait.
class ChangeObserver {
public:
    virtual ~ChangeObserver() = default;
    virtual void OnCommitted(const std::vector<TreePath>& changed) = 0;
};

}  // namespace backend
