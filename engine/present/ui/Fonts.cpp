/*
 * Builds the font atlas on first use and measures text with it. Atlas, Font, UsesTrueType and
 * Measure each call Build, which returns at once when a font exists, so callers need no set-up
 * step. Problem does not build, and stays empty until a build has fallen back.
 */
#include "engine/present/ui/Fonts.hpp"

#include <cfloat>
#include <filesystem>

#include <imgui.h>

namespace engine {

namespace {

// Basic Latin, Latin-1, Cyrillic, and the dashes, quotes and ellipsis of general punctuation.
const ImWchar* GlyphRanges() {
    // Pairs of first and last character, ended by zero. ImGui keeps the pointer, not a copy, so
    // the array must be static.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0400, 0x04FF, 0x2010, 0x203A, 0};
    return ranges;
}

}  // namespace

Fonts::Fonts() = default;
// Defined here because unique_ptr needs the complete ImFontAtlas to delete it.
Fonts::~Fonts() = default;

void Fonts::Build() {
    if (font) return;
    atlas = std::make_unique<ImFontAtlas>();
    ImFontConfig config;
    config.SizePixels = kBaseSize;
    // Large enough already: drawn smaller, the glyphs are scaled down and stay smooth.
    config.OversampleH = 1;
    config.OversampleV = 1;
    std::error_code error;
    if (std::filesystem::is_regular_file(kFontFile, error))
        font = atlas->AddFontFromFileTTF(kFontFile, kBaseSize, &config, GlyphRanges());
    // Taken before the fallback below, which would make the pointer non-null too.
    trueType = font != nullptr;
    if (!font) {
        problem = std::string("cannot load the UI font ") + kFontFile +
                  " (install fonts-dejavu-core); using the built-in one";
        font = atlas->AddFontDefault(&config);
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Asking for the pixels rasterises the atlas now, so glyph sizes are ready without a window;
    // the atlas keeps ownership of the pixels.
    atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
}

ImFontAtlas& Fonts::Atlas() {
    Build();
    return *atlas;
}

ImFont* Fonts::Font() {
    Build();
    return font;
}

bool Fonts::UsesTrueType() {
    Build();
    return trueType;
}

Vec2 Fonts::Measure(std::string_view text, float size) {
    Build();
    ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

}  // namespace engine
