// farhollow-meshgen: builds the authored low-poly meshes (trees, rocks, ores, the bush, grass and
// the character's parts) and writes them, by default into data/present/meshes.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/tools/MeshSet.hpp"
#include "apps/tools/WriteFileBytes.hpp"
#include "engine/present/render/MeshFile.hpp"

// Arguments are checked in full before any folder or file is touched. Each mesh is turned into
// text before its file is written; an exception part of the way through leaves the files already
// written in place.
int main(int argc, char** argv) {
    std::filesystem::path out = "data/present/meshes";
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // An --out with no folder after it fails this test and ends in the usage message with code
        // 2. If the option is repeated, the last folder wins.
        if (option == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: farhollow-meshgen [--out DIR]\n";
            return option == "--help" ? 0 : 2;
        }
    }
    try {
        std::filesystem::create_directories(out);
        for (const game::MeshSet::Entry& entry : game::MeshSet::All()) {
            const std::string text = engine::MeshFile::Write(entry.mesh);
            const auto file = out / (entry.name + ".mesh");
            game::WriteFileBytes(file, text.data(), text.size());
            // Three indices make a triangle, so the count is a third of the index list.
            std::cout << "wrote " << file.string() << " (" << entry.mesh.indices.size() / 3
                      << " triangles)\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "farhollow-meshgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
