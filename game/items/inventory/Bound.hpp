#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The bow model's parts: the piece held in the left hand while the bow is out (it sits on the
// other hand, outside the hand models, and is shown and hidden with the bow), and where the
// nocked arrow sits with the arrow's template.
//   {"type": "Bound", "BoundInTheLeftHand": "BowLeftHand", "AmmoPosition": "Nock",
//    "AmmoTemplate": "Arrow"}
// "BoundInTheLeftHand" is a path from the character's root, "AmmoPosition" one from the model.
class Bound : public engine::Component {
public:
    engine::Ref<engine::GameObject> BoundInTheLeftHand;
    engine::Ref<engine::GameObject> AmmoPosition;
    std::string AmmoTemplate;

    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    std::string leftHandPath, ammoPositionPath;
};

}  // namespace game
