#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// A test bow worked by the pointer: a press makes an arrow at `shootPoint`, which is given no
// path and rests until it is gone.
// Authored fields: "arrowTemplate", "shootPoint" (a child path).
class Bow : public engine::Component {
public:
    std::string arrowTemplate = "ArrowFlight";
    engine::Ref<engine::GameObject> shootPoint;

    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string shootPointPath;
};

}  // namespace game
