#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class RectTransform;
class Slider;
}  // namespace engine

namespace game {

// Zooms the full map with its two buttons and its slider. Parts are child paths:
//   {"type": "MapController", "mapTransform": "Map", "zoomSlider": "Zoom",
//    "zoomInButton": "ZoomIn", "zoomOutButton": "ZoomOut"}
class MapController : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    void ZoomIn();
    // The map's scale (its transform's) grows or shrinks by `zoomSpeed` on each axis; it never
    // shrinks below `minScale`.
    void ZoomOut();
    void OnZoomSliderChanged();

    engine::Ref<engine::RectTransform> mapTransform;
    engine::Ref<engine::Slider> zoomSlider;
    engine::Ref<engine::Button> zoomInButton;
    engine::Ref<engine::Button> zoomOutButton;
    float zoomSpeed = 0.5f;
    engine::Vec3 minScale{1, 1, 1};
    float dragSpeed = 0.5f;
    engine::Vec2 touchStartPos{0, 0};
    engine::Vec2 mapStartPos{0, 0};

protected:
    void Awake() override;
    void Start() override;

private:
    struct Paths {
        std::string mapTransform, zoomSlider, zoomInButton, zoomOutButton;
    } paths;
};

}  // namespace game
