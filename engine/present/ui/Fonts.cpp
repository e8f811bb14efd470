#include "engine/present/ui/Fonts.hpp"

#include <cfloat>

#include <imgui.h>

namespace engine {

Fonts::Fonts() = default;
Fonts::~Fonts() = default;

void Fonts::Build() {
    if (font) return;
    atlas = std::make_unique<ImFontAtlas>();
    ImFontConfig config;
    config.SizePixels = kBaseSize;
    config.OversampleH = 2;
    font = atlas->AddFontDefault(&config);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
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

Vec2 Fonts::Measure(std::string_view text, float size) {
    Build();
    ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
    return {s.x, s.y};
}

}  // namespace engine
