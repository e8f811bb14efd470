#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backend/service/RuleExpression.hpp"

namespace backend {

// Access rules: a JSON document {"rules": {...}} mirroring the tree. A node may hold ".read",
// ".write" (each a boolean or an expression) and ".validate"; a key starting with "$" matches any
// child and names it for the expressions below. Reads and writes are allowed when a condition
// on the way from the root to the path allows them (a grant covers everything below); nothing
// else is allowed. A write must also pass every ".validate" of the nodes it leaves non-null, on
// its path and below it.
class Rules {
public:
    // Throws std::runtime_error with the offending place for a malformed document.
    static std::shared_ptr<const Rules> Parse(const Json& document);
    static std::shared_ptr<const Rules> Load(const std::filesystem::path& file);
    static std::shared_ptr<const Rules> DenyAll();

    bool CanRead(const RequestAuth& auth, TreeView& data, const TreePath& path,
                 std::int64_t nowMs) const;
    bool CanWrite(const RequestAuth& auth, TreeView& data, TreeView& newData, const TreePath& path,
                  std::int64_t nowMs) const;
    // The first place where a ".validate" refuses, or empty when the write is valid.
    std::optional<TreePath> FindInvalid(const RequestAuth& auth, TreeView& data, TreeView& newData,
                                        const TreePath& path, std::int64_t nowMs) const;

    struct Node {
        std::shared_ptr<const RuleExpression> read, write, validate;
        std::map<std::string, std::unique_ptr<Node>> children;
        std::string wildcard;  // "$name", or empty
        std::unique_ptr<Node> wildcardNode;
        const Node* Match(const std::string& key) const;
    };

private:
    bool Grants(const RequestAuth& auth, TreeView& data, TreeView& newData, const TreePath& path,
                std::int64_t nowMs, bool write) const;
    std::optional<TreePath> ValidateBelow(const Node& node, RuleContext& context) const;

    Node root;
};

}  // namespace backend
