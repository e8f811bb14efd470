#pragma once

#include <string>
#include <vector>

#include "backend/service/JsonTree.hpp"

namespace backend {

// The answer of a read: whether the path holds a value, the value (lists as lists) and the keys
// of its children in key order.
struct TreeSnapshot {
    bool exists = false;
    Json value;
    std::vector<std::string> children;

    static TreeSnapshot FromStored(const Json& stored);
    Json ToJson() const;
    // ToJson's text for a value that is one stored leaf (a JSON scalar's text as it was stored).
    static std::string LeafAnswer(const std::string& leaf);
};

}  // namespace backend
