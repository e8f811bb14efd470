#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

// A small vector painter for authored icons: filled shapes in canvas units (0..1 across the
// width, y down, the height in proportion) laid over an RGBA picture, each pixel covered by
// 4 x 4 samples so that edges come out smooth. Same shapes, same bytes.
class IconPainter {
public:
    struct Colour {
        float r, g, b, a;
    };

    IconPainter(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Height over width: the largest y of the canvas.
    float Aspect() const { return float(height) / float(width); }

    void Circle(engine::Vec2 centre, float radius, Colour colour);
    void Ring(engine::Vec2 centre, float radius, float thickness, Colour colour);
    // A line with round ends.
    void Stroke(engine::Vec2 from, engine::Vec2 to, float thickness, Colour colour);
    // Joined strokes through the points.
    void Polyline(const std::vector<engine::Vec2>& points, float thickness, Colour colour);
    // A filled polygon (even-odd rule).
    void Polygon(const std::vector<engine::Vec2>& points, Colour colour);
    void Box(engine::Vec2 min, engine::Vec2 max, Colour colour);

    // Straight 8-bit RGBA rows, top first.
    std::vector<std::uint8_t> Rgba() const;

private:
    // Covers every pixel in the bounds with `colour` by the share of samples `inside` accepts.
    template <typename Inside>
    void Fill(engine::Vec2 min, engine::Vec2 max, Colour colour, Inside inside);

    int width, height;
    std::vector<Colour> pixels;  // premultiplied
};

}  // namespace game
