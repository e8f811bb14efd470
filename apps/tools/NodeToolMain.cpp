// farhollow-nodetool: developer commands on the committed node data.
//   reset [--data DIR]   renumbers map/nodes.json and copies each row's start health from its
//                        node template
#include <exception>
#include <filesystem>
#include <iostream>

#include "apps/tools/NodeHealthReset.hpp"
#include "engine/cli/CommandLine.hpp"

int main(int argc, char** argv) {
    std::filesystem::path data = "data";
    CLI::App app("Developer commands on the committed node data.", "farhollow-nodetool");
    app.require_subcommand(1);
    CLI::App* reset = app.add_subcommand(
        "reset",
        "renumbers map/nodes.json and copies each row's start health from its node template");
    reset->add_option("--data", data, "the data folder")->capture_default_str();
    if (auto status = engine::CommandLine::Parse(app, argc, argv)) return *status;
    try {
        auto templates = game::NodeHealthReset::LoadCatalogue(data);
        game::NodeHealthReset::ResetFile(*templates, data / "map");
    } catch (const std::exception& e) {
        std::cerr << "farhollow-nodetool: " << e.what() << "\n";
        return 1;
    }
    std::cout << game::NodeHealthReset::Done << "\n";
    return 0;
}
