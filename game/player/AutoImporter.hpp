#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class MCAdditionController;

// On a gun's hand slot: the gun's model is made under it when the slot is shown, with the
// gun's aim rig at full weight and the slot's camera anchor (its GunEffects') as the aim's;
// hiding the slot takes the model away and the rig's weight to 0. Authored fields: "template" (the
// model's key) and one of "revolver", "rifle", "DBShotgun".
class AutoImporter : public engine::Component {
public:
    engine::Ref<MCAdditionController> mCAdditionController;
    bool revolver = false;
    bool rifle = false;
    bool DBShotgun = false;
    std::string modelTemplate;
    engine::Ref<engine::GameObject> spawnedModel;
    bool isSpawned = false;

    void Configure(const engine::FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float* Rig() const;
};

}  // namespace game
