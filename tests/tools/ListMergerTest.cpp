// Re-parenting authored objects in a scene file: pairs, missing objects, cycles, the poses the
// moved objects keep, and the program that rewrites the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/tools/ListMerger.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace game {
namespace {

using engine::Vec3;

// Camp is turned and scaled, so an object moved under it keeps its place only if its local pose
// undoes both. Rock lies (0, 1, -3) from Camp, which under a scale of 2 and a quarter turn becomes
// 0.5 up and 1.5 to the side. Stump has no pose fields and so stands at the world's origin.
const char* const kScene = R"({"name": "Fixture", "objects": [
  {"name": "Camp", "position": [5, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "children": [{"name": "Fire", "position": [1, 0, 0]}]},
  {"name": "Rock", "position": [5, 1, -3], "rotation": [0, 45, 0]},
  {"name": "Tree", "position": [0, 0, 9]},
  {"name": "Stump"}
]})";

// Runs the merger once, on construction, over a fresh copy of the scene. The document and the
// error list are declared before the merger because it is built on the one and its callback writes
// to the other. That callback holds this object's address, so a Merge must stay where it was made.
struct Merge {
    nlohmann::json document = nlohmann::json::parse(kScene);
    std::vector<std::string> errors;
    ListMerger merger{document, [this](const std::string& e) { errors.push_back(e); }};

    Merge(std::vector<std::string> parents, std::vector<std::string> children) {
        merger.parentObjects = std::move(parents);
        merger.childObjects = std::move(children);
        merger.AssignChildObjects();
    }
    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (const auto& object : document["objects"]) names.push_back(object["name"]);
        return names;
    }
};

// Where the engine puts an object of the document, built as the scene loader builds it.
Vec3 WorldPosition(const nlohmann::json& document, const std::vector<std::string>& path) {
    // Only the objects along the path are created, each under the one before, so the engine
    // combines the poses. The path needs at least one name, since the last object made supplies
    // the result.
    engine::World world(engine::World::Role::Client, {.name = "fixture", .logEcho = false});
    const nlohmann::json* list = &document["objects"];
    engine::GameObject* parent = nullptr;
    for (const std::string& name : path) {
        const nlohmann::json* node = nullptr;
        for (const auto& entry : *list)
            if (entry["name"] == name) node = &entry;
        // A missing name gives NaN, for which each "less than" is false, so the distance checks of
        // the tests fail instead of passing by chance.
        if (!node) return Vec3(NAN);
        engine::GameObject& object = world.CreateObject(name, parent);
        engine::Transform& transform = object.GetTransform();
        auto vec = [&](const char* field, Vec3 fallback) {
            if (!node->contains(field)) return fallback;
            const auto& v = (*node)[field];
            return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        transform.SetLocalPosition(vec("position", Vec3(0)));
        // A rotation may be three Euler angles in degrees, as in the fixture, or an object holding
        // a quaternion; both forms are read, so a moved object can carry either.
        if (node->contains("rotation")) {
            const auto& r = (*node)["rotation"];
            transform.SetLocalRotation(
                r.is_object() ? engine::Quat(r["w"].get<float>(), r["x"].get<float>(),
                                             r["y"].get<float>(), r["z"].get<float>())
                              : engine::EulerDegrees(r[0].get<float>(), r[1].get<float>(),
                                                     r[2].get<float>()));
        }
        transform.SetLocalScale(vec("scale", Vec3(1)));
        parent = &object;
        // The pointer needs an array that outlives this pass. An object without children leads to
        // the empty one, where a further name of the path is not found.
        static const nlohmann::json none = nlohmann::json::array();
        list = node->contains("children") ? &(*node)["children"] : &none;
    }
    return parent->GetTransform().Position();
}

TEST(ListMerger, ListsOfDifferentLengthsChangeNothing) {
    // Three parents against four children. The first three pairs would be valid by themselves, so
    // an unchanged document shows that the lengths are checked before the first move.
    Merge merge({"Camp", "Camp", "Camp"}, {"Rock", "Tree", "Stump", "Camp/Fire"});
    EXPECT_EQ(merge.document, nlohmann::json::parse(kScene));
    EXPECT_EQ(merge.errors,
              std::vector<std::string>{
                  "The number of parent objects and child objects must be the same."});
}

TEST(ListMerger, MovedObjectsKeepTheirWorldPlaceAndBadPairsAreSkipped) {
    const nlohmann::json before = nlohmann::json::parse(kScene);
    // Pair by pair: Rock moves under Camp, Nowhere does not exist, Camp cannot go under its own
    // child Fire, Tree cannot go under itself, and Stump moves under Camp. The last move shows
    // that bad pairs are reported without ending the run.
    Merge merge({"Camp", "Nowhere", "Camp/Fire", "Tree", "Camp"},
                {"Rock", "Tree", "Camp", "Tree", "Stump"});
    EXPECT_EQ(merge.errors, (std::vector<std::string>{"Parent or child object is null at index 1",
                                                      "Child object holds its parent at index 2",
                                                      "Child object holds its parent at index 3"}));
    EXPECT_EQ(merge.RootNames(), (std::vector<std::string>{"Camp", "Tree"}));
    const Vec3 rock = WorldPosition(merge.document, {"Camp", "Rock"});
    const Vec3 rockBefore = WorldPosition(before, {"Rock"});
    EXPECT_LT(glm::length(rock - rockBefore), 1e-5f) << rock.x << " " << rock.y << " " << rock.z;
    EXPECT_LT(glm::length(WorldPosition(merge.document, {"Camp", "Stump"})), 1e-5f);
    // Fire was under Camp from the start, so its place must not change when siblings join it.
    EXPECT_LT(glm::length(WorldPosition(merge.document, {"Camp", "Fire"}) -
                          WorldPosition(before, {"Camp", "Fire"})),
              1e-5f);
}

TEST(ListMerger, TheProgramRewritesTheFileOnlyForMatchingLists) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("farhollow-listmerge-" + std::to_string(std::random_device{}()) + ".json");
    // The temporary stream is closed at the end of this statement, so the program finds the whole
    // text on disk.
    std::ofstream(file) << kScene;
    auto run = [&](const std::string& arguments) {
        return std::system(
            (std::string(FH_LISTMERGE) + " " + file.string() + " " + arguments + " 2>/dev/null")
                .c_str());
    };
    // Two parents for one child: the program must report failure through its exit status and leave
    // the file's content as it was.
    EXPECT_NE(run("--parents Camp Camp --children Rock"), 0);
    std::ifstream unchanged(file);
    EXPECT_EQ(nlohmann::json::parse(unchanged), nlohmann::json::parse(kScene));

    EXPECT_EQ(run("--parents Camp --children Rock"), 0);
    // The file is opened anew, because the first stream has already been read through.
    std::ifstream changed(file);
    const nlohmann::json merged = nlohmann::json::parse(changed);
    // Four roots less Rock leave three, and Rock comes after Fire, the child Camp already had.
    EXPECT_EQ(merged["objects"].size(), 3u);
    EXPECT_EQ(merged["objects"][0]["children"][1]["name"], "Rock");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace game
