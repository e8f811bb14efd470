#pragma once

#include <filesystem>

#include "engine/core/Component.hpp"

namespace game {

// Developer aid (`farhollow --screenshot FILE`): once the player is in the world and the
// loading panel has closed, shows a notice and writes the picture with it to FILE.
class ScreenshotTaker : public engine::Component {
public:
    std::filesystem::path file;

protected:
    void Start() override;

private:
    engine::Routine Take();
};

}  // namespace game
