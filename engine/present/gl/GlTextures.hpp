#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/present/gl/Gl.hpp"

namespace engine {

class Log;
class TextureLibrary;

// Textures by key: the library's run-time pictures (uploaded again when replaced), else read
// with stb_image from <folder>/<key>.png on first use. A key that is not a plain name (no
// folders, no "..") or has no file gives the white texture, logged once.
class GlTextures {
public:
    GlTextures(std::filesystem::path folder, const TextureLibrary& library, Log& log);
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    GLuint Get(std::string_view key);
    GLuint White() const { return white; }

private:
    GLuint Upload(const unsigned char* rgba, int width, int height);

    struct Uploaded {
        GLuint id = 0;
        std::uint64_t version = 0;
    };

    std::filesystem::path folder;
    const TextureLibrary& library;
    Log& log;
    GLuint white = 0;
    std::map<std::string, GLuint, std::less<>> textures;
    std::map<std::string, Uploaded, std::less<>> pictures;
};

}  // namespace engine
