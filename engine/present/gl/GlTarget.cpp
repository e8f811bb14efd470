/*
 * Builds a framebuffer with its texture attachments and reads the colour pixels back to memory or
 * a PNG. Ensure may be called every frame, as it returns at once while size and kind are unchanged
 * and otherwise releases everything and builds again. The stored size then drives both the
 * viewport and the readbacks. A GL context must be current for this work, destruction included,
 * and the framebuffer bindings are left changed.
 */
#include "engine/present/gl/GlTarget.hpp"

#include <algorithm>
#include <vector>

#include <stb_image_write.h>

namespace engine {

GlTarget::~GlTarget() {
    Release();
}

void GlTarget::Release() {
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    // Zeroed names make a second Release do nothing and make the next Ensure build afresh.
    color = depth = framebuffer = 0;
}

void GlTarget::Ensure(int w, int h, bool shadowMap) {
    if (framebuffer && w == width && h == height && shadowMap == shadow) return;
    Release();
    width = w;
    height = h;
    shadow = shadowMap;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (!shadowMap) {
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // With the comparison mode set below, linear filtering blends the results of neighbouring
    // comparisons, which softens shadow edges.
    GLint filter = shadowMap ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (shadowMap) {
        // A sampler2DShadow lookup needs this mode: it yields 1 where the reference depth is at
        // most the stored one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // There is no colour attachment, and desktop GL 3.3 can call the framebuffer incomplete
        // while a draw or read buffer still names one.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

bool GlTarget::WritePng(const std::filesystem::path& file) const {
    if (!framebuffer || !color) return false;
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    const std::size_t row = std::size_t(width) * 4;
    // GL returns the bottom row first; at height 3, output row 0 comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + std::ptrdiff_t(std::size_t(height - 1 - y) * row), row,
                    flipped.begin() + std::ptrdiff_t(std::size_t(y) * row));
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // opaque image
    return stbi_write_png(file.c_str(), width, height, 4, flipped.data(), int(row)) != 0;
}

std::vector<unsigned char> GlTarget::ReadRgb() const {
    if (!framebuffer || !color) return {};
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The default alignment of 4 would pad RGB rows: at width 5, 15 bytes become 16 and the read
    // overruns the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine
