// farhollow-picturegen: draws the stand-in provider's profile pictures (StandinPictures) and
// writes them as PNGs, by default into data/standin/pictures.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "apps/tools/StandinPictures.hpp"
#include "apps/tools/WritePng.hpp"

int main(int argc, char** argv) {
    std::filesystem::path out = "data/standin/pictures";
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // An --out without a folder after it falls through to the usage text, as does any unknown
        // option. Asking for --help exits with 0, other misuse with 2, and a failure while drawing
        // or writing with 1. If --out is repeated, the last one wins.
        if (option == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: farhollow-picturegen [--out DIR]\n";
            return option == "--help" ? 0 : 2;
        }
    }
    try {
        std::filesystem::create_directories(out);
        for (const game::IconSet::Icon& picture : game::StandinPictures::All()) {
            // Each picture gets a fresh painter of its own size, so nothing carries over from the
            // one before.
            game::IconPainter painter(picture.width, picture.height);
            picture.draw(painter);
            const auto file = out / (picture.key + ".png");
            game::WritePng(file, picture.width, picture.height, 4, painter.Rgba());
            std::cout << "wrote " << file.string() << "\n";
        }
    } catch (const std::exception& error) {
        std::cerr << "farhollow-picturegen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
