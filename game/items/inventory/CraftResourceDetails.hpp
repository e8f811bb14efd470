#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One resource row of a recipe's details: the units needed and the units held. Its parts are
// the children "Icon", "Total" and "Have".
class CraftResourceDetails : public engine::Component {
public:
    engine::Ref<engine::Text> totalText, haveText;
    engine::Ref<engine::Image> craftIcon;

protected:
    void Awake() override;
};

}  // namespace game
