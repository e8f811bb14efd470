#include "apps/tools/IconSet.hpp"

#include <cmath>

#include "apps/tools/ItemIcons.hpp"
#include "apps/tools/SkinSet.hpp"

namespace game {

namespace {

using engine::Vec2;
using Colour = IconPainter::Colour;

constexpr Colour kGlyph{1, 1, 1, 1};
constexpr Colour kBackdrop{0.07f, 0.08f, 0.1f, 0.55f};
constexpr float kLine = 0.075f;

// A round button: a dark translucent disc with a light rim.
void Button(IconPainter& p) {
    p.Circle({0.5f, 0.5f}, 0.47f, kBackdrop);
    p.Ring({0.5f, 0.5f}, 0.45f, 0.03f, {1, 1, 1, 0.75f});
}

void Jump(IconPainter& p) {
    Button(p);
    p.Polyline({{0.3f, 0.46f}, {0.5f, 0.26f}, {0.7f, 0.46f}}, kLine, kGlyph);
    p.Stroke({0.5f, 0.3f}, {0.5f, 0.64f}, kLine, kGlyph);
    p.Stroke({0.28f, 0.76f}, {0.72f, 0.76f}, kLine, kGlyph);
}

void Crouch(IconPainter& p) {
    Button(p);
    p.Stroke({0.5f, 0.24f}, {0.5f, 0.58f}, kLine, kGlyph);
    p.Polyline({{0.3f, 0.42f}, {0.5f, 0.62f}, {0.7f, 0.42f}}, kLine, kGlyph);
    p.Stroke({0.28f, 0.76f}, {0.72f, 0.76f}, kLine, kGlyph);
}

void Aim(IconPainter& p) {
    Button(p);
    p.Ring({0.5f, 0.5f}, 0.2f, 0.05f, kGlyph);
    p.Stroke({0.5f, 0.17f}, {0.5f, 0.37f}, 0.05f, kGlyph);
    p.Stroke({0.5f, 0.63f}, {0.5f, 0.83f}, 0.05f, kGlyph);
    p.Stroke({0.17f, 0.5f}, {0.37f, 0.5f}, 0.05f, kGlyph);
    p.Stroke({0.63f, 0.5f}, {0.83f, 0.5f}, 0.05f, kGlyph);
    p.Circle({0.5f, 0.5f}, 0.035f, {1, 0.35f, 0.3f, 1});
}

void Hit(IconPainter& p) {
    Button(p);
    std::vector<Vec2> star;
    for (int i = 0; i < 16; ++i) {
        float angle = float(i) * 3.14159265f / 8 - 3.14159265f / 2;
        float radius = i % 2 ? 0.15f : 0.33f;
        star.push_back({0.5f + radius * std::cos(angle), 0.5f + radius * std::sin(angle)});
    }
    p.Polygon(star, {1, 0.82f, 0.35f, 1});
    p.Circle({0.5f, 0.5f}, 0.1f, {1, 1, 1, 1});
}

// The inventory button: a backpack with its flap and strap.
void Inventory(IconPainter& p) {
    Button(p);
    p.Polyline({{0.4f, 0.34f}, {0.4f, 0.26f}, {0.6f, 0.26f}, {0.6f, 0.34f}}, 0.05f, kGlyph);
    p.Box({0.3f, 0.34f}, {0.7f, 0.76f}, kGlyph);
    p.Box({0.3f, 0.34f}, {0.7f, 0.48f}, {0.55f, 0.58f, 0.62f, 1});
    p.Box({0.45f, 0.46f}, {0.55f, 0.54f}, kGlyph);
}

// The hot bar's highlight of the selected slot: a light frame over a faint fill.
void SlotSelected(IconPainter& p) {
    p.Box({0.04f, 0.04f}, {0.96f, 0.96f}, {1, 1, 1, 0.3f});
    p.Box({0.04f, 0.04f}, {0.96f, 0.1f}, kGlyph);
    p.Box({0.04f, 0.9f}, {0.96f, 0.96f}, kGlyph);
    p.Box({0.04f, 0.04f}, {0.1f, 0.96f}, kGlyph);
    p.Box({0.9f, 0.04f}, {0.96f, 0.96f}, kGlyph);
}

// A cell a small storage box lacks: light and struck through, no place to put things.
void ShadedCell(IconPainter& p) {
    p.Box({0, 0}, {1, 1}, {0.86f, 0.86f, 0.88f, 1});
    for (float x = -0.8f; x < 1; x += 0.4f)
        p.Stroke({x, 1}, {x + 1, 0}, 0.03f, {0.62f, 0.62f, 0.66f, 1});
}

void Joystick(IconPainter& p) {
    p.Circle({0.5f, 0.5f}, 0.48f, {0.07f, 0.08f, 0.1f, 0.35f});
    p.Ring({0.5f, 0.5f}, 0.46f, 0.02f, {1, 1, 1, 0.6f});
    p.Circle({0.5f, 0.5f}, 0.16f, {1, 1, 1, 0.5f});
    const Colour arrow{1, 1, 1, 0.8f};
    p.Polygon({{0.5f, 0.08f}, {0.44f, 0.16f}, {0.56f, 0.16f}}, arrow);
    p.Polygon({{0.5f, 0.92f}, {0.44f, 0.84f}, {0.56f, 0.84f}}, arrow);
    p.Polygon({{0.08f, 0.5f}, {0.16f, 0.44f}, {0.16f, 0.56f}}, arrow);
    p.Polygon({{0.92f, 0.5f}, {0.84f, 0.44f}, {0.84f, 0.56f}}, arrow);
}

// Letter strokes in a unit box (y down), for the compass.
std::vector<std::vector<Vec2>> Letter(char letter) {
    switch (letter) {
        case 'N':
            return {{{0, 1}, {0, 0}, {1, 1}, {1, 0}}};
        case 'E':
            return {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0.5f}, {0.8f, 0.5f}}};
        case 'S':
            return {{{1, 0.12f},
                     {0.8f, 0},
                     {0.2f, 0},
                     {0, 0.15f},
                     {0, 0.35f},
                     {0.2f, 0.5f},
                     {0.8f, 0.5f},
                     {1, 0.65f},
                     {1, 0.85f},
                     {0.8f, 1},
                     {0.2f, 1},
                     {0, 0.88f}}};
        case 'W':
            return {{{0, 0}, {0.25f, 1}, {0.5f, 0.35f}, {0.75f, 1}, {1, 0}}};
        default:
            return {};
    }
}

void Compass(IconPainter& p) {
    const float h = p.Aspect();
    p.Box({0, 0}, {1, h}, {0.05f, 0.06f, 0.08f, 0.45f});
    const float unit = h / 64;  // one pixel of the strip's height
    // Each mark is drawn at its place and one strip-width away, so the strip wraps seamlessly.
    for (float shift : {-1.0f, 0.0f, 1.0f}) {
        for (int degrees = 0; degrees < 360; degrees += 15) {
            float x = IconSet::CompassX(float(degrees)) + shift;
            bool major = degrees % 45 == 0;
            p.Stroke({x, h - unit * (major ? 22 : 12)}, {x, h - unit * 3}, unit * 3,
                     {1, 1, 1, major ? 0.95f : 0.6f});
        }
        const std::pair<char, float> cardinal[] = {{'N', 0}, {'E', 90}, {'S', 180}, {'W', 270}};
        for (auto [letter, degrees] : cardinal) {
            float x = IconSet::CompassX(degrees) + shift;
            float width = unit * 18, height = unit * 26, top = unit * 6;
            Colour colour = letter == 'N' ? Colour{1, 0.4f, 0.3f, 1} : kGlyph;
            for (const auto& stroke : Letter(letter)) {
                std::vector<Vec2> points;
                for (Vec2 q : stroke)
                    points.push_back({x - width / 2 + q.x * width, top + q.y * height});
                p.Polyline(points, unit * 4, colour);
            }
        }
    }
}

// The player's marker on the maps: an arrow pointing up, the player's heading.
void MapPlayer(IconPainter& p) {
    p.Circle({0.5f, 0.5f}, 0.46f, {0.05f, 0.06f, 0.08f, 0.6f});
    p.Polygon({{0.5f, 0.1f}, {0.8f, 0.85f}, {0.5f, 0.68f}, {0.2f, 0.85f}}, {1, 0.85f, 0.2f, 1});
}

}  // namespace

float IconSet::CompassX(float degrees) {
    constexpr float kStripStart = 160 - 90;
    float x = (degrees - kStripStart) / 360;
    return x - std::floor(x);
}

std::vector<IconSet::Icon> IconSet::All() {
    std::vector<Icon> icons = {
        {"icon_jump", 128, 128, Jump},
        {"icon_crouch", 128, 128, Crouch},
        {"icon_aim", 128, 128, Aim},
        {"icon_hit", 128, 128, Hit},
        {"icon_joystick", 256, 256, Joystick},
        {"compass_strip", 1024, 64, Compass},
        {"slot_selected", 128, 128, SlotSelected},
        {"shaded_cell", 80, 80, ShadedCell},
        {"map_player_icon", 64, 64, MapPlayer},
        {"icon_inventory", 128, 128, Inventory},
    };
    for (Icon& item : ItemIcons::All()) icons.push_back(std::move(item));
    for (Icon& skin : SkinSet::Icons()) icons.push_back(std::move(skin));
    return icons;
}

}  // namespace game
