#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/service/RuleContext.hpp"

namespace backend {

// A rule condition: a small expression language with literals, `auth`, `data`, `newData`,
// `root`, `now`, `$wildcards`, the operators ! && || == != === !== < <= > >= + - and the
// snapshot methods child, parent, val, exists, hasChild, hasChildren, isString, isNumber,
// isBoolean, plus string length and beginsWith/endsWith/contains/toLowerCase/toUpperCase.
// It is parsed into a tree, never run as code; evaluation has no loops, so its cost is bounded by
// the expression's size. Any error (a wrong type, an unknown name) makes the condition false.
class RuleExpression {
public:
    static constexpr std::size_t kMaxLength = 4096;
    static constexpr int kMaxNesting = 64;

    // Throws std::runtime_error with the reason for a malformed expression.
    static std::shared_ptr<const RuleExpression> Parse(std::string_view source);
    static std::shared_ptr<const RuleExpression> Constant(bool value);

    bool Evaluate(const RuleContext& context) const;

    struct Node;
    ~RuleExpression();

private:
    RuleExpression();
    std::unique_ptr<Node> root;
};

}  // namespace backend
