#include "engine/present/render/TextureLibrary.hpp"

namespace engine {

void TextureLibrary::LoadFolder(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            Add(entry.path().stem().string());
}

}  // namespace engine
