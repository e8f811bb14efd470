#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/tools/IconSet.hpp"

namespace game {

// The item skins the shop sells (data/backend/shop.json names the same ones): each has its
// icon "<name>Icon" and its held-model material "<name>Material" (present/materials.json).
struct SkinSet {
    enum class Shape { Hatchet, Pickaxe, Bow, Revolver };
    struct Skin {
        std::string name;
        Shape shape;
        IconPainter::Colour body;  // the handle, stock or limbs: the material's colour
        IconPainter::Colour trim;  // the head, the string or the barrel
    };

    static std::vector<Skin> All();
    static std::vector<IconSet::Icon> Icons();
    // {"materials": {"<name>Material": {"color": [r, g, b]}, ...}}
    static nlohmann::json Materials();
};

}  // namespace game
