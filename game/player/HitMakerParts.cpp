// The hit button's ranged parts on the owner's phone: the aim origin, the hand a throw leaves,
// the drawn throw arc with its end marker, and the bow's spread ring.
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/render/LineRenderer.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "game/player/HitMaker.hpp"

namespace game {
namespace {

// Where a throw leaves the right hand, on the character.
const engine::Vec3 kThrowHand{0.3f, 1.5f, 0.4f};
constexpr float kMarkerSize = 0.25f;

}  // namespace

void HitMaker::AttachRangedParts(engine::GameObject& character, engine::GameObject& camera,
                                 engine::GameObject& canvas) {
    engine::World& world = character.GetWorld();
    raycastOrigin = &camera;
    engine::GameObject& hand = world.CreateObject("ThrowStart", &character);
    hand.GetTransform().SetLocalPosition(kThrowHand);
    // The camera and the interface stay the character's last two children.
    hand.GetTransform().SetSiblingIndex(0);
    startTransform = &hand;

    engine::GameObject& arc = world.CreateObject("ThrowArc");
    auto& line = arc.AddComponent<engine::LineRenderer>();
    line.width = 0.04f;
    line.color = engine::Color{1, 1, 1, 0.8f};
    arc.SetActive(false);
    lineRendererForGrenade = &line;

    engine::GameObject& marker = world.CreateObject("ThrowArcEnd");
    marker.GetTransform().SetLocalScale(engine::Vec3(kMarkerSize));
    auto& sphere = marker.AddComponent<engine::MeshRenderer>();
    sphere.meshName = "sphere";
    sphere.material.color = engine::Color{1, 0.4f, 0.2f, 1};
    marker.SetActive(false);
    endPointSphere = &marker;

    // A unit square scaled by the ring's scale: 65 pixels across at the draw's start.
    engine::GameObject& ring = world.CreateObject("BowSpread", &canvas);
    auto& rect = ring.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {1, 1};
    auto& image = ring.AddComponent<engine::Image>();
    image.color = engine::Color{1, 1, 1, 0.35f};
    image.raycastTarget = false;
    ring.GetTransform().SetLocalScale(originalScale);
    ring.SetActive(false);
    bowSpreadUI = &ring;
}

}  // namespace game
