#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Physics and render layers. Numbers are fixed: authored data and the game's masks depend on them.
class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;  // the owner's own character; left out of default masks
    static constexpr int Player = 3;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int PlacementObject = 6;
    static constexpr int Terrain = 7;  // the ground
    static constexpr int Block = 8;
    static constexpr int BlockPlan = 9;
    static constexpr int BoxWithLoot = 10;
    static constexpr int Bush = 11;
    static constexpr int PlayerManager = 12;
    static constexpr int ItemsPickUpChecker = 13;
    static constexpr int BaseConnection = 14;
    static constexpr int WallConnection = 15;
    static constexpr int CeilingConnection = 16;
    static constexpr int DoorConnection = 17;
    static constexpr int StairsConnection = 18;
    static constexpr int Trees = 19;
    static constexpr int HitBox = 20;
    static constexpr int DoorFrame = 24;  // door-frame blocks that door previews snap to
    static constexpr int Count = 32;

    using Mask = std::uint32_t;
    static constexpr Mask All = 0xFFFFFFFFu;
    static constexpr Mask DefaultRaycast = All & ~(1u << IgnoreRaycast);

    static constexpr Mask Bit(int layer) { return 1u << layer; }
    static std::optional<int> FromName(std::string_view name);
    static std::string_view NameOf(int layer);  // "" for an unnamed layer
};

}  // namespace engine
