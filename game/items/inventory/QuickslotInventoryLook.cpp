// How the held model looks on the phone: the slot's skin material, or the model's own.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/AssetLoads.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "game/items/inventory/Bound.hpp"
#include "game/items/inventory/DefaultMaterial.hpp"
#include "game/items/inventory/QuickslotInventory.hpp"

namespace game {

namespace {
constexpr double kSkinDelaySeconds = 0.5;  // the model's renderer may come a moment later

// Searches the children in order and takes the first renderer found; one on the model object
// itself is not considered unless a child search reaches it.
engine::MeshRenderer* RendererBelow(const engine::GameObject& model) {
    for (std::size_t i = 0; i < model.ChildCount(); ++i)
        if (auto* renderer = model.Child(i)->GetComponentInChildren<engine::MeshRenderer>(true))
            return renderer;
    return nullptr;
}

// The model's default material on its first renderer, when it carries one.
void PutDefault(const engine::GameObject& model, engine::MeshRenderer* renderer) {
    const auto* normal = model.GetComponentInChildren<DefaultMaterial>(true);
    if (normal && renderer) renderer->material = normal->dMaterial;
}
}  // namespace

// A bow is handled apart: its renderer is sought under the first child of the left-hand piece, and
// its skin is requested at once. Other models get their skin through a routine that waits for the
// renderer. The asset key is the skin name plus "Material", so "Red" asks for "RedMaterial"; an
// empty name means the default look.
void QuickslotInventory::ShowLook(engine::GameObject& model, const InventorySlot& slot) {
    const std::string& skin = slot.activeSkinName;
    if (const Bound* bow = model.GetComponent<Bound>()) {
        engine::GameObject* leftHand = bow->BoundInTheLeftHand.Get();
        engine::MeshRenderer* renderer =
            leftHand && leftHand->ChildCount() > 0
                ? leftHand->Child(0)->GetComponentInChildren<engine::MeshRenderer>(true)
                : nullptr;
        if (skin.empty()) {
            if (leftHand) PutDefault(*leftHand, renderer);
        } else if (renderer) {
            LoadSkinMaterial(skin + "Material", renderer);
        }
        return;
    }
    if (skin.empty()) return PutDefault(model, RendererBelow(model));
    // The handle is kept so that HideItemInHand can stop the wait when the hand changes.
    skinRoutine = StartRoutine(SkinWhenRendererExists(&model, skin + "Material"));
}

// Both parameters are taken by value because the routine goes on after ShowLook has returned, when
// a reference to its temporary string would dangle.
engine::Routine QuickslotInventory::SkinWhenRendererExists(engine::Ref<engine::GameObject> model,
                                                           std::string material) {
    co_await engine::WaitSeconds{kSkinDelaySeconds};
    // A model that disappears also ends the wait, which would otherwise have no end; the test
    // after it then skips the load.
    engine::WaitUntil found{[model] { return !model || RendererBelow(*model.Get()); }};
    co_await found;
    if (engine::GameObject* shown = model.Get()) LoadSkinMaterial(material, RendererBelow(*shown));
}

void QuickslotInventory::LoadSkinMaterial(const std::string& address,
                                          engine::Ref<engine::MeshRenderer> renderer) {
    engine::World& world = GetWorld();
    // The callback holds a Ref and asks it again when the load finishes, since the renderer may be
    // gone by then. A failed load is logged and leaves the present material in place.
    engine::AssetLoads::LoadMaterial(
        world, address, engine::Ref<engine::Component>(this),
        [&world, renderer](engine::AssetLoads::Status status, const engine::Material& loaded) {
            if (status != engine::AssetLoads::Status::Succeeded)
                return world.GetLog().Error(std::string("Failed to load skin material: ") +
                                            engine::AssetLoads::StatusName(status));
            if (engine::MeshRenderer* target = renderer.Get()) target->material = loaded;
        });
}

}  // namespace game
