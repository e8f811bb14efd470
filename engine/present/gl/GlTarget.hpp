#pragma once

#include <filesystem>
#include <vector>

#include "engine/present/gl/Gl.hpp"

namespace engine {

// An offscreen framebuffer: a colour texture (or none) and a depth attachment (a texture when it
// is a shadow map).
class GlTarget {
public:
    GlTarget() = default;
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // Makes or resizes the target; a shadow map has only a depth texture made for comparison.
    void Ensure(int width, int height, bool shadowMap = false);
    void Bind() const;
    int Width() const { return width; }
    int Height() const { return height; }
    GLuint Framebuffer() const { return framebuffer; }
    GLuint Depth() const { return depth; }
    // The colour pixels as a PNG (rows flipped to top-first).
    bool WritePng(const std::filesystem::path& file) const;
    // The colour pixels as RGB, bottom row first; empty without a colour attachment.
    std::vector<unsigned char> ReadRgb() const;

private:
    void Release();

    int width = 0, height = 0;
    bool shadow = false;
    GLuint framebuffer = 0, color = 0, depth = 0;
};

}  // namespace engine
