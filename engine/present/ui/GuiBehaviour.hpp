#pragma once

#include "engine/core/Component.hpp"

namespace engine {

class ImmediateGui;

// A component that draws with the immediate-mode drawer: OnGui runs once a frame, after the
// frame's late callbacks, while the component is active and enabled. Subclasses that override
// OnEnable or OnDisable call these versions too.
class GuiBehaviour : public Component {
public:
    virtual void OnGui(ImmediateGui& gui) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
