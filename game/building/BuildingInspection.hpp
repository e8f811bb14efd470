#pragma once

#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {
class Animator;
}

namespace game {

class BuildingSystem;
class PlacementController;
class QuickslotInventory;

// Asks the server, every frame while the player builds, places or holds the hammer, whose land
// the aimed point is, and keeps the last answer; the server judges it for the bound account.
class BuildingInspection : public engine::NetworkBehaviour {
public:
    static constexpr float ReachDistance = 12;
    static constexpr float ReachSlack = 4;  // camera offset and the trailing server copy
    static constexpr double AnswersPerSecond = 10;

    BuildingInspection();
    // Authored fields: "placeObjSound", "volume", "placeFX".
    void Configure(const engine::FieldReader& fields) override;

    // Phone: the place effect and sound at a pose, also for a refused request.
    void PlayPlaceEffect(const engine::Vec3& position, const engine::Quat& rotation) const;
    // Deployable placement on or off (block placement switches it off).
    void SetDeployablePlacementEnabled(bool on);

    void CmdCheckBuildRules(float posX, float posY, float posZ);
    void TargetSendBuildRulesResult(bool terrFree, bool terrMy, bool terrEnemy);

    std::string placeObjSound = "HitWood";
    float volume = 0.2f;
    std::string placeFX;
    engine::Ref<BuildingSystem> buildingSystem;
    engine::Ref<PlacementController> placementController;
    engine::Ref<QuickslotInventory> quickslotInventory;
    bool freeArea = false, myArea = false, enemyArea = false;

protected:
    void Awake() override;
    void Update() override;

private:
    // The point this frame asks about; none when nothing is aimed.
    bool PointToJudge(engine::Vec3& point) const;
    // Phone: a placeable chosen on the hot bar switches deployable placement on with its
    // preview; putting it away switches it off.
    void FollowHotBar();

    std::string hotBarTemplate;  // the hot bar's preview template last seen
};

}  // namespace game
