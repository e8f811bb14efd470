// farhollow-nodetool: developer commands on the committed node data.
//   reset [--data DIR]   renumbers map/nodes.json and copies each row's start health from its
//                        node template
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "apps/tools/NodeHealthReset.hpp"

namespace {
constexpr const char* Usage = "usage: farhollow-nodetool reset [--data DIR]";
}

int main(int argc, char** argv) {
    std::filesystem::path data = "data";
    if (argc < 2 || std::string_view(argv[1]) != "reset") {
        std::cerr << Usage << "\n";
        return 2;
    }
    for (int i = 2; i < argc; i += 2) {
        if (std::string_view(argv[i]) != "--data" || i + 1 >= argc) {
            std::cerr << Usage << "\n";
            return 2;
        }
        data = argv[i + 1];
    }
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
