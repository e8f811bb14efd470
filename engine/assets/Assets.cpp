/*
 * Turns templates into live objects in a world. The key-based calls look the template up in the
 * catalogue shared between worlds, then Build creates the object tree recursively, and the root
 * gets its authored active flag last. Asynchronous requests take the same path from a callback
 * posted to the world, with a shared state that both the callback and the caller's AssetRequest
 * hold.
 */
#include "engine/assets/Assets.hpp"

#include <string>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"

namespace engine {

Assets& Assets::Of(World& world) {
    return world.Statics<Assets>(world);
}

bool Assets::Contains(std::string_view key) const {
    return catalogue && catalogue->FindTemplate(key);
}

const Template* Assets::Find(std::string_view key) const {
    const Template* source = catalogue ? catalogue->FindTemplate(key) : nullptr;
    if (!source) world.GetLog().Error("unknown asset key '" + std::string(key) + "'");
    return source;
}

GameObject* Assets::Instantiate(std::string_view key, GameObject* parent) {
    const Template* source = Find(key);
    return source ? &Instantiate(*source, parent, true) : nullptr;
}

GameObject* Assets::Instantiate(std::string_view key, const Vec3& position, const Quat& rotation,
                                GameObject* parent) {
    const Template* source = Find(key);
    if (!source) return nullptr;
    GameObject& made = Build(source->root, parent, true);
    // Replaces the pose authored on the template's root, while its scale stays. This comes before
    // SetActive so that components wake at the final position.
    made.GetTransform().SetLocalPosition(position);
    made.GetTransform().SetLocalRotation(rotation);
    made.SetActive(source->root.active);
    return &made;
}

GameObject& Assets::Instantiate(const Template& source, GameObject* parent, bool activate) {
    GameObject& made = Build(source.root, parent, true);
    if (activate) made.SetActive(source.root.active);
    return made;
}

GameObject& Assets::Build(const TemplateNode& node, GameObject* parent, bool keepInactive) {
    // The root stays inactive while it is put together, so that every component wakes with
    // its fields set and its children present.
    GameObject& object = world.CreateObject(node.name, parent, !keepInactive && node.active);
    object.SetTag(node.tag);
    object.SetLayer(node.layer);
    object.GetTransform().SetLocalPosition(node.position);
    object.GetTransform().SetLocalRotation(node.rotation);
    object.GetTransform().SetLocalScale(node.scale);
    for (const auto& entry : node.components) {
        auto component = catalogue->Types().Create(entry.type);
        FieldReader reader(entry.fields, entry.context);
        // Configure runs before Attach, so the fields are set by the time the object knows the
        // component.
        component->Configure(reader);
        object.Attach(std::move(component)).SetEnabled(entry.enabled);
    }
    // Children take their own active flag at once, since the inactive root above them still holds
    // the hierarchy back.
    for (const auto& child : node.children) Build(child, &object, false);
    return object;
}

AssetRequest Assets::InstantiateAsync(std::string_view key, std::optional<Ref<Component>> requester,
                                      Completion done) {
    auto state = std::make_shared<AssetRequest::State>();
    // The key is copied into a string because the caller's view may be gone when the callback
    // runs.
    world.Post([this, state, key = std::string(key), requester, done = std::move(done)] {
        if (state->cancelled || (requester && !requester->Get())) return;
        // Set before the completion, so the request already reads as done inside it, even when an
        // unknown key yields null.
        state->done = true;
        GameObject* made = Instantiate(key);
        if (done) done(made);
    });
    return AssetRequest(state);
}

void Assets::Release(GameObject* instance) {
    world.Destroy(instance);
}

}  // namespace engine
