#include "apps/tools/ItemIcons.hpp"

#include <cmath>
#include <string>

namespace game {

namespace {

using engine::Vec2;
using Colour = IconPainter::Colour;
using Glyph = void (*)(IconPainter&, Colour);

// Colours stay below the light grey of a shaded container cell, so that an item never reads
// as an empty, shaded cell.
constexpr Colour kDark{0.12f, 0.1f, 0.08f, 1};
constexpr Colour kHandle{0.45f, 0.3f, 0.16f, 1};
constexpr Colour kSteel{0.5f, 0.53f, 0.56f, 1};

Colour Shade(Colour c, float by) {
    return {c.r * by, c.g * by, c.b * by, c.a};
}

void Logs(IconPainter& p, Colour c) {
    for (float y : {0.36f, 0.6f}) {
        p.Stroke({0.2f, y}, {0.78f, y}, 0.2f, c);
        p.Circle({0.78f, y}, 0.1f, Shade(c, 1.3f));
        p.Ring({0.78f, y}, 0.05f, 0.02f, Shade(c, 0.6f));
    }
    p.Stroke({0.32f, 0.78f}, {0.68f, 0.78f}, 0.16f, Shade(c, 0.85f));
}

void Lump(IconPainter& p, Colour c) {
    p.Polygon({{0.16f, 0.62f},
               {0.28f, 0.34f},
               {0.54f, 0.22f},
               {0.8f, 0.38f},
               {0.85f, 0.66f},
               {0.62f, 0.82f},
               {0.3f, 0.8f}},
              c);
    p.Polygon({{0.3f, 0.4f}, {0.54f, 0.3f}, {0.62f, 0.48f}, {0.4f, 0.56f}}, Shade(c, 1.3f));
}

void Pile(IconPainter& p, Colour c) {
    p.Polygon({{0.12f, 0.8f}, {0.5f, 0.28f}, {0.88f, 0.8f}}, c);
    for (Vec2 grain : {Vec2{0.42f, 0.6f}, Vec2{0.58f, 0.68f}, Vec2{0.5f, 0.46f}})
        p.Circle(grain, 0.04f, Shade(c, 1.35f));
}

void Can(IconPainter& p, Colour c) {
    p.Box({0.28f, 0.3f}, {0.72f, 0.86f}, c);
    p.Box({0.28f, 0.46f}, {0.72f, 0.66f}, Shade(c, 1.35f));
    p.Box({0.4f, 0.16f}, {0.58f, 0.3f}, kSteel);
}

void Bottle(IconPainter& p, Colour c) {
    p.Box({0.33f, 0.42f}, {0.67f, 0.88f}, c);
    p.Box({0.43f, 0.2f}, {0.57f, 0.42f}, Shade(c, 0.8f));
    p.Box({0.41f, 0.13f}, {0.59f, 0.2f}, kSteel);
}

void Roll(IconPainter& p, Colour c) {
    p.Circle({0.5f, 0.5f}, 0.32f, c);
    p.Ring({0.5f, 0.5f}, 0.18f, 0.05f, Shade(c, 0.7f));
    p.Circle({0.5f, 0.5f}, 0.06f, Shade(c, 0.5f));
}

void Cross(IconPainter& p, Colour c) {
    Roll(p, c);
    p.Box({0.44f, 0.3f}, {0.56f, 0.7f}, {0.7f, 0.12f, 0.1f, 1});
    p.Box({0.3f, 0.44f}, {0.7f, 0.56f}, {0.7f, 0.12f, 0.1f, 1});
}

void Hatchet(IconPainter& p, Colour c) {
    p.Stroke({0.32f, 0.86f}, {0.62f, 0.18f}, 0.09f, kHandle);
    p.Polygon({{0.52f, 0.16f}, {0.82f, 0.2f}, {0.86f, 0.44f}, {0.6f, 0.36f}}, c);
}

void Pickaxe(IconPainter& p, Colour c) {
    p.Stroke({0.34f, 0.86f}, {0.6f, 0.22f}, 0.09f, kHandle);
    p.Polyline({{0.18f, 0.36f}, {0.4f, 0.2f}, {0.62f, 0.16f}, {0.86f, 0.3f}}, 0.1f, c);
}

void Hammer(IconPainter& p, Colour c) {
    p.Stroke({0.5f, 0.86f}, {0.5f, 0.3f}, 0.1f, kHandle);
    p.Box({0.24f, 0.16f}, {0.76f, 0.34f}, c);
}

void Plan(IconPainter& p, Colour c) {
    p.Box({0.18f, 0.2f}, {0.82f, 0.8f}, c);
    for (float t : {0.35f, 0.5f, 0.65f}) {
        p.Stroke({0.24f, t}, {0.76f, t}, 0.02f, Shade(c, 1.5f));
        p.Stroke({t, 0.26f}, {t, 0.74f}, 0.02f, Shade(c, 1.5f));
    }
}

void Spear(IconPainter& p, Colour c) {
    p.Stroke({0.16f, 0.86f}, {0.7f, 0.3f}, 0.07f, c);
    p.Polygon({{0.62f, 0.3f}, {0.88f, 0.12f}, {0.7f, 0.38f}}, kSteel);
}

void Bow(IconPainter& p, Colour c) {
    std::vector<Vec2> arc;
    for (int i = 0; i <= 12; ++i) {
        const float a = -1.1f + 2.2f * float(i) / 12;
        arc.push_back({0.22f + 0.42f * std::cos(a), 0.5f + 0.38f * std::sin(a)});
    }
    p.Polyline(arc, 0.07f, c);
    p.Stroke(arc.front(), arc.back(), 0.015f, {0.65f, 0.62f, 0.55f, 1});
}

void Pistol(IconPainter& p, Colour c) {
    p.Box({0.16f, 0.3f}, {0.82f, 0.46f}, c);
    p.Polygon({{0.46f, 0.44f}, {0.66f, 0.44f}, {0.58f, 0.84f}, {0.38f, 0.84f}}, kHandle);
}

void LongGun(IconPainter& p, Colour c) {
    p.Box({0.08f, 0.36f}, {0.92f, 0.48f}, c);
    p.Polygon({{0.08f, 0.42f}, {0.3f, 0.42f}, {0.3f, 0.7f}, {0.12f, 0.7f}}, kHandle);
    p.Box({0.5f, 0.46f}, {0.6f, 0.72f}, Shade(c, 0.7f));
}

void Grenade(IconPainter& p, Colour c) {
    p.Circle({0.5f, 0.58f}, 0.28f, c);
    p.Box({0.42f, 0.2f}, {0.58f, 0.34f}, kSteel);
    p.Ring({0.66f, 0.24f}, 0.07f, 0.025f, kSteel);
}

void Satchel(IconPainter& p, Colour c) {
    p.Box({0.2f, 0.38f}, {0.8f, 0.84f}, c);
    p.Polyline({{0.3f, 0.4f}, {0.38f, 0.16f}, {0.62f, 0.16f}, {0.7f, 0.4f}}, 0.05f, kDark);
    p.Box({0.2f, 0.38f}, {0.8f, 0.5f}, Shade(c, 0.75f));
}

void Arrow(IconPainter& p, Colour c) {
    p.Stroke({0.18f, 0.82f}, {0.74f, 0.26f}, 0.045f, c);
    p.Polygon({{0.66f, 0.26f}, {0.86f, 0.14f}, {0.74f, 0.34f}}, kSteel);
    p.Polygon({{0.16f, 0.74f}, {0.26f, 0.74f}, {0.26f, 0.84f}, {0.12f, 0.88f}},
              {0.7f, 0.2f, 0.15f, 1});
}

void Bullet(IconPainter& p, Colour c) {
    for (float x : {0.36f, 0.64f}) {
        p.Box({x - 0.09f, 0.4f}, {x + 0.09f, 0.82f}, c);
        p.Circle({x, 0.4f}, 0.09f, Shade(c, 0.75f));
    }
}

void Shell(IconPainter& p, Colour c) {
    for (float x : {0.36f, 0.64f}) {
        p.Box({x - 0.1f, 0.22f}, {x + 0.1f, 0.66f}, c);
        p.Box({x - 0.1f, 0.66f}, {x + 0.1f, 0.82f}, {0.7f, 0.55f, 0.2f, 1});
    }
}

void Lock(IconPainter& p, Colour c) {
    p.Ring({0.5f, 0.4f}, 0.17f, 0.06f, kSteel);
    p.Box({0.26f, 0.42f}, {0.74f, 0.84f}, c);
    p.Circle({0.5f, 0.6f}, 0.05f, kDark);
}

void Blade(IconPainter& p, Colour c) {
    p.Polygon({{0.16f, 0.7f}, {0.74f, 0.22f}, {0.88f, 0.18f}, {0.82f, 0.32f}, {0.24f, 0.8f}}, c);
}

void Spring(IconPainter& p, Colour c) {
    std::vector<Vec2> coil;
    for (int i = 0; i <= 8; ++i) coil.push_back({i % 2 ? 0.7f : 0.3f, 0.16f + 0.085f * float(i)});
    p.Polyline(coil, 0.06f, c);
}

void Pipe(IconPainter& p, Colour c) {
    p.Stroke({0.2f, 0.8f}, {0.8f, 0.2f}, 0.18f, c);
    p.Circle({0.8f, 0.2f}, 0.07f, kDark);
}

void Gear(IconPainter& p, Colour c) {
    std::vector<Vec2> teeth;
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) * 3.14159265f / 12;
        const float r = (i / 2) % 2 ? 0.26f : 0.36f;
        teeth.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
    }
    p.Polygon(teeth, c);
    p.Circle({0.5f, 0.5f}, 0.09f, kDark);
}

void Crate(IconPainter& p, Colour c) {
    p.Box({0.18f, 0.26f}, {0.82f, 0.82f}, c);
    p.Stroke({0.22f, 0.3f}, {0.78f, 0.78f}, 0.05f, Shade(c, 0.65f));
    p.Stroke({0.78f, 0.3f}, {0.22f, 0.78f}, 0.05f, Shade(c, 0.65f));
}

void Cabinet(IconPainter& p, Colour c) {
    p.Box({0.24f, 0.14f}, {0.76f, 0.88f}, c);
    p.Stroke({0.5f, 0.2f}, {0.5f, 0.82f}, 0.025f, kDark);
    p.Circle({0.44f, 0.52f}, 0.035f, kSteel);
    p.Circle({0.56f, 0.52f}, 0.035f, kSteel);
}

void Furnace(IconPainter& p, Colour c) {
    p.Box({0.2f, 0.22f}, {0.8f, 0.86f}, c);
    p.Circle({0.5f, 0.6f}, 0.16f, kDark);
    p.Polygon({{0.42f, 0.72f}, {0.5f, 0.5f}, {0.58f, 0.72f}}, {0.85f, 0.45f, 0.1f, 1});
}

void SleepingBag(IconPainter& p, Colour c) {
    p.Stroke({0.26f, 0.3f}, {0.74f, 0.74f}, 0.3f, c);
    p.Circle({0.3f, 0.32f}, 0.1f, Shade(c, 1.4f));
}

void Door(IconPainter& p, Colour c) {
    p.Box({0.28f, 0.12f}, {0.72f, 0.9f}, c);
    p.Box({0.34f, 0.2f}, {0.66f, 0.46f}, Shade(c, 0.8f));
    p.Circle({0.64f, 0.56f}, 0.035f, kDark);
}

void Ladder(IconPainter& p, Colour c) {
    p.Stroke({0.32f, 0.12f}, {0.32f, 0.88f}, 0.06f, c);
    p.Stroke({0.68f, 0.12f}, {0.68f, 0.88f}, 0.06f, c);
    for (float y : {0.26f, 0.44f, 0.62f, 0.8f}) p.Stroke({0.32f, y}, {0.68f, y}, 0.045f, c);
}

void Bench(IconPainter& p, Colour c) {
    p.Box({0.12f, 0.34f}, {0.88f, 0.46f}, c);
    p.Stroke({0.2f, 0.46f}, {0.2f, 0.84f}, 0.06f, Shade(c, 0.7f));
    p.Stroke({0.8f, 0.46f}, {0.8f, 0.84f}, 0.06f, Shade(c, 0.7f));
    p.Box({0.3f, 0.2f}, {0.5f, 0.34f}, kSteel);
}

void Foundation(IconPainter& p, Colour c) {
    p.Box({0.12f, 0.56f}, {0.88f, 0.8f}, c);
    p.Box({0.12f, 0.56f}, {0.88f, 0.62f}, Shade(c, 1.3f));
}

void TriangleFoundation(IconPainter& p, Colour c) {
    p.Polygon({{0.12f, 0.8f}, {0.5f, 0.52f}, {0.88f, 0.8f}}, c);
}

void Wall(IconPainter& p, Colour c) {
    p.Box({0.22f, 0.12f}, {0.78f, 0.88f}, c);
    for (float y : {0.31f, 0.5f, 0.69f}) p.Stroke({0.22f, y}, {0.78f, y}, 0.02f, Shade(c, 0.7f));
}

void HalfWall(IconPainter& p, Colour c) {
    p.Box({0.22f, 0.5f}, {0.78f, 0.88f}, c);
    p.Stroke({0.22f, 0.69f}, {0.78f, 0.69f}, 0.02f, Shade(c, 0.7f));
}

void Doorway(IconPainter& p, Colour c) {
    Wall(p, c);
    p.Box({0.38f, 0.4f}, {0.62f, 0.88f}, kDark);
}

void Floor(IconPainter& p, Colour c) {
    p.Polygon({{0.1f, 0.62f}, {0.36f, 0.4f}, {0.9f, 0.4f}, {0.64f, 0.62f}}, c);
}

void TriangleFloor(IconPainter& p, Colour c) {
    p.Polygon({{0.1f, 0.62f}, {0.5f, 0.36f}, {0.9f, 0.62f}}, c);
}

void Stairs(IconPainter& p, Colour c) {
    p.Polygon({{0.14f, 0.86f},
               {0.14f, 0.66f},
               {0.38f, 0.66f},
               {0.38f, 0.46f},
               {0.62f, 0.46f},
               {0.62f, 0.26f},
               {0.86f, 0.26f},
               {0.86f, 0.86f}},
              c);
}

void Apple(IconPainter& p, Colour c) {
    p.Circle({0.5f, 0.58f}, 0.28f, c);
    p.Stroke({0.5f, 0.32f}, {0.54f, 0.2f}, 0.04f, kHandle);
    p.Polygon({{0.56f, 0.26f}, {0.72f, 0.16f}, {0.66f, 0.3f}}, {0.25f, 0.55f, 0.2f, 1});
}

void Hood(IconPainter& p, Colour c) {
    p.Circle({0.5f, 0.5f}, 0.34f, c);
    p.Circle({0.5f, 0.56f}, 0.18f, kDark);
}

void Facemask(IconPainter& p, Colour c) {
    p.Polygon({{0.24f, 0.2f}, {0.76f, 0.2f}, {0.72f, 0.7f}, {0.5f, 0.86f}, {0.28f, 0.7f}}, c);
    p.Box({0.32f, 0.38f}, {0.46f, 0.44f}, kDark);
    p.Box({0.54f, 0.38f}, {0.68f, 0.44f}, kDark);
}

void Shirt(IconPainter& p, Colour c) {
    p.Polygon({{0.34f, 0.16f},
               {0.66f, 0.16f},
               {0.9f, 0.34f},
               {0.8f, 0.46f},
               {0.7f, 0.4f},
               {0.7f, 0.86f},
               {0.3f, 0.86f},
               {0.3f, 0.4f},
               {0.2f, 0.46f},
               {0.1f, 0.34f}},
              c);
}

void Chestplate(IconPainter& p, Colour c) {
    Shirt(p, c);
    p.Stroke({0.5f, 0.24f}, {0.5f, 0.8f}, 0.03f, Shade(c, 0.6f));
    p.Stroke({0.34f, 0.52f}, {0.66f, 0.52f}, 0.03f, Shade(c, 0.6f));
}

void Trousers(IconPainter& p, Colour c) {
    p.Polygon({{0.28f, 0.14f},
               {0.72f, 0.14f},
               {0.78f, 0.88f},
               {0.56f, 0.88f},
               {0.5f, 0.42f},
               {0.44f, 0.88f},
               {0.22f, 0.88f}},
              c);
}

void LegGuards(IconPainter& p, Colour c) {
    for (float x : {0.34f, 0.66f}) {
        p.Box({x - 0.12f, 0.18f}, {x + 0.12f, 0.86f}, c);
        p.Stroke({x - 0.08f, 0.5f}, {x + 0.08f, 0.5f}, 0.03f, Shade(c, 0.6f));
    }
}

void Boots(IconPainter& p, Colour c) {
    for (float x : {0.16f, 0.52f})
        p.Polygon({{x, 0.2f},
                   {x + 0.16f, 0.2f},
                   {x + 0.16f, 0.64f},
                   {x + 0.34f, 0.7f},
                   {x + 0.34f, 0.84f},
                   {x, 0.84f}},
                  c);
}

struct Entry {
    const char* name;
    Glyph glyph;
    Colour colour;
};

constexpr Colour kWood{0.55f, 0.36f, 0.18f, 1}, kStone{0.5f, 0.5f, 0.48f, 1};
constexpr Colour kMetal{0.42f, 0.46f, 0.52f, 1}, kCloth{0.62f, 0.55f, 0.4f, 1};

const Entry kItems[] = {
    {"Wood", Logs, kWood},
    {"Rock", Lump, kStone},
    {"StoneHatchet", Hatchet, kStone},
    {"StonePickaxe", Pickaxe, kStone},
    {"BuildingPlan", Plan, {0.2f, 0.38f, 0.65f, 1}},
    {"Hammer", Hammer, kMetal},
    {"WoodenSpear", Spear, kWood},
    {"WoodenBow", Bow, kWood},
    {"WoodenArrow", Arrow, kWood},
    {"Stones", Lump, Shade(kStone, 1.15f)},
    {"LowGradeFuel", Can, {0.7f, 0.25f, 0.15f, 1}},
    {"Charcoal", Lump, {0.18f, 0.18f, 0.2f, 1}},
    {"Cloth", Roll, kCloth},
    {"CodeLock", Lock, {0.3f, 0.32f, 0.36f, 1}},
    {"Sulfur", Pile, {0.75f, 0.65f, 0.15f, 1}},
    {"Gunpowder", Pile, {0.25f, 0.25f, 0.27f, 1}},
    {"MetalBlade", Blade, kMetal},
    {"MetalSpring", Spring, kMetal},
    {"MetalOre", Lump, {0.45f, 0.36f, 0.3f, 1}},
    {"SulfurOre", Lump, {0.6f, 0.55f, 0.25f, 1}},
    {"Scrap", Gear, {0.55f, 0.4f, 0.28f, 1}},
    {"MetalFragments", Pile, kMetal},
    {"MetalPipe", Pipe, kMetal},
    {"Gears", Gear, kMetal},
    {"Revolver", Pistol, {0.32f, 0.33f, 0.35f, 1}},
    {"CustomSMG", LongGun, {0.3f, 0.31f, 0.33f, 1}},
    {"DoubleBarrelShotgun", LongGun, {0.4f, 0.3f, 0.22f, 1}},
    {"PistolBullet", Bullet, {0.7f, 0.55f, 0.2f, 1}},
    {"HandmadeShell", Shell, {0.65f, 0.18f, 0.14f, 1}},
    {"HomemadeGrenade", Grenade, {0.3f, 0.4f, 0.22f, 1}},
    {"SatchelCharge", Satchel, {0.5f, 0.42f, 0.28f, 1}},
    {"WoodenBox", Crate, kWood},
    {"LargeWoodenBox", Crate, Shade(kWood, 0.8f)},
    {"Cabinet", Cabinet, {0.35f, 0.4f, 0.45f, 1}},
    {"Furnace", Furnace, kStone},
    {"SleepingBag", SleepingBag, {0.3f, 0.45f, 0.3f, 1}},
    {"WoodenDoor", Door, kWood},
    {"MetalDoor", Door, kMetal},
    {"WoodenLadder", Ladder, kWood},
    {"ResearchTable", Bench, {0.25f, 0.4f, 0.6f, 1}},
    {"RepairBench", Bench, {0.6f, 0.4f, 0.2f, 1}},
    {"WorkbenchLevel1", Bench, kWood},
    {"WorkbenchLevel2", Bench, kMetal},
    {"Foundation", Foundation, kWood},
    {"TriangleFoundation", TriangleFoundation, kWood},
    {"Wall", Wall, kWood},
    {"HalfWall", HalfWall, kWood},
    {"Doorway", Doorway, kWood},
    {"Floor", Floor, kWood},
    {"TriangleFloor", TriangleFloor, kWood},
    {"Stairs", Stairs, kWood},
    {"Apple", Apple, {0.7f, 0.15f, 0.12f, 1}},
    {"WaterBottle", Bottle, {0.2f, 0.45f, 0.7f, 1}},
    {"Bandage", Cross, kCloth},
    {"CannedBeans", Can, {0.55f, 0.3f, 0.12f, 1}},
    {"ClothHood", Hood, kCloth},
    {"MetalFacemask", Facemask, kMetal},
    {"ClothShirt", Shirt, kCloth},
    {"ClothTrousers", Trousers, kCloth},
    {"ClothBoots", Boots, kCloth},
    {"WoodenArmor", Chestplate, kWood},
    {"MetalChestplate", Chestplate, kMetal},
    {"WoodenLegGuards", LegGuards, kWood},
    {"MetalLegGuards", LegGuards, kMetal},
};

}  // namespace

std::vector<IconSet::Icon> ItemIcons::All() {
    std::vector<IconSet::Icon> icons;
    for (const Entry& item : kItems)
        icons.push_back({std::string("Icon_") + item.name, 128, 128,
                         [item](IconPainter& p) { item.glyph(p, item.colour); }});
    return icons;
}

}  // namespace game
