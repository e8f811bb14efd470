#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "backend/service/RequestAuth.hpp"
#include "backend/service/TreeView.hpp"

namespace backend {

// What a rule condition can see: `auth`, `data` and `newData` at the rule's path, `root`, `now`
// and the keys captured by the `$wildcards` above it.
struct RuleContext {
    const RequestAuth& auth;
    TreeView& data;
    TreeView& newData;
    TreePath path;
    std::map<std::string, std::string> captures;
    std::int64_t nowMs = 0;
};

}  // namespace backend
