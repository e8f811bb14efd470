/*
 * Checks the generated meshes, their text format and their use by the templates. The shape checks
 * take the meshes from MeshSet in memory, while the template check loads the committed files into
 * a library; the comparison with fresh generator output ties the two together. The parser is
 * tested apart from them, with one round trip and a set of broken texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "apps/tools/MeshSet.hpp"
#include "engine/core/ReadFileText.hpp"
#include "engine/present/render/MeshFile.hpp"
#include "engine/present/render/MeshLibrary.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(FH_SOURCE_DIR) / "data";

TEST(MeshSet, CommittedMeshesEqualFreshGeneratorOutput) {
    fs::path out =
        fs::temp_directory_path() / ("farhollow-meshes-" + std::to_string(std::random_device{}()));
    // The generator runs as a program of its own and writes to a folder with a random name, so the
    // committed files are not touched and parallel runs keep apart.
    std::string command =
        "'" + std::string(FH_MESHGEN) + "' --out '" + out.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const MeshSet::Entry& entry : MeshSet::All()) {
        const std::string file = entry.name + ".mesh";
        ASSERT_TRUE(fs::exists(kData / "present" / "meshes" / file)) << file << " is not committed";
        EXPECT_TRUE(engine::ReadFileText(out / file) ==
                    engine::ReadFileText(kData / "present" / "meshes" / file))
            << file << " differs from the generator's output; rerun farhollow-meshgen";
    }
    fs::remove_all(out);
}

// Low poly, coloured per corner, and inside the bounds of what it stands in for.
TEST(MeshSet, MeshesAreSmallFacetedAndFitTheirPrimitivesBounds) {
    for (const MeshSet::Entry& entry : MeshSet::All()) {
        const engine::Mesh& mesh = entry.mesh;
        EXPECT_LE(mesh.indices.size() / 3, 300u) << entry.name;
        EXPECT_EQ(mesh.colors.size(), mesh.VertexCount()) << entry.name;
        // The bounds start inside out, so the first position replaces both ends.
        engine::Vec3 lo(1e9f), hi(-1e9f);
        for (const engine::Vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        // The trunk may be two units high, the other meshes one, each with 0.25 to spare. The bush
        // is exempt from these limits but not from the other checks.
        const float height = entry.name == "trunk" ? 2.0f : 1.0f;
        if (entry.name != "bush") {
            EXPECT_LE(hi.y - lo.y, height + 0.25f) << entry.name;
            EXPECT_LE(std::max(hi.x - lo.x, hi.z - lo.z), 1.25f) << entry.name;
        }
        // Each face's normal agrees with its winding, which decides the side drawn.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            engine::Vec3 a = mesh.positions[mesh.indices[i]];
            // The cross product of two edges points to the side from which the corners run
            // counter-clockwise. It must lean the same way as the normal of the face's first
            // corner; a face without area gives 0 and fails too.
            engine::Vec3 n = glm::cross(mesh.positions[mesh.indices[i + 1]] - a,
                                        mesh.positions[mesh.indices[i + 2]] - a);
            EXPECT_GT(glm::dot(n, mesh.normals[mesh.indices[i]]), 0) << entry.name;
        }
    }
}

TEST(MeshFile, WrittenMeshesReadBackAndBrokenFilesAreRefused) {
    // The list is kept in a variable because the reference to the rock points into it. The rock is
    // picked by its place in the list, so the order of the entries matters here.
    const std::vector<MeshSet::Entry> all = MeshSet::All();
    const engine::Mesh& rock = all[3].mesh;
    engine::Mesh back = engine::MeshFile::Parse(engine::MeshFile::Write(rock), "rock");
    EXPECT_EQ(back.indices, rock.indices);
    ASSERT_EQ(back.VertexCount(), rock.VertexCount());
    // Positions pass through decimal text and may lose digits, hence the tolerance; indices must
    // match exactly.
    EXPECT_NEAR(back.positions[5].x, rock.positions[5].x, 1e-3f);

    // In order: no header, another format number, a vertex with eight numbers where nine are
    // needed, a triangle naming vertex 1 when only vertex 0 exists, a coordinate that is not a
    // number, and a huge vertex count with no vertices behind it.
    for (const char* text : {
             "",
             "farhollow-mesh 2\nvertices 0\ntriangles 0\n",
             "farhollow-mesh 1\nvertices 1\n0 0 0 0 1 0 1 1\ntriangles 0\n",
             "farhollow-mesh 1\nvertices 1\n0 0 0 0 1 0 1 1 1\ntriangles 1\n0 0 1\n",
             "farhollow-mesh 1\nvertices 1\nnan 0 0 0 1 0 1 1 1\ntriangles 0\n",
             "farhollow-mesh 1\nvertices 99999999\n",
         })
        EXPECT_THROW(engine::MeshFile::Parse(text, "broken"), std::runtime_error) << text;
}

// Every mesh a shipped template names is a primitive or an authored mesh.
void MeshNames(const nlohmann::json& node, std::set<std::string>& names) {
    // Searches the whole tree, since renderers can sit at any depth of nested objects and arrays.
    // A renderer without a mesh field adds nothing, and the set keeps one entry for a mesh named
    // repeatedly.
    if (node.is_object()) {
        if (node.value("type", "") == "MeshRenderer" && node.contains("mesh"))
            names.insert(node["mesh"].get<std::string>());
        for (const auto& [key, value] : node.items()) MeshNames(value, names);
    } else if (node.is_array()) {
        for (const auto& value : node) MeshNames(value, names);
    }
}

TEST(MeshSet, EveryMeshTheTemplatesNameIsInTheLibrary) {
    engine::MeshLibrary library;
    library.LoadFolder(kData / "present" / "meshes");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "templates"))
        if (entry.path().extension() == ".json")
            MeshNames(nlohmann::json::parse(*engine::ReadFileText(entry.path())), names);
    // These two names prove that the search found something; with an empty set the loop below
    // would pass without checking a mesh.
    EXPECT_TRUE(names.contains("crown_conifer"));
    EXPECT_TRUE(names.contains("bush"));
    for (const std::string& name : names) EXPECT_TRUE(library.Contains(name)) << name;
}

}  // namespace
}  // namespace game
