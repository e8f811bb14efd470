#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// A resource's icon on the map; nothing fills or reads the list yet.
struct ResAndIcon {
    engine::Ref<engine::GameObject> resPosition;
    engine::Ref<engine::GameObject> resIconOnMap;
};

// The local player's point and heading on the minimap (a large map image moved under a mask so
// that the player stays in its centre) and on the full map. The world's playable square maps
// linearly onto both images. Parts are child paths of the character:
//   {"type": "FullMapMarker", "mainMiniMapPanel": "PlayerCanvas/MiniMap",
//    "fullMapForMask": "PlayerCanvas/MiniMap/Map", "fullMiniMapPanel": "PlayerCanvas/FullMap",
//    "characterIconOnFullMap": "...", "characterIconOnMiniMap": "..."}
class FullMapMarker : public engine::Component {
public:
    // The images' sizes in canvas units.
    static constexpr engine::Vec2 MiniMapImage{3750, 3357};
    static constexpr engine::Vec2 FullMapImage{901.4f, 807};

    void Configure(const engine::FieldReader& fields) override;

    void CheckMiniMapSettings();
    void SetOffMiniMap();
    void SetOnMiniMap();
    void OpenFullMap();
    void CloseFullMap();

    // The player's place on the maps, each axis in [0, 1].
    engine::Vec2 MapPoint(const engine::Vec3& position) const;
    // The heading in degrees, 0 to 360, turning right as the player turns right.
    static float Yaw(const engine::Quat& rotation);

    float minX = 400, maxX = 7600, minY = 0, maxY = 6400;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> mainMiniMapPanel;
    engine::Ref<engine::RectTransform> fullMapForMask;
    engine::Ref<engine::GameObject> fullMiniMapPanel;
    engine::Ref<engine::RectTransform> characterIconOnFullMap;
    engine::Ref<engine::RectTransform> characterIconOnMiniMap;
    bool activeMiniMap = true;
    bool activeFullMap = false;
    std::vector<ResAndIcon> resources;
    std::string stoneIconTemplate;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Paths {
        std::string mainMiniMapPanel, fullMapForMask, fullMiniMapPanel, characterIconOnFullMap,
            characterIconOnMiniMap;
    } paths;
};

}  // namespace game
