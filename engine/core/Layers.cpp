/*
 * Translates between layer numbers and their authored names by scanning one constant table in
 * either direction, so both lookups agree. Numbers without a row have no name.
 */
#include "engine/core/Layers.hpp"

#include <array>
#include <utility>

namespace engine {

namespace {
// The names are matched as data, spaces and underscores included: "Ignore Raycast" and
// "Block_Plan" differ from their constants' spelling. A new row also needs the array size raised.
constexpr std::array<std::pair<int, std::string_view>, 22> kNames{{
    {Layers::Default, "Default"},
    {Layers::TransparentFX, "TransparentFX"},
    {Layers::IgnoreRaycast, "Ignore Raycast"},
    {Layers::Player, "Player"},
    {Layers::Water, "Water"},
    {Layers::UI, "UI"},
    {Layers::PlacementObject, "PlacementObject"},
    {Layers::Terrain, "Terrain"},
    {Layers::Block, "Block"},
    {Layers::BlockPlan, "Block_Plan"},
    {Layers::BoxWithLoot, "BoxWithLoot"},
    {Layers::Bush, "Bush"},
    {Layers::PlayerManager, "PlayerManager"},
    {Layers::ItemsPickUpChecker, "ItemsPickUpChecker"},
    {Layers::BaseConnection, "BaseConnection"},
    {Layers::WallConnection, "WallConnection"},
    {Layers::CeilingConnection, "CeilingConnection"},
    {Layers::DoorConnection, "DoorConnection"},
    {Layers::StairsConnection, "StairsConnection"},
    {Layers::Trees, "Trees"},
    {Layers::HitBox, "HitBox"},
    {Layers::DoorFrame, "DoorFrame"},
}};
}  // namespace

// The match is exact and case-sensitive, so "player" finds nothing.
std::optional<int> Layers::FromName(std::string_view name) {
    for (const auto& [layer, layerName] : kNames)
        if (layerName == name) return layer;
    return std::nullopt;
}

// The view points at a string literal and stays valid for the whole run. Layer 24 gives
// "DoorFrame"; 21 gives an empty view.
std::string_view Layers::NameOf(int layer) {
    for (const auto& [number, layerName] : kNames)
        if (number == layer) return layerName;
    return {};
}

}  // namespace engine
