/*
 * Writes JSON into a TreeService over a SQLite file in a temporary folder and checks what comes
 * back: the shape of the tree, the order of children, query results, refusals and rollback. The
 * fixture is built anew for each test, so a test starts with an empty tree, and its rules allow
 * reading and writing everywhere. Values are mostly given as JSON text, written through Set,
 * Update or a transaction, and then read with Get or the fixture's shorthand for it. Tables of
 * cases inside one test share that test's database, so such a test must overwrite or clear what
 * the previous row left.
 */
#include <gtest/gtest.h>

#include "backend/service/ApiError.hpp"
#include "backend/service/SqliteStorage.hpp"
#include "backend/service/TreeService.hpp"
#include "tests/backend/BackendProcess.hpp"

using backend::ApiError;
using backend::Json;
using backend::RequestAuth;
using backend::TreePath;

namespace {

class TreeFixture : public ::testing::Test {
protected:
    // The order of these members matters: the storage takes its file path from the folder and the
    // tree is built on the storage. Destruction runs backwards, so the folder goes last.
    TempFolder folder;
    backend::SqliteStorage storage{folder.Path() / "tree.sqlite3"};
    backend::TreeService tree{
        storage,
        backend::Rules::Parse(Json::parse(R"({"rules": {".read": true, ".write": true}})"))};
    RequestAuth user = RequestAuth::Account("u1");

    // A place that does not exist reads as a null value, so comparing with Json() checks for
    // absence.
    Json Value(const std::string& path) { return tree.Get(user, TreePath::Parse(path)).value; }
};

struct Step {
    // Set replaces the whole subtree at the path. Update changes just the places its object names,
    // which may be deep paths such as "b/y", and keeps their siblings.
    enum Kind { Set, Update } kind;
    std::string path;
    const char* value;
};

struct TreeCase {
    const char* name;
    std::vector<Step> steps;
    std::string readPath;
    const char* expected;  // JSON; null for "does not exist"
};

// A read's answer text is its snapshot's, also where a stored leaf goes out without being read
// into a value first.
TEST_F(TreeFixture, AReadsAnswerTextIsItsSnapshots) {
    // The two long integers are the largest unsigned and the smallest signed 64-bit values, where
    // a detour through a double would lose digits.
    for (const char* value : {"1", "-0.5", "1e300", "18446744073709551615", "-9223372036854775808",
                              "true", "false", R"("text")", R"("\u00fcn \"quoted\" \\ \n \u0001")",
                              R"({"b": 1, "c": [true, "x"]})", "[1, 2]", "null"}) {
        SCOPED_TRACE(value);
        tree.Set(user, TreePath::Parse("a"), Json::parse(value));
        // The lower paths exist for some values and not for others: "a/b" is 1 for the object and
        // "a/0" is 1 for the list [1, 2], while both are missing below a plain number. Missing
        // places must therefore agree in both forms of the answer too.
        for (const char* path : {"a", "a/b", "a/0"})
            EXPECT_EQ(tree.GetAnswer(user, TreePath::Parse(path)),
                      tree.Get(user, TreePath::Parse(path)).ToJson().dump());
    }
}

TEST_F(TreeFixture, WritesGiveTheExpectedTree) {
    const std::vector<TreeCase> cases = {
        {"set then read",
         {{Step::Set, "a", R"({"b": 1, "c": "x"})"}},
         "a",
         R"({"b": 1, "c": "x"})"},
        {"read a leaf below", {{Step::Set, "a", R"({"b": {"c": true}})"}}, "a/b/c", "true"},
        {"set replaces the whole subtree",
         {{Step::Set, "a", R"({"b": 1, "c": 2})"}, {Step::Set, "a", R"({"d": 3})"}},
         "a",
         R"({"d": 3})"},
        {"null deletes",
         {{Step::Set, "a", R"({"b": 1})"}, {Step::Set, "a/b", "null"}},
         "a",
         "null"},
        {"null children vanish",
         {{Step::Set, "a", R"({"b": null, "c": {}, "d": 1})"}},
         "a",
         R"({"d": 1})"},
        {"an empty object does not exist", {{Step::Set, "a", "{}"}}, "a", "null"},
        {"update merges",
         {{Step::Set, "a", R"({"b": 1, "c": 2})"}, {Step::Update, "a", R"({"c": 3, "d": 4})"}},
         "a",
         R"({"b": 1, "c": 3, "d": 4})"},
        {"update with deep paths",
         {{Step::Set, "a", R"({"b": {"x": 1}})"}, {Step::Update, "a", R"({"b/y": 2, "c/z": 3})"}},
         "a",
         R"({"b": {"x": 1, "y": 2}, "c": {"z": 3}})"},
        {"update of places sharing a text prefix",
         {{Step::Set, "a", R"({"b": {"x": 1}})"},
          {Step::Update, "a", R"({"b/x": 2, "b/xy": 3, "bx": 4})"}},
         "a",
         R"({"b": {"x": 2, "xy": 3}, "bx": 4})"},
        {"update with null deletes one child",
         {{Step::Set, "a", R"({"b": 1, "c": 2})"}, {Step::Update, "a", R"({"b": null})"}},
         "a",
         R"({"c": 2})"},
        {"a leaf replaced by an object",
         {{Step::Set, "a", "5"}, {Step::Set, "a/b", "6"}},
         "a",
         R"({"b": 6})"},
        {"an object replaced by a leaf",
         {{Step::Set, "a/b/c", "1"}, {Step::Set, "a", "\"t\""}},
         "a",
         "\"t\""},
        {"a leaf has no children", {{Step::Set, "a", "5"}}, "a/b", "null"},
        {"lists read back as lists", {{Step::Set, "l", R"(["x", "y"])"}}, "l", R"(["x", "y"])"},
        {"a list with a gap reads as an object",
         {{Step::Set, "l", R"(["x", "y"])"}, {Step::Set, "l/0", "null"}},
         "l",
         R"({"1": "y"})"},
        {"whole numbers stored as floats read as integers",
         {{Step::Set, "n", "1000.0"}},
         "n",
         "1000"},
        {"numeric text stays text", {{Step::Set, "n", "\"1000\""}}, "n", "\"1000\""},
        {"siblings with a shared prefix are untouched",
         {{Step::Set, "ab", "1"},
          {Step::Set, "a-b", "2"},
          {Step::Set, "a", R"({"b": 3})"},
          {Step::Set, "a", "null"}},
         "",
         R"({"a-b": 2, "ab": 1})"},
        {"a read leaves out siblings that sort between it and its children",
         {{Step::Set, "a-b", "2"},
          {Step::Set, "a b", "4"},
          {Step::Set, "a", R"({"b": 3, "c": {"d": 1}})"},
          {Step::Set, "a0", "5"}},
         "a",
         R"({"b": 3, "c": {"d": 1}})"},
        {"root set", {{Step::Set, "x", "1"}, {Step::Set, "", R"({"y": 2})"}}, "", R"({"y": 2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing null at the root deletes everything the previous case left, so the cases do not
        // depend on their order.
        tree.Set(user, TreePath(), Json());
        for (const auto& step : c.steps) {
            Json value = Json::parse(step.value);
            if (step.kind == Step::Set)
                tree.Set(user, TreePath::Parse(step.path), value);
            else
                tree.Update(user, TreePath::Parse(step.path), value);
        }
        auto snapshot = tree.Get(user, TreePath::Parse(c.readPath));
        Json expected = Json::parse(c.expected);
        EXPECT_EQ(snapshot.value, expected);
        // The flag must agree with the value: reading "a/b" after "a" was set to 5 gives null and
        // exists is false.
        EXPECT_EQ(snapshot.exists, !expected.is_null());
    }
}

TEST_F(TreeFixture, ChildrenComeInKeyOrder) {
    // Whole-number keys come first and by value, so "2" precedes "10" although it sorts after it
    // as text. "-1" does not count as a number here: it is placed among the text keys, before "a".
    tree.Set(user, TreePath::Parse("k"),
             Json::parse(R"({"b": 1, "10": 1, "a": 1, "2": 1, "-1": 1})"));
    EXPECT_EQ(tree.Get(user, TreePath::Parse("k")).children,
              (std::vector<std::string>{"2", "10", "-1", "a", "b"}));
}

TEST_F(TreeFixture, QueriesFilterByAChildAndOrderByKey) {
    // The users differ in one way each: u1 has the name in lower case, u4 has it one level deeper,
    // and u5 has a number in its place.
    tree.Set(user, TreePath::Parse("users"), Json::parse(R"({
        "u3": {"nickname": "Bob", "n": 1}, "u1": {"nickname": "bob"}, "u2": {"nickname": "Bob"},
        "u4": {"profile": {"nickname": "Bob"}}, "u5": {"nickname": 7}})"));
    struct QueryCase {
        const char* child;
        // JSON text to compare with, or a null pointer to ask for no filter.
        const char* equalTo;
        // The expected keys in the order of the result, so a wrong order fails as well as a wrong
        // selection.
        std::vector<std::string> keys;
    };
    const std::vector<QueryCase> cases = {
        {"nickname", "\"Bob\"", {"u2", "u3"}},
        {"nickname", "\"bob\"", {"u1"}},
        {"nickname", "\"nobody\"", {}},
        {"nickname", "7", {"u5"}},
        {"nickname", "7.0", {"u5"}},
        {"profile/nickname", "\"Bob\"", {"u4"}},
        {"nickname", nullptr, {"u4", "u5", "u2", "u3", "u1"}},  // missing, number, texts by value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.child) + " = " + (c.equalTo ? c.equalTo : "(any)"));
        // Without a value, Query returns all five users sorted by the child: u4 lacks it and
        // leads, the number of u5 follows, then "Bob" before "bob". u2 and u3 tie on "Bob" and
        // fall back to key order.
        std::optional<Json> equalTo;
        if (c.equalTo) equalTo = Json::parse(c.equalTo);
        Json result = tree.Query(user, TreePath::Parse("users"), TreePath::Parse(c.child), equalTo);
        std::vector<std::string> keys;
        for (const auto& entry : result) keys.push_back(entry["key"]);
        EXPECT_EQ(keys, c.keys);
    }
    Json one = tree.Query(user, TreePath::Parse("users"), TreePath::Parse("nickname"), Json("bob"));
    // An entry carries the whole matching user, not just the child that was compared.
    EXPECT_EQ(one[0]["value"], Json::parse(R"({"nickname": "bob"})"));
}

TEST_F(TreeFixture, InvalidKeysAndPathsAreRefusedAndNothingIsWritten) {
    // Each key is tried three ways: against the check itself, as part of a path, and as a key
    // inside a written object. The control character is built with an explicit length, and the run
    // of 769 letters is refused for its length alone.
    for (const std::string& key : std::vector<std::string>{
             "a.b", "a#", "$x", "a[", "b]", std::string("c\x01", 2), std::string(769, 'k'),
             // Not UTF-8: a stray byte, an overlong form, a surrogate, beyond U+10FFFF, cut short.
             "a\xFF", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(TreePath::IsValidKey(key));
        EXPECT_THROW(TreePath::Parse("ok/" + key), ApiError);
        // The valid sibling "fine" is there to show that a refused write does not store its good
        // part; the read at the end finds nothing at "ok".
        EXPECT_THROW(tree.Set(user, TreePath::Parse("ok"), Json{{"fine", 1}, {key, 1}}), ApiError);
    }
    EXPECT_THROW(TreePath::Parse("a//b"), ApiError);
    // Spaces, hyphens, underscores and characters of up to four UTF-8 bytes are allowed.
    EXPECT_TRUE(TreePath::IsValidKey("ünïcode key-1_2 € \xF0\x9F\x98\x80"));
    EXPECT_EQ(Value("ok"), Json());
}

TEST_F(TreeFixture, AFailedUpdateWritesNothing) {
    // Gives the failing updates something to damage: the last check expects exactly this value,
    // without "y", "b" or "m".
    tree.Set(user, TreePath::Parse("a"), Json{{"x", 1}});
    EXPECT_THROW(tree.Update(user, TreePath::Parse("a"), Json::parse(R"({"y": 2, "bad.key": 3})")),
                 ApiError);
    // One update may not name a place and also something below it, since "b" would be both the
    // number 1 and an object holding "c".
    EXPECT_THROW(tree.Update(user, TreePath::Parse("a"), Json::parse(R"({"b": 1, "b/c": 2})")),
                 ApiError);
    // The same holds when the lower place is more than one level down and another key stands
    // between the two.
    EXPECT_THROW(
        tree.Update(user, TreePath::Parse("a"), Json::parse(R"({"b": 1, "m": 2, "b/c/d": 3})")),
        ApiError);
    EXPECT_THROW(tree.Update(user, TreePath::Parse("a"), Json::parse(R"({"/b": 1, "b": 2})")),
                 ApiError);
    // An update needs an object that names its places; a list is refused.
    EXPECT_THROW(tree.Update(user, TreePath::Parse("a"), Json::parse("[1]")), ApiError);
    EXPECT_EQ(Value("a"), Json::parse(R"({"x": 1})"));
}

TEST_F(TreeFixture, OperationsRunAsOneTransaction) {
    // The exception must reach the caller and undo the write made before it. The return type is
    // spelled out because the body just throws and would otherwise deduce void.
    EXPECT_THROW(tree.RunTransaction([](backend::TreeTransaction& t) -> Json {
        t.Set(TreePath::Parse("a"), 1);
        EXPECT_EQ(t.Get(TreePath::Parse("a")).value, Json(1));  // its own write is visible
        throw ApiError(409, backend::ErrorCode::OperationFailed, "no");
    }),
                 ApiError);
    EXPECT_EQ(Value("a"), Json());
    // Returning normally commits both writes together; the read of the root then shows them.
    tree.RunTransaction([](backend::TreeTransaction& t) {
        t.Set(TreePath::Parse("a"), 1);
        t.Set(TreePath::Parse("b"), 2);
        return Json();
    });
    EXPECT_EQ(Value(""), Json::parse(R"({"a": 1, "b": 2})"));
}

}  // namespace
