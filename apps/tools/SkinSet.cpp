/*
 * Keeps one list of skins and derives two products from it: icons to be painted and a JSON table
 * of material colours. All() is the single source, so a skin added there appears in both, with
 * names built from the same stem. Icons only packages Draw for later, while Materials produces its
 * values at once.
 */
#include "apps/tools/SkinSet.hpp"

#include <cmath>

namespace game {

namespace {

using Colour = IconPainter::Colour;

constexpr Colour kBackdrop{0.1f, 0.11f, 0.13f, 1};

// Coordinates run from 0 to 1 with y pointing down, and later shapes cover earlier ones, so the
// backdrop comes first and a tool's head lies over its handle. The switch has no default: a new
// Shape without a case would show the bare backdrop.
void Draw(IconPainter& p, const SkinSet::Skin& skin) {
    p.Box({0, 0}, {1, 1}, kBackdrop);
    switch (skin.shape) {
        case SkinSet::Shape::Hatchet:
            p.Stroke({0.3f, 0.85f}, {0.62f, 0.2f}, 0.09f, skin.body);
            p.Polygon({{0.5f, 0.16f}, {0.8f, 0.26f}, {0.76f, 0.48f}, {0.58f, 0.36f}}, skin.trim);
            break;
        case SkinSet::Shape::Pickaxe:
            p.Stroke({0.3f, 0.86f}, {0.6f, 0.24f}, 0.09f, skin.body);
            p.Polyline({{0.22f, 0.3f}, {0.44f, 0.16f}, {0.7f, 0.18f}, {0.88f, 0.36f}}, 0.08f,
                       skin.trim);
            break;
        case SkinSet::Shape::Bow:
            p.Polyline({{0.58f, 0.1f}, {0.36f, 0.3f}, {0.3f, 0.5f}, {0.36f, 0.7f}, {0.58f, 0.9f}},
                       0.08f, skin.body);
            // The string joins the same two end points as the limbs above; move them together.
            p.Stroke({0.58f, 0.1f}, {0.58f, 0.9f}, 0.02f, skin.trim);
            break;
        case SkinSet::Shape::Revolver:
            p.Box({0.2f, 0.34f}, {0.84f, 0.48f}, skin.trim);
            p.Polygon({{0.28f, 0.46f}, {0.48f, 0.46f}, {0.4f, 0.82f}, {0.2f, 0.82f}}, skin.body);
            p.Circle({0.46f, 0.48f}, 0.08f, skin.trim);
            break;
    }
}

}  // namespace

std::vector<SkinSet::Skin> SkinSet::All() {
    return {
        {"BirchHatchet", Shape::Hatchet, {0.9f, 0.86f, 0.74f, 1}, {0.55f, 0.6f, 0.62f, 1}},
        {"EmberHatchet", Shape::Hatchet, {0.85f, 0.3f, 0.12f, 1}, {0.25f, 0.22f, 0.22f, 1}},
        {"CopperPickaxe", Shape::Pickaxe, {0.42f, 0.3f, 0.2f, 1}, {0.85f, 0.5f, 0.25f, 1}},
        {"HunterBow", Shape::Bow, {0.25f, 0.4f, 0.2f, 1}, {0.9f, 0.9f, 0.85f, 1}},
        {"GildedRevolver", Shape::Revolver, {0.55f, 0.3f, 0.2f, 1}, {0.95f, 0.78f, 0.3f, 1}},
    };
}

std::vector<IconSet::Icon> SkinSet::Icons() {
    std::vector<IconSet::Icon> icons;
    // The lambda copies the skin, because the list that All() returns is gone by the time the icon
    // is drawn.
    for (const Skin& skin : All())
        icons.push_back({skin.name + "Icon", 128, 128, [skin](IconPainter& p) { Draw(p, skin); }});
    return icons;
}

nlohmann::json SkinSet::Materials() {
    // Channels to three places, as they would be written by hand.
    auto channel = [](float value) { return std::round(double(value) * 1000) / 1000; };
    nlohmann::json materials = nlohmann::json::object();
    // Only the body colour is used, without its alpha. Rounding happens in double, so 0.9f, which
    // widens to about 0.89999998, is written as 0.9.
    for (const Skin& skin : All())
        materials[skin.name + "Material"] = {
            {"color", {channel(skin.body.r), channel(skin.body.g), channel(skin.body.b)}}};
    return {{"materials", materials}};
}

}  // namespace game
