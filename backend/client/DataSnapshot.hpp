#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace backend {

// A value read from the tree: its key, whether it exists, the value and its children's keys in
// key order.
struct DataSnapshot {
    std::string key;
    bool exists = false;
    nlohmann::json value;
    std::vector<std::string> children;

    // The service's {"exists", "value", "children"} for `path`; the key is its last one.
    static DataSnapshot FromAnswer(const std::string& path, const nlohmann::json& answer);
};

}  // namespace backend
