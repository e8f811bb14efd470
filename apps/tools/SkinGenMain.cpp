// farhollow-skingen: writes the skins' held-model materials (SkinSet), by default into
// data/present/materials.json; their icons come from farhollow-icongen.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/tools/SkinSet.hpp"
#include "apps/tools/WriteFileBytes.hpp"

int main(int argc, char** argv) {
    std::filesystem::path out = "data/present/materials.json";
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // The test for a following argument keeps ++i within argv; a trailing --out prints the
        // usage and exits with 2.
        if (option == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: farhollow-skingen [--out FILE]\n";
            return option == "--help" ? 0 : 2;
        }
    }
    try {
        // The text is complete before the file is touched, so an error while building it leaves an
        // existing file alone. It is indented by two spaces and ends in a newline.
        const std::string text = game::SkinSet::Materials().dump(2) + "\n";
        game::WriteFileBytes(out, text.data(), text.size());
        std::cout << "wrote " << out.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "farhollow-skingen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
