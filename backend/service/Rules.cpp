/*
 * Builds a tree of access rules from a JSON document and answers questions about single requests
 * with it. Read and write checks walk from the root towards the requested path and stop at the
 * first condition that holds. Validation works the other way round: it visits the nodes on the
 * path and then the new value below it, stopping at the first condition that fails. The two are
 * separate, so the caller of a write has to ask both CanWrite and FindInvalid.
 */
#include "backend/service/Rules.hpp"

#include <fstream>
#include <stdexcept>

namespace backend {

namespace {
// Accepts a JSON boolean or an expression text. Parse errors are thrown again with the place in
// front, so the message names the rule at fault.
std::shared_ptr<const RuleExpression> Condition(const Json& value, const std::string& where) {
    if (value.is_boolean()) return RuleExpression::Constant(value.get<bool>());
    if (!value.is_string())
        throw std::runtime_error(where + ": a condition is a boolean or a text");
    try {
        return RuleExpression::Parse(value.get<std::string>());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(where + ": " + error.what());
    }
}

// Fills node from one JSON object and recurses into its children. Unknown keys starting with a dot
// are refused rather than ignored, so a misspelt ".write" stops the load instead of silently
// dropping a rule. The depth limit bounds the recursion.
void ParseNode(const Json& json, Rules::Node& node, const std::string& where, std::size_t depth) {
    if (!json.is_object()) throw std::runtime_error(where + ": a rule node is an object");
    if (depth > TreePath::kMaxDepth) throw std::runtime_error(where + ": rules nested too deep");
    for (const auto& [key, value] : json.items()) {
        std::string at = where + "/" + key;
        if (key == ".read")
            node.read = Condition(value, at);
        else if (key == ".write")
            node.write = Condition(value, at);
        else if (key == ".validate")
            node.validate = Condition(value, at);
        else if (!key.empty() && key[0] == '.')
            throw std::runtime_error(at + ": unknown rule");
        else if (key[0] == '$') {
            // A node has room for one wildcard; with two, it would be unclear which one names the
            // key.
            if (!node.wildcard.empty()) throw std::runtime_error(at + ": a second wildcard");
            if (!TreePath::IsValidKey(key.substr(1)))
                throw std::runtime_error(at + ": bad wildcard name");
            node.wildcard = key;
            node.wildcardNode = std::make_unique<Rules::Node>();
            ParseNode(value, *node.wildcardNode, at, depth + 1);
        } else {
            if (!TreePath::IsValidKey(key)) throw std::runtime_error(at + ": invalid key");
            auto child = std::make_unique<Rules::Node>();
            ParseNode(value, *child, at, depth + 1);
            node.children.emplace(key, std::move(child));
        }
    }
}
}  // namespace

// An exact child hides the wildcard completely: with "a" and "$x" side by side, key "a" uses only
// the rules under "a", even if those grant nothing. Null means that no rule covers the key.
const Rules::Node* Rules::Node::Match(const std::string& key) const {
    auto found = children.find(key);
    if (found != children.end()) return found->second.get();
    return wildcardNode.get();
}

std::shared_ptr<const Rules> Rules::Parse(const Json& document) {
    if (!document.is_object() || !document.contains("rules"))
        throw std::runtime_error("rules: the document needs a \"rules\" object");
    auto rules = std::make_shared<Rules>();
    ParseNode(document["rules"], rules->root, "rules", 0);
    return rules;
}

std::shared_ptr<const Rules> Rules::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read rules file " + file.string());
    // The flags turn exceptions off and allow comments in the file. Bad JSON then comes back as a
    // discarded value, which is checked next.
    Json document = Json::parse(in, nullptr, false, true);
    if (document.is_discarded())
        throw std::runtime_error("rules file " + file.string() + " is not JSON");
    return Parse(document);
}

// An empty root has no conditions and no children, so each read or write check ends in false.
std::shared_ptr<const Rules> Rules::DenyAll() {
    return std::make_shared<Rules>();
}

// Tries the condition at each level, root first. For path a/b it looks at the root, a and a/b, and
// each condition sees data at its own level, not at the full path.
bool Rules::Grants(const RequestAuth& auth, TreeView& data, TreeView& newData, const TreePath& path,
                   std::int64_t nowMs, bool write) const {
    RuleContext context{auth, data, newData, TreePath(), {}, nowMs};
    const Node* node = &root;
    for (std::size_t depth = 0;; ++depth) {
        const auto& condition = write ? node->write : node->read;
        if (condition && condition->Evaluate(context)) return true;
        // Tested after the condition, so the rule on the requested node itself still counts.
        if (depth == path.Depth()) return false;
        const std::string& key = path.Keys()[depth];
        const Node* next = node->Match(key);
        if (!next) return false;
        // Must be set before the next round, whose condition may use it: key "u1" matched by
        // "$uid" makes $uid equal 'u1'.
        if (next == node->wildcardNode.get()) context.captures[node->wildcard] = key;
        context.path = context.path.Child(key);
        node = next;
    }
}

bool Rules::CanRead(const RequestAuth& auth, TreeView& data, const TreePath& path,
                    std::int64_t nowMs) const {
    // A read changes nothing, so newData shows the same tree as data.
    return Grants(auth, data, data, path, nowMs, false);
}

bool Rules::CanWrite(const RequestAuth& auth, TreeView& data, TreeView& newData,
                     const TreePath& path, std::int64_t nowMs) const {
    return Grants(auth, data, newData, path, nowMs, true);
}

// Checks the nodes above the path here and leaves the path's own node and everything below it to
// ValidateBelow. If the rules end before the path does, nothing further down can refuse.
std::optional<TreePath> Rules::FindInvalid(const RequestAuth& auth, TreeView& data,
                                           TreeView& newData, const TreePath& path,
                                           std::int64_t nowMs) const {
    RuleContext context{auth, data, newData, TreePath(), {}, nowMs};
    const Node* node = &root;
    for (std::size_t depth = 0; depth < path.Depth(); ++depth) {
        // A node that is null after the write is skipped, so deleting data needs no validation.
        if (node->validate && !newData.Get(context.path).is_null() &&
            !node->validate->Evaluate(context))
            return context.path;
        const std::string& key = path.Keys()[depth];
        const Node* next = node->Match(key);
        if (!next) return std::nullopt;
        if (next == node->wildcardNode.get()) context.captures[node->wildcard] = key;
        context.path = context.path.Child(key);
        node = next;
    }
    return ValidateBelow(*node, context);
}

// Visits the new value depth first and returns the first path that fails. Children without a
// matching rule are skipped, so they are accepted unless a ".validate" higher up refuses them.
std::optional<TreePath> Rules::ValidateBelow(const Node& node, RuleContext& context) const {
    Json value = context.newData.Get(context.path);
    if (value.is_null()) return std::nullopt;
    if (node.validate && !node.validate->Evaluate(context)) return context.path;
    if (!value.is_object()) return std::nullopt;
    for (const auto& [key, child] : value.items()) {
        const Node* next = node.Match(key);
        if (!next) continue;
        // Each child gets its own copy of the captures, so a wildcard value from one sibling
        // cannot reach the next.
        RuleContext inner{context.auth,     context.data, context.newData, context.path.Child(key),
                          context.captures, context.nowMs};
        if (next == node.wildcardNode.get()) inner.captures[node.wildcard] = key;
        if (auto invalid = ValidateBelow(*next, inner)) return invalid;
    }
    return std::nullopt;
}

}  // namespace backend
