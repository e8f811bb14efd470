#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// On a worn model whose pieces were moved onto the body parts they name (so that the
// character's animation moves them): the pieces go with the model.
class WearPieces : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> pieces;

protected:
    void OnDestroy() override;
};

}  // namespace game
