#include "game/player/HitBox.hpp"

#include <string>

#include "engine/assets/FieldReader.hpp"

namespace game {

float HitBox::CoefficientOf(BodyType part) {
    return part == BodyType::Head ? 2.0f : 1.0f;
}

void HitBox::Configure(const engine::FieldReader& fields) {
    std::string part;
    if (fields.Read("bodyType", part)) {
        if (part == "Head")
            bodyType = BodyType::Head;
        else if (part == "Body")
            bodyType = BodyType::Body;
        else if (part == "Leg")
            bodyType = BodyType::Leg;
        else if (part == "Feet")
            bodyType = BodyType::Feet;
        else
            fields.Fail("bodyType", "not a body part");
    }
    fields.Read("coefficient", coefficient);
}

}  // namespace game
