/*
 * Checks access rules from the inside out: single conditions against trees in memory, then the
 * parsing of whole rules documents, then a tree service that enforces a document over SQLite
 * storage. The condition tests build the evaluation context by hand. The service tests go through
 * two helpers that turn a permission error into false and report any other API error as a failure.
 * Cases in the service table share one tree and run in order, so later ones rely on what earlier
 * ones wrote.
 */
#include <gtest/gtest.h>

#include "backend/service/ApiError.hpp"
#include "backend/service/Rules.hpp"
#include "backend/service/SqliteStorage.hpp"
#include "backend/service/TreeService.hpp"
#include "tests/backend/BackendProcess.hpp"

using backend::ApiError;
using backend::Json;
using backend::RequestAuth;
using backend::TreePath;

namespace {

// Lets conditions be evaluated without any storage; one instance serves as the state before a
// write and another as the state after it.
class JsonView : public backend::TreeView {
public:
    explicit JsonView(Json tree) : tree(std::move(tree)) {}
    Json Get(const TreePath& path) override { return backend::JsonTree::At(tree, path); }
    Json tree;
};

TEST(RuleExpressionTest, EvaluatesConditions) {
    // The two trees differ in name and coins, so a case shows which side it read: 7 in `newData`
    // minus 5 in `data` is 2.
    JsonView data(Json::parse(
        R"({"users": {"u1": {"name": "Ann", "coins": 5, "role": "Admin", "on": true}}})"));
    JsonView newData(Json::parse(
        R"({"users": {"u1": {"name": "Annabel", "coins": 7, "role": "Admin", "on": true}}})"));
    RequestAuth auth = RequestAuth::Account("u1", "Ann");
    RequestAuth nobody = RequestAuth::Anonymous();
    struct Case {
        const char* expression;
        bool signedIn;
        bool expected;
    };
    // An error during evaluation, such as a field of null, mixed types or an unknown name, makes
    // the condition false and does not throw, so a condition that goes wrong refuses access. A
    // result that is not a boolean, like `1`, counts as false too.
    const std::vector<Case> cases = {
        {"true", true, true},
        {"false || true && false", true, false},
        {"auth != null", true, true},
        {"auth != null", false, false},
        {"auth.uid == $uid", true, true},
        {"auth.uid == $uid", false, false},  // an error (null.uid) is false
        {"auth.uid === 'u1' && $uid !== 'u2'", true, true},
        {"data.child('coins').val() == 5", true, true},
        {"newData.child('coins').val() > data.child('coins').val()", true, true},
        {"newData.child('coins').val() - data.child('coins').val() == 2", true, true},
        {"data.child('name').val().length == 3", true, true},
        {"newData.child('name').val().beginsWith('Anna')", true, true},
        {"newData.child('name').val().toLowerCase() == 'annabel'", true, true},
        {"data.hasChildren(['name', 'coins'])", true, true},
        {"data.hasChildren(['name', 'missing'])", true, false},
        {"data.hasChild('role') && data.child('on').isBoolean() && data.child('on').val()", true,
         true},
        {"data.child('missing').exists()", true, false},
        {"!data.child('missing').exists()", true, true},
        {"root.child('users/u1/role').val() == 'Admin'", true, true},
        {"data.parent().child('u1/name').val() == 'Ann'", true, true},
        {"data.child('name').isString() && !data.child('name').isNumber()", true, true},
        {"now > 0", true, true},
        {"'a' + 'b' == 'ab'", true, true},
        {"data.child('coins').val() + 'x' == '5x'", true, false},  // mixed types: an error
        {"data.val() == 1", true, false},                          // comparing an object: an error
        {"1", true, false},                                        // not a flag
        {"unknown", true, false},
        {"$unknown == 'x'", true, false},
        {"data.child('name').val().length <= 12 && -data.child('coins').val() < 0", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // The path is where `data` and `newData` stand, so `data.child('coins')` reads
        // `users/u1/coins` while `root` starts at the top. `$uid` is bound by hand here, as if
        // matched from the path.
        backend::RuleContext context{
            c.signedIn ? auth : nobody, data, newData, TreePath::Parse("users/u1"),
            {{"$uid", "u1"}},           1000};
        // Parsing has to succeed even for `unknown` and `$unknown == 'x'`: unknown names are found
        // at evaluation, not when the text is parsed.
        EXPECT_EQ(backend::RuleExpression::Parse(c.expression)->Evaluate(context), c.expected);
    }
}

TEST(RuleExpressionTest, RefusesMalformedOrOversizedExpressions) {
    // The parentheses balance around a plain `true`, so it is the nesting alone that gets this
    // refused.
    std::string deep(200, '(');
    deep += "true" + std::string(200, ')');
    std::string longChain = "true";
    // 101 operands without any nesting: a long flat chain has to be refused as well. The run of
    // 5000 letters further down would be an acceptable name if it were shorter.
    for (int i = 0; i < 100; ++i) longChain += " && true";
    for (const std::string& source :
         {std::string("auth =="), std::string("data.child("), std::string("'open"),
          std::string("a ; b"), std::string("data.val() = 1"), std::string("1.2.3"), deep,
          longChain, std::string(5000, 'a')}) {
        // Cut to 40 characters to keep failure output readable for the long sources.
        SCOPED_TRACE(source.substr(0, 40));
        EXPECT_THROW(backend::RuleExpression::Parse(source), std::runtime_error);
    }
}

TEST(RulesTest, RefusesMalformedDocuments) {
    // Each document has one defect, among them a misspelt `.reed`, which must not be passed over
    // because a rule would then be missing unnoticed. Two `$` names side by side would leave open
    // which one a key matches. The last one shows that conditions are parsed along with the
    // document, not at the first write.
    for (const char* document :
         {R"({})", R"({"rules": 1})", R"({"rules": {".read": 1}})", R"({"rules": {".reed": true}})",
          R"({"rules": {"$a": {}, "$b": {}}})", R"({"rules": {"a.b": {}}})",
          R"({"rules": {".write": "auth.uid =="}})"}) {
        SCOPED_TRACE(document);
        EXPECT_THROW(backend::Rules::Parse(Json::parse(document)), std::runtime_error);
    }
}

// A `.read` or `.write` that holds grants everything below it, while `.validate` restricts a write
// that has already been granted. An owner setting coins to -1 therefore passes `.write` and fails
// on `.validate`. `role` can be set once, because its condition asks that no data exists yet.
// `servers` grants reading as a whole but writing only for a single `$name`.
const char* kRules = R"json({"rules": {
    "users": {
        "$uid": {
            ".read": "auth != null && auth.uid == $uid",
            ".write": "auth != null && auth.uid == $uid",
            ".validate": "newData.hasChildren(['nickname'])",
            "nickname": {".validate": "newData.isString() && newData.val().length >= 1 && newData.val().length <= 12"},
            "coins": {".validate": "newData.isNumber() && newData.val() >= 0"},
            "role": {".validate": "!data.exists() && newData.val() == 'Player'"}
        }
    },
    "servers": {
        ".read": "auth != null",
        "$name": {".write": "root.child('users').child(auth.uid).child('role').val() == 'Admin'"}
    },
    "open": {".read": true, ".write": true}
}})json";

class RulesFixture : public ::testing::Test {
protected:
    // Declared in order of need: the database file lies in the folder and the service works on the
    // storage. They are destroyed in reverse.
    TempFolder folder;
    backend::SqliteStorage storage{folder.Path() / "tree.sqlite3"};
    backend::TreeService tree{storage, backend::Rules::Parse(Json::parse(kRules))};
    RequestAuth ann = RequestAuth::Account("ann");
    RequestAuth bob = RequestAuth::Account("bob");
    RequestAuth cat = RequestAuth::Account("cat");
    RequestAuth nobody = RequestAuth::Anonymous();

    // Set replaces the value at the path; Update changes the paths named in the object and keeps
    // the rest. A refusal must be a 403 with the permission code, and anything else fails the test
    // instead of passing as a refusal.
    bool Writes(const RequestAuth& who, const std::string& path, const char* value,
                bool update = false) {
        try {
            if (update)
                tree.Update(who, TreePath::Parse(path), Json::parse(value));
            else
                tree.Set(who, TreePath::Parse(path), Json::parse(value));
            return true;
        } catch (const ApiError& error) {
            EXPECT_EQ(error.HttpStatus(), 403);
            EXPECT_EQ(error.Code(), backend::ErrorCode::PermissionDenied);
            return false;
        }
    }
    // The value is dropped, since only the grant is of interest.
    bool Reads(const RequestAuth& who, const std::string& path) {
        try {
            tree.Get(who, TreePath::Parse(path));
            return true;
        } catch (const ApiError& error) {
            EXPECT_EQ(error.Code(), backend::ErrorCode::PermissionDenied);
            return false;
        }
    }
};

TEST_F(RulesFixture, OwnerOnlyValidateAndDefaultDeny) {
    struct Case {
        const char* name;
        const RequestAuth* who;
        const char* path;
        const char* value;
        bool update;
        bool allowed;
    };
    // The first row creates the profile that later rows build on: `role` is refused because it
    // already exists. "ThirteenChars" has 13 characters and "TwelveChars!" has 12, one on each
    // side of the limit. Cat has no profile, so writing coins alone would leave `users/cat`
    // without a nickname. In the good update the key `extra/deep` is a path and makes a nested
    // object.
    const std::vector<Case> cases = {
        {"owner creates a profile", &ann, "users/ann",
         R"({"nickname": "Ann", "role": "Player", "coins": 5})", false, true},
        {"another account may not write it", &bob, "users/ann/nickname", R"("Evil")", false, false},
        {"nobody may not write", &nobody, "users/ann/nickname", R"("Evil")", false, false},
        {"nickname too long", &bob, "users/bob", R"({"nickname": "ThirteenChars"})", false, false},
        {"nickname twelve units", &bob, "users/bob", R"({"nickname": "TwelveChars!"})", false,
         true},
        {"the parent's validate applies to a child write", &cat, "users/cat/coins", "1", false,
         false},
        {"negative coins", &ann, "users/ann/coins", "-1", false, false},
        {"role cannot change once set", &ann, "users/ann/role", R"("Admin")", false, false},
        {"one bad path fails the whole update", &ann, "users/ann",
         R"({"coins": 9, "role": "Admin"})", true, false},
        {"a good update", &ann, "users/ann", R"({"coins": 9, "extra/deep": 1})", true, true},
        {"no rule above: default deny", &ann, "elsewhere", "1", false, false},
        {"a player may not write servers", &ann, "servers/eu", R"({"ip": "1"})", false, false},
        {"open is open", &nobody, "open/x", "1", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Writes(*c.who, c.path, c.value, c.update), c.allowed);
    }
    // Nothing refused was written.
    Json ann_ = tree.Get(ann, TreePath::Parse("users/ann")).value;
    // Neither "Evil" nor "Admin" got in, and the coins come from the good update. The refused
    // update had a valid coins entry too, but it fails as a whole.
    EXPECT_EQ(
        ann_,
        Json::parse(R"({"nickname": "Ann", "role": "Player", "coins": 9, "extra": {"deep": 1}})"));

    EXPECT_TRUE(Reads(ann, "users/ann"));
    EXPECT_TRUE(Reads(ann, "users/ann/coins"));  // a grant covers everything below
    EXPECT_FALSE(Reads(bob, "users/ann"));
    EXPECT_FALSE(Reads(ann, "users"));  // no grant at or above
    EXPECT_FALSE(Reads(nobody, "servers"));
    EXPECT_TRUE(Reads(bob, "servers"));
    EXPECT_FALSE(Reads(ann, "elsewhere"));
    // The empty path is the root, which has no `.read` of its own.
    EXPECT_FALSE(Reads(ann, ""));
    EXPECT_TRUE(Reads(RequestAuth::Service(), "users"));  // the service credential reads all
    // Refused even though `open` lets everyone else write.
    EXPECT_FALSE(Writes(RequestAuth::Service(), "open/x", "2"));  // and writes nothing
}

TEST_F(RulesFixture, ConditionsCanReadOtherPlaces) {
    // The transaction takes no account and is not held to the rules. That is needed to create an
    // Admin, since the `role` rule accepts only 'Player' from an account.
    tree.RunTransaction([](backend::TreeTransaction& t) {
        t.Set(TreePath::Parse("users/boss"), Json{{"nickname", "Boss"}, {"role", "Admin"}});
        return Json();
    });
    // The write goes to `servers/eu`, but its condition looks up `users/boss/role` from the root
    // and finds 'Admin'.
    EXPECT_TRUE(Writes(RequestAuth::Account("boss"), "servers/eu", R"({"ip": "1"})"));
    // The stored value is the string "1", not a number; bob may read it because any signed-in
    // account can read `servers`.
    EXPECT_EQ(tree.Get(bob, TreePath::Parse("servers/eu/ip")).value, Json("1"));
}

TEST_F(RulesFixture, QueriesNeedReadAccess) {
    // Ann may read her own profile but not `users` as a whole. The query is refused outright and
    // is not narrowed to the entries she could see.
    EXPECT_THROW(
        tree.Query(ann, TreePath::Parse("users"), TreePath::Parse("nickname"), Json("Ann")),
        ApiError);
    // The tree is empty in this test, so this checks access alone and not what the query finds.
    EXPECT_NO_THROW(tree.Query(RequestAuth::Service(), TreePath::Parse("users"),
                               TreePath::Parse("nickname"), Json("Ann")));
}

}  // namespace
