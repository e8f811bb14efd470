#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Math.hpp"

struct ImFont;
struct ImFontAtlas;

namespace engine {

// The UI font and its measurements. The same atlas measures text with or without a window, so
// headless layout matches what a window draws.
class Fonts {
public:
    static constexpr float kBaseSize = 20;

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Width and height of `text` (one or more lines) at `size` pixels.
    Vec2 Measure(std::string_view text, float size);
    ImFontAtlas& Atlas();
    ImFont* Font();

private:
    void Build();

    std::unique_ptr<ImFontAtlas> atlas;
    ImFont* font = nullptr;
};

}  // namespace engine
