/*
 * Checks how JSON templates become live objects and how bad input is refused. A small probe
 * component is registered under a type name, templates are parsed into a catalogue, and the
 * catalogue is handed to a world's Assets, which must happen before anything is instantiated. The
 * broken documents go to the catalogue alone and must raise AssetError. The last group shares a
 * fixture with a loaded catalogue and follows asynchronous requests through completion,
 * cancellation and unknown keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.hpp"
#include "engine/assets/AssetError.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/World.hpp"
#include "tests/core/Driver.hpp"

namespace {

using engine::AssetCatalogue;
using engine::AssetError;
using engine::World;
using nlohmann::json;

// Probe component with one required field and two optional ones. It copies its value in Awake,
// which shows whether the fields were filled in before it woke.
struct Health : engine::Component {
    int value = 0;
    engine::Vec3 offset{0};
    std::string label;
    // Starts at -1, a number no template here uses, so an Awake that never ran is distinguishable
    // from one that saw the default 0.
    int valueAtAwake = -1;
    void Configure(const engine::FieldReader& fields) override {
        // Require refuses a template without the field, while Read leaves the member's default in
        // place. A field in the JSON that neither call names is refused too, as the misspelt
        // "lable" case shows.
        fields.Require("value", value);
        fields.Read("offset", offset);
        fields.Read("label", label);
    }
    void Awake() override { valueAtAwake = value; }
};

// The string given here is what "type" in the JSON must match; "Health" is the only one known, so
// any other type name is an error.
engine::ComponentTypes Types() {
    engine::ComponentTypes types;
    types.Register<Health>("Health");
    return types;
}

// Covers both ways to give a layer, by name and by number, along with a disabled component and an
// inactive child that has a child of its own. Health sits on Tree and Trunk only, which gives the
// count of two checked below.
const char* kTree = R"({"templates": [{
    "key": "Tree", "tag": "Tree", "layer": "Trees", "position": [1, 2, 3],
    "components": [{"type": "Health", "value": 500, "offset": [0, 1, 0], "label": "oak"}],
    "children": [
        {"name": "Trunk", "layer": 7, "components": [{"type": "Health", "value": 1, "enabled": false}]},
        {"name": "Crown", "active": false, "children": [{"name": "Leaves"}]}
    ]}]})";

TEST(AssetCatalogue, TemplateRoundTripKeepsHierarchyFieldsAndOrder) {
    World world(World::Role::Client, {.logEcho = false});
    auto catalogue = std::make_shared<AssetCatalogue>(Types());
    catalogue->AddTemplates(json::parse(kTree), "tree.json");
    engine::Assets::Of(world).SetCatalogue(catalogue);

    engine::GameObject* tree = engine::Assets::Of(world).Instantiate("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->Name(), "Tree");
    EXPECT_EQ(tree->Tag(), "Tree");
    EXPECT_EQ(tree->Layer(), engine::Layers::Trees);
    EXPECT_EQ(tree->GetTransform().Position(), engine::Vec3(1, 2, 3));
    auto* health = tree->GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->valueAtAwake, 500);  // fields are set before the component wakes
    EXPECT_EQ(health->offset, engine::Vec3(0, 1, 0));
    EXPECT_EQ(health->label, "oak");
    ASSERT_EQ(tree->ChildCount(), 2u);
    EXPECT_EQ(tree->Child(0)->Name(), "Trunk");
    // The template gave this layer as the number 7, which must equal the named constant.
    EXPECT_EQ(tree->Child(0)->Layer(), engine::Layers::Terrain);
    EXPECT_FALSE(tree->Child(0)->GetComponent<Health>()->Enabled());
    EXPECT_EQ(tree->Child(0)->GetComponent<Health>()->valueAtAwake, 1);  // wakes, switched off
    EXPECT_FALSE(tree->FindChild("Crown")->ActiveSelf());
    // A slash-separated path descends through children, and it does so even though Crown is
    // inactive.
    EXPECT_NE(tree->FindChild("Crown/Leaves"), nullptr);
    // Trunk's component is disabled and still counted, so the search does not skip components that
    // are switched off.
    EXPECT_EQ(world.FindObjectsOfType<Health>().size(), 2u);
    EXPECT_TRUE(health->Enabled());
}

struct BrokenCase {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the case's name; without it a failure
    // would show the struct's raw bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
    const char* document;
    // Only a part of the message: the test searches for it inside what(), so the surrounding text
    // may change freely.
    const char* expectedMessage;
};

class BrokenTemplates : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTemplates, AreRefusedWithFileAndFieldNamed) {
    AssetCatalogue catalogue(Types());
    try {
        catalogue.AddTemplates(json::parse(GetParam().document), "broken.json");
        // Reached only if the broken document was accepted; FAIL records the failure and returns
        // from the test.
        FAIL() << "accepted";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().expectedMessage), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
    }
}

// Each document is well-formed JSON, so the refusal concerns its content. The last case also
// expects the path "children[0]", which locates a fault inside a nested object. The names become
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplates,
    ::testing::Values(
        BrokenCase{"NotAList", R"({"templates": 3})", "expected {\"templates\": [...]}"},
        BrokenCase{"MissingKey", R"({"templates": [{"name": "x"}]})", "field 'key': missing"},
        BrokenCase{"DuplicateKey", R"({"templates": [{"key": "A"}, {"key": "A"}]})",
                   "duplicate asset key 'A'"},
        BrokenCase{"UnknownComponent",
                   R"({"templates": [{"key": "A", "components": [{"type": "Nope"}]}]})",
                   "unknown component type 'Nope'"},
        BrokenCase{"MissingRequiredField",
                   R"({"templates": [{"key": "A", "components": [{"type": "Health"}]}]})",
                   "field 'value': missing"},
        BrokenCase{
            "WrongFieldType",
            R"({"templates": [{"key": "A", "components": [{"type": "Health", "value": "x"}]}]})",
            "field 'value': expected a whole number"},
        BrokenCase{
            "MisspeltField",
            R"({"templates": [{"key": "A", "components": [{"type": "Health", "value": 1, "lable": "x"}]}]})",
            "field 'lable': unknown field"},
        BrokenCase{"UnknownLayer", R"({"templates": [{"key": "A", "layer": "Sky"}]})",
                   "unknown layer 'Sky'"},
        BrokenCase{"BadVector",
                   R"({"templates": [{"key": "A", "children": [{"position": [1, 2]}]}]})",
                   "children[0]: field 'position': expected [x, y, z]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetCatalogue, MalformedFileIsNamedWhenLoadingAFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "fh_assets_malformed";
    // Clears what an earlier run may have left: when FAIL returns early, the removal at the end is
    // not reached.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "templates");
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before Load reads it.
    std::ofstream(folder / "templates" / "bad.json") << "{\"templates\": [";
    try {
        AssetCatalogue::Load(folder, Types());
        FAIL() << "accepted";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json: malformed JSON"), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}

// The catalogue holds no templates, so the reference to "Ghost" must be caught when the scene is
// added, before any object is made from it.
TEST(AssetCatalogue, SceneNamingAnUnknownTemplateIsRefused) {
    AssetCatalogue catalogue(Types());
    EXPECT_THROW(
        catalogue.AddScene(json::parse(R"({"name": "S", "objects": [{"template": "Ghost"}]})"),
                           "scene.json"),
        AssetError);
}

class AsyncInstantiation : public ::testing::Test {
protected:
    void SetUp() override {
        auto catalogue = std::make_shared<AssetCatalogue>(Types());
        catalogue->AddTemplates(json::parse(kTree), "tree.json");
        engine::Assets::Of(world).SetCatalogue(catalogue);
    }
    // Must stay declared above assets, since members are initialised in declaration order and
    // assets is obtained from this world. Log capture is switched on for the test that searches
    // the log.
    World world{World::Role::Client, {.logEcho = false, .logCapture = true}};
    engine::Assets& assets = engine::Assets::Of(world);
};

TEST_F(AsyncInstantiation, CompletesOnALaterFrame) {
    auto& requester = world.CreateObject("r").AddComponent<Health>();
    engine::GameObject* made = nullptr;
    auto request = assets.InstantiateAsync("Tree", engine::Ref<engine::Component>(&requester),
                                           [&](engine::GameObject* o) { made = o; });
    EXPECT_TRUE(request.IsPending());
    EXPECT_EQ(made, nullptr);
    world.Step(0.01);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Tree");
    EXPECT_TRUE(request.IsDone());
}

// Two requests, each stopped in its own way: the first loses its requester, the second has none
// and is cancelled.
TEST_F(AsyncInstantiation, DoesNothingWhenItsRequesterIsGoneOrItWasCancelled) {
    auto& requester = world.CreateObject("r").AddComponent<Health>();
    int completions = 0;
    // Within one frame: ask, then lose the requester (it goes at the end of that frame).
    world.CreateObject("driver").AddComponent<engine::test::Driver>([&] {
        assets.InstantiateAsync("Tree", engine::Ref<engine::Component>(&requester),
                                [&](engine::GameObject*) { ++completions; });
        world.Destroy(&requester.GetGameObject());
    });
    auto cancelled =
        assets.InstantiateAsync("Tree", std::nullopt, [&](engine::GameObject*) { ++completions; });
    cancelled.Cancel();
    // Runs several frames, so a completion that was merely late would still be counted.
    world.Run(0.05, 0.01);
    EXPECT_EQ(completions, 0);
    // A finished Tree would bring two Health components, so an empty result shows that no tree was
    // built and that the requester is gone.
    EXPECT_TRUE(world.FindObjectsOfType<Health>().empty());
}

TEST_F(AsyncInstantiation, UnknownKeyIsAnErrorNotACrash) {
    EXPECT_EQ(assets.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(world.GetLog().Contains("unknown asset key 'Nope'"));
    // The check inside the callback proves nothing if the callback never runs, so this flag
    // records that it did.
    bool called = false;
    assets.InstantiateAsync("Nope", std::nullopt, [&](engine::GameObject* o) {
        called = true;
        EXPECT_EQ(o, nullptr);
    });
    world.Step(0.01);
    EXPECT_TRUE(called);
}

}  // namespace
