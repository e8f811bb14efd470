/*
 * Turns the JSON answer to a read into a snapshot, taking the key from the path that was asked for
 * and the rest from the answer.
 */
#include "backend/client/DataSnapshot.hpp"

namespace backend {

namespace {
// Trailing slashes are ignored: "/a/b/" gives "b", while "/" and an empty path give an empty key.
std::string LastKey(const std::string& path) {
    auto end = path.find_last_not_of('/');
    if (end == std::string::npos) return {};
    auto slash = path.find_last_of('/', end);
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end - start + 1);
}
}  // namespace

DataSnapshot DataSnapshot::FromAnswer(const std::string& path, const nlohmann::json& answer) {
    DataSnapshot snapshot;
    snapshot.key = LastKey(path);
    // An absent field reads as not existing, or as a null value.
    snapshot.exists = answer.value("exists", false);
    snapshot.value = answer.value("value", nlohmann::json());
    if (answer.contains("children") && answer["children"].is_array())
        for (const auto& child : answer["children"])
            if (child.is_string()) snapshot.children.push_back(child.get<std::string>());
    return snapshot;
}

}  // namespace backend
