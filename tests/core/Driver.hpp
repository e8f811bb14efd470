#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.hpp"

namespace engine::test {

// Runs an action once, inside the Update of the next frame: for cases that must happen within
// a frame rather than between frames.
class Driver : public engine::Component {
public:
    explicit Driver(std::function<void()> action) : action(std::move(action)) {}

protected:
    void Update() override {
        if (auto once = std::exchange(action, nullptr)) once();
    }

private:
    std::function<void()> action;
};

}  // namespace engine::test
