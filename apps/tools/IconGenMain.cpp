// farhollow-icongen: draws the authored UI pictures (the on-screen controls, the compass
// strip and the items) from their shapes and writes them as PNGs, by default into
// data/present/textures.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/tools/IconSet.hpp"
#include "apps/tools/WritePng.hpp"

int main(int argc, char** argv) {
    std::filesystem::path out = "data/present/textures";
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: farhollow-icongen [--out DIR]\n";
            return option == "--help" ? 0 : 2;
        }
    }
    try {
        std::filesystem::create_directories(out);
        for (const game::IconSet::Icon& icon : game::IconSet::All()) {
            game::IconPainter painter(icon.width, icon.height);
            icon.draw(painter);
            game::WritePng(out / (icon.key + ".png"), icon.width, icon.height, 4, painter.Rgba());
            std::cout << "wrote " << (out / (icon.key + ".png")).string() << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "farhollow-icongen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
