/*
 * Turns the text of an access condition into a tree of nodes and works that tree out against one
 * request. The parser keeps one token of lookahead and descends through one method per precedence
 * level, from || down to names and literals, joining nodes on the way back up. The evaluator then
 * walks the tree recursively, taking names from the rule context and stored values from its two
 * tree views. Mistakes in the text surface while parsing as std::runtime_error with a reason,
 * whereas mistakes met during evaluation throw EvalError, which ends as a plain false. Nesting is
 * limited twice, once for the parser's own recursion and once for the height of the finished tree.
 */
#include "backend/service/RuleExpression.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace backend {

namespace {

// Result of evaluating a node. The kind says which of the other fields has meaning. A Snapshot
// holds just a path and a choice of tree, so nothing is read until a method needs the value. Auth
// and Object carry no payload: they can be told apart from null, but their content is not kept
// here.
struct Value {
    enum class Kind { Null, Bool, Number, String, Snapshot, Auth, Object, List };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    TreePath path;
    bool fromNewData = false;
    std::vector<Value> list;

    static Value Bool(bool v) {
        Value r;
        r.kind = Kind::Bool;
        r.boolean = v;
        return r;
    }
    static Value Number(double v) {
        Value r;
        r.kind = Kind::Number;
        r.number = v;
        return r;
    }
    static Value String(std::string v) {
        Value r;
        r.kind = Kind::String;
        r.text = std::move(v);
        return r;
    }
    static Value Snapshot(TreePath p, bool newData) {
        Value r;
        r.kind = Kind::Snapshot;
        r.path = std::move(p);
        r.fromNewData = newData;
        return r;
    }
};

// Carries no message because Evaluate turns it into false. It is not derived from std::exception,
// so a handler for that type lets it through.
struct EvalError {};

enum class Op {
    Literal,
    Variable,
    Member,
    Call,
    List,
    Not,
    Negate,
    And,
    Or,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Add,
    Subtract
};

}  // namespace

// One operation of the parsed tree. A new node is a null literal, so code that builds a literal
// fills in the value and leaves op alone.
struct RuleExpression::Node {
    Op op = Op::Literal;
    Value literal;
    std::string name;                         // variable, member or method name
    std::vector<std::unique_ptr<Node>> args;  // operands; for Member/Call args[0] is the object
    // A leaf has height 1 and a parent is one more than its tallest operand. The value is correct
    // only after Measured has run on the finished operand list.
    int height = 1;                           // bounds the evaluator's recursion
};

namespace {

using Node = RuleExpression::Node;

// A default token means end of text, which is why Advance resets to it before scanning.
struct Token {
    enum class Type { End, Identifier, Number, String, Symbol } type = Type::End;
    std::string text;
    double number = 0;
};

class Parser {
public:
    // Loads the first token, since the parsing methods expect current to be filled already.
    explicit Parser(std::string_view source) : source(source) { Advance(); }

    // The whole text has to form one expression: for "a b" the tree for a is built, then the
    // leftover b is refused.
    std::unique_ptr<Node> ParseAll() {
        auto node = Or();
        if (current.type != Token::Type::End) Fail("unexpected '" + current.text + "'");
        return node;
    }

private:
    [[noreturn]] void Fail(const std::string& why) {
        throw std::runtime_error("rule expression: " + why);
    }

    // Replaces current with the next token and moves position past it. At the end of the text it
    // leaves an End token, and calling it again there changes nothing.
    void Advance() {
        while (position < source.size() &&
               std::isspace(static_cast<unsigned char>(source[position])))
            ++position;
        current = Token{};
        if (position >= source.size()) return;
        char c = source[position];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            std::size_t start = position;
            while (position < source.size() &&
                   (std::isalnum(static_cast<unsigned char>(source[position])) ||
                    source[position] == '_' || source[position] == '$'))
                ++position;
            current.type = Token::Type::Identifier;
            current.text = source.substr(start, position - start);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number starts with a digit and has no sign: "-5" becomes a Negate node over 5, and
            // ".5" is refused because it starts with the symbol ".".
            std::size_t start = position;
            while (position < source.size() &&
                   (std::isdigit(static_cast<unsigned char>(source[position])) ||
                    source[position] == '.'))
                ++position;
            current.type = Token::Type::Number;
            current.text = source.substr(start, position - start);
            // The scan accepts several dots, so the count of used characters decides: for "1.2.3"
            // stod stops after 3 of 5 characters and the number is refused. Values out of range
            // arrive as std::logic_error; the runtime_error thrown by Fail is not caught here.
            try {
                std::size_t used = 0;
                current.number = std::stod(current.text, &used);
                if (used != current.text.size()) Fail("bad number " + current.text);
            } catch (const std::logic_error&) {
                Fail("bad number " + current.text);
            }
        } else if (c == '\'' || c == '"') {
            char quote = c;
            ++position;
            std::string text;
            for (;;) {
                if (position >= source.size()) Fail("unterminated string");
                char d = source[position++];
                if (d == quote) break;
                // A backslash makes the next character literal, so an escaped quote does not end
                // the string. There are no control escapes: a backslash followed by n yields the
                // letter n.
                if (d == '\\') {
                    if (position >= source.size()) Fail("unterminated string");
                    d = source[position++];
                }
                text += d;
            }
            current.type = Token::Type::String;
            current.text = std::move(text);
        } else {
            // The first match wins, so longer symbols must stand before their own prefixes. With
            // "<" ahead of "<=", the text "a <= b" would split into "<" and a stray "=".
            static const char* symbols[] = {"===", "!==", "==", "!=", "<=", ">=", "&&",
                                            "||",  "!",   "<",  ">",  "+",  "-",  "(",
                                            ")",   ".",   ",",  "[",  "]"};
            for (const char* symbol : symbols) {
                std::string_view s(symbol);
                if (source.substr(position, s.size()) == s) {
                    current.type = Token::Type::Symbol;
                    current.text = s;
                    position += s.size();
                    return;
                }
            }
            Fail(std::string("unexpected character '") + c + "'");
        }
    }

    bool IsSymbol(std::string_view s) const {
        return current.type == Token::Type::Symbol && current.text == s;
    }
    void Expect(std::string_view s) {
        if (!IsSymbol(s)) Fail("expected '" + std::string(s) + "'");
        Advance();
    }

    // Counts the Or and Unary calls now on the stack, which bounds the parser's recursion. A pair
    // of parentheses costs two, one for each method: 31 nested pairs around a name reach 64 and
    // pass, while a 32nd fails. If the constructor throws, the destructor does not run, but the
    // exception abandons the whole parse anyway.
    struct Depth {
        explicit Depth(Parser& parser) : parser(parser) {
            if (++parser.depth > RuleExpression::kMaxNesting)
                parser.Fail("expression nested too deep");
        }
        ~Depth() { --parser.depth; }
        Parser& parser;
    };

    // Operands keep their source order, left one first. The evaluator relies on that for
    // subtraction, comparison and short-circuiting.
    std::unique_ptr<Node> Make(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b = nullptr) {
        auto node = std::make_unique<Node>();
        node->op = op;
        node->args.push_back(std::move(a));
        if (b) node->args.push_back(std::move(b));
        return Measured(std::move(node));
    }

    // Catches trees that grow tall without deep parser recursion. Chains such as "a && a && a" are
    // built in a loop, each join adding one level, so 64 operands give height 64 and pass while 65
    // are refused. Without this limit, evaluating or destroying a long chain could recurse far
    // deeper than Depth allows.
    std::unique_ptr<Node> Measured(std::unique_ptr<Node> node) {
        for (const auto& arg : node->args) node->height = std::max(node->height, arg->height + 1);
        if (node->height > RuleExpression::kMaxNesting) Fail("expression nested too deep");
        return node;
    }

    struct BinaryOp {
        std::string_view symbol;
        Op op;
    };
    using Level = std::unique_ptr<Node> (Parser::*)();

    // One precedence level: `operand` joined left to right by any of `ops`.
    std::unique_ptr<Node> Binary(Level operand, std::initializer_list<BinaryOp> ops) {
        // Joining onto the left side makes operators left associative: "10 - 3 - 2" becomes (10 -
        // 3) - 2, which is 5 and not 9.
        auto left = (this->*operand)();
        for (;;) {
            auto match = std::find_if(ops.begin(), ops.end(), [&](const BinaryOp& candidate) {
                return IsSymbol(candidate.symbol);
            });
            if (match == ops.end()) return left;
            Advance();
            left = Make(match->op, std::move(left), (this->*operand)());
        }
    }

    // Entry point for a complete expression, used for the whole text and again inside parentheses,
    // argument lists and list literals. Each such re-entry therefore passes a Depth guard.
    std::unique_ptr<Node> Or() {
        Depth guard(*this);
        return Binary(&Parser::And, {{"||", Op::Or}});
    }
    // Binds tighter than ||, so "a || b && c" groups as a || (b && c).
    std::unique_ptr<Node> And() { return Binary(&Parser::Equality, {{"&&", Op::And}}); }
    // The two- and three-character forms map to the same operation, because Equal already refuses
    // to convert between types.
    std::unique_ptr<Node> Equality() {
        return Binary(
            &Parser::Relation,
            {{"==", Op::Equal}, {"===", Op::Equal}, {"!=", Op::NotEqual}, {"!==", Op::NotEqual}});
    }
    // Chaining parses but does not mean a range: "1 < 2 < 3" compares the boolean from 1 < 2 with
    // 3, which is an evaluation error and so makes the condition false.
    std::unique_ptr<Node> Relation() {
        return Binary(
            &Parser::Sum,
            {{"<", Op::Less}, {"<=", Op::LessEqual}, {">", Op::Greater}, {">=", Op::GreaterEqual}});
    }
    std::unique_ptr<Node> Sum() {
        return Binary(&Parser::Unary, {{"+", Op::Add}, {"-", Op::Subtract}});
    }
    // Binds tighter than the binary operators and looser than member access: "!data.exists()"
    // negates the result of the call, while "!a == b" means (!a) == b. The recursion allows
    // repeated signs and is counted by the guard.
    std::unique_ptr<Node> Unary() {
        Depth guard(*this);
        if (IsSymbol("!")) {
            Advance();
            return Make(Op::Not, Unary());
        }
        if (IsSymbol("-")) {
            Advance();
            return Make(Op::Negate, Unary());
        }
        return Postfix();
    }
    // Comma-separated expressions appended to `node`'s operands, then `close`.
    void ListUntil(Node& node, std::string_view close) {
        // An immediate closing symbol means no operands, so "()" and "[]" are accepted. A trailing
        // comma is not, because Or then meets the closing symbol where a value has to start.
        if (!IsSymbol(close)) {
            node.args.push_back(Or());
            while (IsSymbol(",")) {
                Advance();
                node.args.push_back(Or());
            }
        }
        Expect(close);
    }
    // Each round wraps the node so far as the object of the next one. In "data.child('a').val()"
    // the root is the call val, its args[0] is the call child, and that one's args[0] is the
    // variable data.
    std::unique_ptr<Node> Postfix() {
        auto node = Primary();
        while (IsSymbol(".")) {
            Advance();
            if (current.type != Token::Type::Identifier) Fail("expected a name after '.'");
            auto member = std::make_unique<Node>();
            member->name = current.text;
            // The object has to go in before the arguments: Call reads it from args[0] and takes
            // its arguments from index 1 on.
            member->args.push_back(std::move(node));
            Advance();
            if (IsSymbol("(")) {
                Advance();
                member->op = Op::Call;
                ListUntil(*member, ")");
            } else {
                member->op = Op::Member;
            }
            // Measured comes after the arguments are added, since they count towards the height
            // too.
            node = Measured(std::move(member));
        }
        return node;
    }
    // Parses a literal, a name, a parenthesised expression or a list. Names are not checked here:
    // a misspelt variable parses, then fails at evaluation and makes the condition false.
    std::unique_ptr<Node> Primary() {
        auto node = std::make_unique<Node>();
        switch (current.type) {
            case Token::Type::Number:
                node->literal = Value::Number(current.number);
                Advance();
                return node;
            case Token::Type::String:
                node->literal = Value::String(current.text);
                Advance();
                return node;
            case Token::Type::Identifier:
                if (current.text == "true" || current.text == "false") {
                    node->literal = Value::Bool(current.text == "true");
                } else if (current.text == "null") {
                    node->literal = Value();
                } else {
                    node->op = Op::Variable;
                    node->name = current.text;
                }
                Advance();
                return node;
            case Token::Type::Symbol:
                if (IsSymbol("(")) {
                    Advance();
                    auto inner = Or();
                    Expect(")");
                    // Parentheses leave no node of their own, so they shape the tree without
                    // adding to its height.
                    return inner;
                }
                if (IsSymbol("[")) {
                    Advance();
                    node->op = Op::List;
                    ListUntil(*node, "]");
                    return Measured(std::move(node));
                }
                Fail("unexpected '" + current.text + "'");
            case Token::Type::End:
                break;
        }
        Fail("unexpected end of expression");
    }

    // Only a view, so the text must outlive the parser. The nodes copy what they need into their
    // own strings and may outlive both.
    std::string_view source;
    std::size_t position = 0;
    Token current;
    int depth = 0;
};

// Computes one expression for one request. It keeps a reference to the context, which must stay
// alive during the evaluation.
class Evaluator {
public:
    explicit Evaluator(const RuleContext& context) : context(context) {}

    // Returns the value of a node or throws EvalError, which no operator catches. An error inside
    // "!" thus makes the whole condition false rather than true.
    Value Eval(const Node& node) {
        switch (node.op) {
            case Op::Literal:
                return node.literal;
            case Op::Variable:
                return Variable(node.name);
            case Op::Member:
                return Member(Eval(*node.args[0]), node.name);
            case Op::Call:
                return Call(node);
            case Op::List: {
                Value list;
                list.kind = Value::Kind::List;
                for (const auto& arg : node.args) list.list.push_back(Eval(*arg));
                return list;
            }
            case Op::Not:
                return Value::Bool(!Truth(Eval(*node.args[0])));
            case Op::Negate:
                return Value::Number(-NumberOf(Eval(*node.args[0])));
            case Op::And:
                // The right side is skipped once the left is false. Both sides have to be booleans
                // when they are reached.
                return Value::Bool(Truth(Eval(*node.args[0])) && Truth(Eval(*node.args[1])));
            case Op::Or:
                // The right side is skipped once the left is true, so "auth == null || auth.uid ==
                // 'x'" works for an anonymous request. Order matters: "auth.uid == 'x' || true" is
                // false for that request, because the left side fails before the right is tried.
                return Value::Bool(Truth(Eval(*node.args[0])) || Truth(Eval(*node.args[1])));
            case Op::Equal:
                return Value::Bool(Equal(Eval(*node.args[0]), Eval(*node.args[1])));
            case Op::NotEqual:
                return Value::Bool(!Equal(Eval(*node.args[0]), Eval(*node.args[1])));
            case Op::Less:
            case Op::LessEqual:
            case Op::Greater:
            case Op::GreaterEqual:
                return Compare(node.op, Eval(*node.args[0]), Eval(*node.args[1]));
            // Two strings are concatenated and two numbers are summed. A mix such as 'a' + 1 is an
            // error, since nothing is converted.
            case Op::Add: {
                Value a = Eval(*node.args[0]), b = Eval(*node.args[1]);
                if (a.kind == Value::Kind::String && b.kind == Value::Kind::String)
                    return Value::String(a.text + b.text);
                return Value::Number(NumberOf(a) + NumberOf(b));
            }
            case Op::Subtract:
                return Value::Number(NumberOf(Eval(*node.args[0])) - NumberOf(Eval(*node.args[1])));
        }
        throw EvalError{};
    }

    // Only a boolean counts: null, 0 and text are errors here, not false. Evaluate uses the same
    // check on the final result.
    static bool Truth(const Value& value) {
        if (value.kind != Value::Kind::Bool) throw EvalError{};
        return value.boolean;
    }

private:
    static double NumberOf(const Value& value) {
        if (value.kind != Value::Kind::Number) throw EvalError{};
        return value.number;
    }
    static const std::string& TextOf(const Value& value) {
        if (value.kind != Value::Kind::String) throw EvalError{};
        return value.text;
    }

    // Resolves a bare name. auth is null unless signedIn is set, so requests with the service
    // credential or a record key look anonymous to a condition. root refers to the existing data,
    // not to the new data.
    Value Variable(const std::string& name) {
        if (name == "auth") {
            if (!context.auth.signedIn) return Value();
            Value auth;
            auth.kind = Value::Kind::Auth;
            return auth;
        }
        if (name == "data") return Value::Snapshot(context.path, false);
        if (name == "newData") return Value::Snapshot(context.path, true);
        if (name == "root") return Value::Snapshot(TreePath(), false);
        if (name == "now") return Value::Number(static_cast<double>(context.nowMs));
        // Captures are stored with their "$", so the name is looked up unchanged. A wildcard that
        // was not matched on the way to this rule is an error.
        if (name.size() > 1 && name[0] == '$') {
            auto found = context.captures.find(name);
            if (found != context.captures.end()) return Value::String(found->second);
        }
        throw EvalError{};
    }

    // Handles names without parentheses: uid and name of auth, and length of a string. Snapshots
    // have none, so "data.val" without its parentheses is an error.
    Value Member(const Value& object, const std::string& name) {
        if (object.kind == Value::Kind::Auth) {
            if (name == "uid") return Value::String(context.auth.uid);
            if (name == "name") return Value::String(context.auth.displayName);
        }
        if (object.kind == Value::Kind::String && name == "length")
            return Value::Number(static_cast<double>(Utf16Length(object.text)));
        throw EvalError{};
    }

    // Counts UTF-16 units in UTF-8 text, as JavaScript does. Continuation bytes are skipped, and a
    // lead byte of 0xF0 or more starts a four-byte character that takes a surrogate pair. So "é"
    // (2 bytes) counts 1 and an emoji of 4 bytes counts 2.
    static std::size_t Utf16Length(const std::string& text) {
        std::size_t units = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80) continue;
            units += (c >= 0xF0) ? 2 : 1;
        }
        return units;
    }

    // "0" to "999999999": digits only, no sign or spaces. toNumber of anything else is an
    // error, so the condition using it is false.
    static Value DecimalText(const std::string& text, bool asNumber) {
        // Leading zeros are allowed, so "007" passes and converts to 7. The limit of nine digits
        // means stod can neither overflow nor lose precision.
        const bool decimal = !text.empty() && text.size() <= 9 &&
                             std::all_of(text.begin(), text.end(),
                                         [](unsigned char c) { return c >= '0' && c <= '9'; });
        if (!asNumber) return Value::Bool(decimal);
        if (!decimal) throw EvalError{};
        return Value::Number(std::stod(text));
    }

    // Fetches from the view on each use, as snapshots cache nothing.
    Json Read(const Value& snapshot) {
        return snapshot.fromNewData ? context.newData.Get(snapshot.path)
                                    : context.data.Get(snapshot.path);
    }

    // Numbers become double, so integers beyond 2^53 may be rounded. Objects and arrays both
    // become an Object without content, enough to differ from null but not to be compared with
    // each other.
    static Value FromJson(const Json& json) {
        if (json.is_boolean()) return Value::Bool(json.get<bool>());
        if (json.is_number()) return Value::Number(json.get<double>());
        if (json.is_string()) return Value::String(json.get<std::string>());
        if (json.is_null()) return Value();
        Value object;
        object.kind = Value::Kind::Object;
        return object;
    }

    // Evaluates the object and then all arguments before looking at the method name, so an error
    // in an argument fails the call whatever the method is.
    Value Call(const Node& node) {
        Value object = Eval(*node.args[0]);
        std::vector<Value> args;
        for (std::size_t i = 1; i < node.args.size(); ++i) args.push_back(Eval(*node.args[i]));
        const std::string& name = node.name;
        if (object.kind == Value::Kind::String) {
            const std::string& text = object.text;
            if (name == "toLowerCase" || name == "toUpperCase") {
                if (!args.empty()) throw EvalError{};
                std::string out = text;
                // Works byte by byte. The cast to unsigned char is required because tolower and
                // toupper are undefined for negative values.
                for (char& c : out)
                    c = static_cast<char>(name == "toLowerCase"
                                              ? std::tolower(static_cast<unsigned char>(c))
                                              : std::toupper(static_cast<unsigned char>(c)));
                return Value::String(out);
            }
            if (name == "isDecimal" || name == "toNumber") {
                if (!args.empty()) throw EvalError{};
                return DecimalText(text, name == "toNumber");
            }
            // The string methods left from here on take exactly one argument, which must be a
            // string.
            if (args.size() != 1) throw EvalError{};
            const std::string& part = TextOf(args[0]);
            if (name == "beginsWith") return Value::Bool(text.starts_with(part));
            if (name == "endsWith") return Value::Bool(text.ends_with(part));
            if (name == "contains") return Value::Bool(text.find(part) != std::string::npos);
            throw EvalError{};
        }
        if (object.kind != Value::Kind::Snapshot) throw EvalError{};
        if (name == "child") {
            if (args.size() != 1) throw EvalError{};
            TreePath relative;
            // A text that is not a valid path, perhaps taken from request data, has to count as an
            // evaluation error; otherwise the exception would escape Evaluate. The EvalError from
            // TextOf passes this handler untouched.
            try {
                relative = TreePath::Parse(TextOf(args[0]));
            } catch (const std::exception&) {
                throw EvalError{};
            }
            // Only the path changes and nothing is read, so a child that does not exist is still a
            // valid snapshot whose exists() is false. The choice between old and new data carries
            // over.
            return Value::Snapshot(object.path.Joined(relative), object.fromNewData);
        }
        // Apart from hasChild and hasChildren, the methods below take no arguments.
        if (!args.empty() && name != "hasChild" && name != "hasChildren") throw EvalError{};
        if (name == "parent") {
            // The root has no parent, so going above it is an error and not a null snapshot.
            if (object.path.IsRoot()) throw EvalError{};
            return Value::Snapshot(object.path.Parent(), object.fromNewData);
        }
        // The methods from here on depend on the stored value, so it is read once for all of them.
        Json json = Read(object);
        if (name == "val") return FromJson(json);
        if (name == "exists") return Value::Bool(!json.is_null());
        if (name == "isString") return Value::Bool(json.is_string());
        if (name == "isNumber") return Value::Bool(json.is_number());
        if (name == "isBoolean") return Value::Bool(json.is_boolean());
        if (name == "hasChild") {
            if (args.size() != 1) throw EvalError{};
            // The argument is looked up as one literal key and not split as a path, unlike in
            // child. A value that is not an object gives false.
            return Value::Bool(json.is_object() && json.contains(TextOf(args[0])));
        }
        // Without arguments it asks for at least one child. With a list, every listed key must be
        // there, while extra children are allowed; an empty list is therefore true for any object.
        if (name == "hasChildren") {
            if (args.empty()) return Value::Bool(json.is_object() && !json.empty());
            if (args.size() != 1 || args[0].kind != Value::Kind::List) throw EvalError{};
            if (!json.is_object()) return Value::Bool(false);
            for (const auto& key : args[0].list)
                if (!json.contains(TextOf(key))) return Value::Bool(false);
            return Value::Bool(true);
        }
        throw EvalError{};
    }

    // Values of different kinds are unequal without an error, which is what makes "auth != null"
    // work. It also means 1 == '1' is false, and "data == null" is false even where nothing is
    // stored, because data is a snapshot; the stored value needs val(). Two values of the same
    // compound kind cannot be compared and raise an error.
    static bool Equal(const Value& a, const Value& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
            case Value::Kind::Null:
                return true;
            case Value::Kind::Bool:
                return a.boolean == b.boolean;
            case Value::Kind::Number:
                return a.number == b.number;
            case Value::Kind::String:
                return a.text == b.text;
            default:
                throw EvalError{};
        }
    }

    // Accepts two numbers or two strings. Strings are ordered by their bytes, so '10' < '9' is
    // true while 10 < 9 is false.
    static Value Compare(Op op, const Value& a, const Value& b) {
        int order;
        if (a.kind == Value::Kind::Number && b.kind == Value::Kind::Number)
            order = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        else if (a.kind == Value::Kind::String && b.kind == Value::Kind::String)
            order = a.text.compare(b.text);
        else
            throw EvalError{};
        switch (op) {
            case Op::Less:
                return Value::Bool(order < 0);
            case Op::LessEqual:
                return Value::Bool(order <= 0);
            case Op::Greater:
                return Value::Bool(order > 0);
            // Stands for GreaterEqual, the one remaining operator that Eval passes here.
            default:
                return Value::Bool(order >= 0);
        }
    }

    const RuleContext& context;
};

}  // namespace

// Defined here because the owning pointer to Node needs the complete type, which the header only
// declares.
RuleExpression::RuleExpression() = default;
RuleExpression::~RuleExpression() = default;

// The length is checked before any parsing work. The constructor is private, out of reach of
// std::make_shared, hence the explicit new.
std::shared_ptr<const RuleExpression> RuleExpression::Parse(std::string_view source) {
    if (source.size() > kMaxLength) throw std::runtime_error("rule expression: too long");
    std::shared_ptr<RuleExpression> expression(new RuleExpression());
    expression->root = Parser(source).ParseAll();
    return expression;
}

// Builds the tree for a fixed answer directly, without going through the parser.
std::shared_ptr<const RuleExpression> RuleExpression::Constant(bool value) {
    std::shared_ptr<RuleExpression> expression(new RuleExpression());
    expression->root = std::make_unique<Node>();
    expression->root->literal = Value::Bool(value);
    return expression;
}

// A result that is not a boolean counts as an error too, so it gives false. Only EvalError is
// caught: an exception thrown by the tree views reaches the caller.
bool RuleExpression::Evaluate(const RuleContext& context) const {
    try {
        return Evaluator::Truth(Evaluator(context).Eval(*root));
    } catch (const EvalError&) {
        return false;
    }
}

}  // namespace backend
