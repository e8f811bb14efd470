/*
 * Turns texture keys into GL texture names, uploading on first use and answering from a cache
 * after that. Get asks the library first, so a run-time picture wins over a file with the same
 * key, and a changed version brings a new upload. The constructor uploads the white texture, so a
 * GL context must be current when this object is built and when it is destroyed.
 */
#include "engine/present/gl/GlTextures.hpp"

#include <cctype>

#include <stb_image.h>

#include "engine/core/Log.hpp"
#include "engine/present/render/TextureLibrary.hpp"

namespace engine {

namespace {

// Keys name files inside the texture folder and nothing else.
bool PlainKey(std::string_view key) {
    // A single dot passes but a slash does not: "stone.01" is accepted, "a..b" and "a/b" are
    // refused.
    if (key.empty() || key.find("..") != std::string_view::npos) return false;
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

}  // namespace

GlTextures::GlTextures(std::filesystem::path folder, const TextureLibrary& library, Log& log)
    : folder(std::move(folder)), library(library), log(log) {
    const unsigned char pixel[4] = {255, 255, 255, 255};
    white = Upload(pixel, 1, 1);
}

GlTextures::~GlTextures() {
    // Failed keys share the white texture's name, which is deleted once at the end.
    for (auto& [key, id] : textures)
        if (id != white) glDeleteTextures(1, &id);
    for (auto& [key, uploaded] : pictures) glDeleteTextures(1, &uploaded.id);
    glDeleteTextures(1, &white);
}

GLuint GlTextures::Upload(const unsigned char* rgba, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

GLuint GlTextures::Get(std::string_view key) {
    if (const TexturePicture* picture = library.Picture(key)) {
        auto found = pictures.find(key);
        if (found != pictures.end() && found->second.version == picture->version)
            return found->second.id;
        // The old texture goes before the new upload, so a name returned earlier for this key must
        // not be kept across a picture change.
        if (found != pictures.end()) {
            glDeleteTextures(1, &found->second.id);
            pictures.erase(found);
        }
        const GLuint id = Upload(picture->rgba.data(), picture->width, picture->height);
        pictures.emplace(std::string(key), Uploaded{id, picture->version});
        return id;
    }
    if (auto found = textures.find(key); found != textures.end()) return found->second;
    GLuint id = white;
    if (PlainKey(key)) {
        std::filesystem::path file = folder / (std::string(key) + ".png");
        int width = 0, height = 0, channels = 0;
        // The final 4 makes stb_image convert to RGBA, the layout Upload expects, whatever
        // channels the file has.
        if (unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4)) {
            id = Upload(data, width, height);
            stbi_image_free(data);
        } else {
            log.Warning("texture '" + std::string(key) + "' not found");
        }
    } else {
        log.Warning("texture key '" + std::string(key) + "' refused");
    }
    // The white fallback is stored too, so a file added later under this key is not picked up.
    textures.emplace(std::string(key), id);
    return id;
}

}  // namespace engine
