#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// Shows its panel while it is enabled.
class AutoEnableBlockPanel : public engine::Component {
public:
    // Authored field: "panel" (child path).
    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::GameObject> panel;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string panelPath;
};

}  // namespace game
