// Bodies, paths and rule expressions: everything the service parses from its callers or its
// rules file goes through here.
#include <cstddef>
#include <cstdint>

#include "backend/service/ApiError.hpp"
#include "backend/service/JsonTree.hpp"
#include "backend/service/RuleExpression.hpp"

namespace {
// Answers reads from a JSON value in memory, so an expression can be evaluated without any
// storage. It keeps a reference, so the tree must outlive the view.
class JsonView : public backend::TreeView {
public:
    explicit JsonView(const backend::Json& tree) : tree(tree) {}
    backend::Json Get(const backend::TreePath& path) override {
        return backend::JsonTree::At(tree, path);
    }
    const backend::Json& tree;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        backend::TreePath::Parse(text);
    } catch (const backend::ApiError&) {
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the
    // check below skips.
    auto json = backend::Json::parse(text, nullptr, false);
    // Stays null when the text is no JSON or Normalize refuses it; the expression is then
    // evaluated against an empty tree.
    backend::Json stored;
    if (!json.is_discarded()) {
        try {
            stored = backend::JsonTree::Normalize(json);
            std::vector<backend::LeafRow> rows;
            backend::JsonTree::Flatten(stored, backend::TreePath(), rows);
            // Splitting into leaf rows and joining them again must lose nothing; the trap turns a
            // difference into a crash the fuzzer reports.
            if (backend::JsonTree::Assemble(backend::TreePath(), rows) != stored) __builtin_trap();
            backend::JsonTree::ForOutput(stored);
        } catch (const backend::ApiError&) {
        }
    }
    try {
        auto expression = backend::RuleExpression::Parse(text);
        JsonView view(stored);
        backend::RequestAuth auth = backend::RequestAuth::Account("u1");
        backend::RuleContext context{auth, view, view, backend::TreePath(), {{"$uid", "u1"}}, 0};
        expression->Evaluate(context);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
