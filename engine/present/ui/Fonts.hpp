#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"

struct ImFont;
struct ImFontAtlas;

namespace engine {

// The UI font and its measurements: DejaVu Sans (Debian's fonts-dejavu-core), with the Latin,
// Cyrillic and punctuation characters the game's texts use. The same atlas measures text with
// or without a window, so headless layout matches what a window draws.
class Fonts {
public:
    // Glyphs are rasterised at this size, large enough that the biggest labels at the UI's
    // scale stay sharp; smaller sizes are drawn scaled down.
    static constexpr float kBaseSize = 40;
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Width and height of `text` (one or more lines) at `size` pixels.
    Vec2 Measure(std::string_view text, float size);
    ImFontAtlas& Atlas();
    ImFont* Font();
    // Whether the TrueType font was loaded (else the built-in pixel font stands in, and
    // `Problem` says why).
    bool UsesTrueType();
    const std::string& Problem() const { return problem; }

private:
    void Build();

    std::unique_ptr<ImFontAtlas> atlas;
    ImFont* font = nullptr;
    bool trueType = false;
    std::string problem;
};

}  // namespace engine
