// farhollow-listmerge: makes each of the --children objects a child of the --parents object at
// the same place in the list, in one scene or template file, keeping their world poses. The
// file is replaced whole, and only when the lists match in length.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/tools/ListMerger.hpp"
#include "apps/tools/WriteFileBytes.hpp"
#include "engine/cli/CommandLine.hpp"

int main(int argc, char** argv) {
    std::filesystem::path file;
    std::vector<std::string> parents;
    std::vector<std::string> children;
    CLI::App app("Re-parents authored objects of a scene or template file in bulk.",
                 "farhollow-listmerge");
    app.add_option("file", file, "the scene or template file")->required();
    app.add_option("--parents", parents, "object paths of the new parents (Root/Child/...)");
    app.add_option("--children", children, "object paths of the objects to move, paired in order");
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;
    bool failed = false;
    try {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot read " + file.string());
        nlohmann::json document = nlohmann::json::parse(in);
        game::ListMerger merger(document, [&](const std::string& error) {
            std::cerr << error << "\n";
            failed = true;
        });
        merger.parentObjects = parents;
        merger.childObjects = children;
        merger.AssignChildObjects();
        if (parents.size() != children.size()) return 1;
        const std::string text = document.dump(2) + "\n";
        game::WriteFileBytes(file, text.data(), text.size());
    } catch (const std::exception& e) {
        std::cerr << "farhollow-listmerge: " << e.what() << "\n";
        return 1;
    }
    return failed ? 1 : 0;
}
