#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The record of a placed deployable. For now what world streaming sends and shows; health,
// ownership and pick-up arrive with building.
class ObjectInfo : public engine::Component {
public:
    // "codeLockModel" names the child object that shows an installed code lock.
    void Configure(const engine::FieldReader& fields) override;

    std::string assetReferenceName;  // the template clients build the deployable from
    engine::Ref<engine::GameObject> codeLockModel;

protected:
    void Awake() override;

private:
    std::string codeLockModelPath;
};

}  // namespace game
