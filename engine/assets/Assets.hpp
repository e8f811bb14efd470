#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/assets/AssetCatalogue.hpp"
#include "engine/assets/AssetRequest.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class Component;
class GameObject;
class World;

// A world's access to the asset catalogue: makes copies of templates by key.
class Assets {
public:
    explicit Assets(World& world) : world(world) {}
    static Assets& Of(World& world);

    void SetCatalogue(std::shared_ptr<const AssetCatalogue> value) { catalogue = std::move(value); }
    const AssetCatalogue* Catalogue() const { return catalogue.get(); }
    bool Contains(std::string_view key) const;

    // A copy of the template under `parent` (or at the root) at the given local pose; an unknown
    // key logs an error and gives null.
    GameObject* Instantiate(std::string_view key, GameObject* parent = nullptr);
    GameObject* Instantiate(std::string_view key, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // A copy of `source`; left inactive unless `activate` (pools activate their copies later).
    GameObject& Instantiate(const Template& source, GameObject* parent, bool activate);

    // Makes the copy on a later frame and hands it to `done` (null for an unknown key). Nothing
    // happens if the request was cancelled or its requester is gone by then.
    using Completion = std::function<void(GameObject*)>;
    AssetRequest InstantiateAsync(std::string_view key, std::optional<Ref<Component>> requester,
                                  Completion done);

    // Lets a copy go: it is destroyed at the end of the frame.
    void Release(GameObject* instance);

private:
    // The template under `key`; an unknown key logs an error and gives null.
    const Template* Find(std::string_view key) const;
    GameObject& Build(const TemplateNode& node, GameObject* parent, bool keepInactive);

    World& world;
    std::shared_ptr<const AssetCatalogue> catalogue;
};

}  // namespace engine
