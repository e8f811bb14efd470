#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/present/gl/Gl.hpp"

namespace engine {

class Log;

// Textures by key, read with stb_image from <folder>/<key>.png on first use. A key that is not
// a plain name (no folders, no "..") or has no file gives the white texture, logged once.
class GlTextures {
public:
    GlTextures(std::filesystem::path folder, Log& log);
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    GLuint Get(std::string_view key);
    GLuint White() const { return white; }

private:
    GLuint Upload(const unsigned char* rgba, int width, int height);

    std::filesystem::path folder;
    Log& log;
    GLuint white = 0;
    std::map<std::string, GLuint, std::less<>> textures;
};

}  // namespace engine
