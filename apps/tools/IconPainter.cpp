/*
 * Paints antialiased shapes over one another into a float picture and converts it to bytes at the
 * end. Each shape hands Fill a bounding box and an inside test, and Fill does the sampling and
 * blending. Coordinates on both axes are in picture widths, so y runs from 0 to height / width and
 * circles stay round in pictures that are not square. Colours are held multiplied by alpha until
 * Rgba divides it out again.
 */
#include "apps/tools/IconPainter.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Samples along each side of a pixel: 16 in all, so coverage moves in sixteenths.
constexpr int kSamples = 4;

// Distance to the nearest point of the segment, with `length` holding the squared length. For a
// (0,0), b (2,0) and p (3,1), t is 6 / 4, clamped to 1, so the distance is taken from b. When a
// equals b, t stays 0 instead of dividing by zero, and a stroke becomes a round dot.
float SegmentDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    engine::Vec2 ab = b - a;
    float length = glm::dot(ab, ab);
    float t = length > 0 ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

IconPainter::IconPainter(int width, int height)
    : width(width), height(height), pixels(std::size_t(width) * std::size_t(height)) {}

// The box must enclose the whole shape, since pixels outside it are never tested. It is clipped to
// the picture, and a shape wholly outside leaves the loops empty.
template <typename Inside>
void IconPainter::Fill(engine::Vec2 min, engine::Vec2 max, Colour colour, Inside inside) {
    const float scale = float(width);
    int x0 = std::max(0, int(std::floor(min.x * scale)));
    int y0 = std::max(0, int(std::floor(min.y * scale)));
    int x1 = std::min(width - 1, int(std::ceil(max.x * scale)));
    int y1 = std::min(height - 1, int(std::ceil(max.y * scale)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 × 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    engine::Vec2 p{(float(x) + (float(sx) + 0.5f) / kSamples) / scale,
                                   (float(y) + (float(sy) + 0.5f) / kSamples) / scale};
                    if (inside(p)) ++hits;
                }
            if (!hits) continue;
            float a = colour.a * float(hits) / float(kSamples * kSamples);
            Colour& d = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            // Blends the new colour over the old. Half-opaque paint hitting 8 of 16 samples has an
            // alpha of 0.25; on a clear pixel that is stored as is, and a second such layer makes
            // it 0.25 + 0.25 × 0.75 = 0.4375.
            d = {colour.r * a + d.r * (1 - a), colour.g * a + d.g * (1 - a),
                 colour.b * a + d.b * (1 - a), a + d.a * (1 - a)};
        }
}

void IconPainter::Circle(engine::Vec2 c, float radius, Colour colour) {
    Fill(c - radius, c + radius, colour,
         [&](engine::Vec2 p) { return glm::length(p - c) <= radius; });
}

void IconPainter::Ring(engine::Vec2 c, float radius, float thickness, Colour colour) {
    // The thickness straddles the radius: 0.4 with a thickness of 0.1 covers 0.35 to 0.45.
    float outer = radius + thickness / 2, inner = radius - thickness / 2;
    Fill(c - outer, c + outer, colour, [&](engine::Vec2 p) {
        float d = glm::length(p - c);
        return d <= outer && d >= inner;
    });
}

void IconPainter::Stroke(engine::Vec2 a, engine::Vec2 b, float thickness, Colour colour) {
    float r = thickness / 2;
    // Grown by r on all sides, because the round ends reach past a and b.
    Fill(glm::min(a, b) - r, glm::max(a, b) + r, colour,
         [&](engine::Vec2 p) { return SegmentDistance(p, a, b) <= r; });
}

void IconPainter::Polyline(const std::vector<engine::Vec2>& points, float thickness,
                           Colour colour) {
    if (points.size() < 2) return;
    engine::Vec2 lo = points[0], hi = points[0];
    for (engine::Vec2 p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    float r = thickness / 2;
    // One pass over the union, so that joints are not covered twice.
    Fill(lo - r, hi + r, colour, [&](engine::Vec2 p) {
        // The last point is not joined to the first; a closed outline has to repeat its first
        // point.
        for (std::size_t i = 1; i < points.size(); ++i)
            if (SegmentDistance(p, points[i - 1], points[i]) <= r) return true;
        return false;
    });
}

void IconPainter::Polygon(const std::vector<engine::Vec2>& points, Colour colour) {
    if (points.size() < 3) return;
    engine::Vec2 lo = points[0], hi = points[0];
    for (engine::Vec2 p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    Fill(lo, hi, colour, [&](engine::Vec2 p) {
        bool inside = false;
        // Even-odd rule: each edge crossed to the right of p flips the answer, so doubly enclosed
        // areas stay empty. Starting j at the last point closes the outline. The y test also rules
        // out level edges, which would divide by zero.
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            engine::Vec2 a = points[i], b = points[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    });
}

void IconPainter::Box(engine::Vec2 min, engine::Vec2 max, Colour colour) {
    Fill(min, max, colour, [&](engine::Vec2 p) {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    });
}

std::vector<std::uint8_t> IconPainter::Rgba() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels.size() * 4);
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (const Colour& p : pixels) {
        float a = p.a;
        // Undoes the multiplication by alpha: a stored red of 0.25 at alpha 0.25 comes out as 255.
        // Clear pixels become zeros instead of dividing by zero.
        out.push_back(byte(a > 0 ? p.r / a : 0));
        out.push_back(byte(a > 0 ? p.g / a : 0));
        out.push_back(byte(a > 0 ? p.b / a : 0));
        out.push_back(byte(a));
    }
    return out;
}

}  // namespace game
