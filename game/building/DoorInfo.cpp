#include "game/building/DoorInfo.hpp"

#include "engine/assets/FieldReader.hpp"

namespace game {

void DoorInfo::Configure(const engine::FieldReader& fields) {
    fields.Read("haveCodeLock", haveCodeLock);
    fields.Read("open", open);
}

}  // namespace game
