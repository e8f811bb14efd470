#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/present/render/Material.hpp"

namespace engine {

class Component;
class World;

// Loads of presentation assets by key that finish on a later frame, as streamed assets do: the
// completion runs on the main loop with the load's status, and not at all once its requester is
// gone. Keys are looked up in the libraries, never turned into paths.
class AssetLoads {
public:
    enum class Status { Succeeded, Failed };
    static const char* StatusName(Status status);

    // A 2D texture: whether the data holds one under `key`.
    static void LoadTexture(World& world, std::string_view key, Ref<Component> requester,
                            std::function<void(Status)> done);
    // A material: a copy of the one under `key` (the default material on failure).
    static void LoadMaterial(World& world, std::string_view key, Ref<Component> requester,
                             std::function<void(Status, const Material&)> done);
};

}  // namespace engine
