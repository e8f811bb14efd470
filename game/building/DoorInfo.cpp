#include "game/building/DoorInfo.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void DoorInfo::Configure(const engine::FieldReader& fields) {
    std::string material;
    if (fields.Read("currentMaterial", material)) {
        if (material == "None")
            currentMaterial = MaterialType::None;
        else if (material == "Wood")
            currentMaterial = MaterialType::Wood;
        else if (material == "Metal")
            currentMaterial = MaterialType::Metal;
        else
            fields.Fail("currentMaterial", "must be \"None\", \"Wood\" or \"Metal\"");
    }
    fields.Read("haveCodeLock", haveCodeLock);
    fields.Read("open", open);
}

}  // namespace game
