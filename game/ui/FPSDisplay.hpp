#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace game {

// "Avg " and the average frame rate of the last `_frameRange` frames, from prebuilt number
// texts so that no number is formatted per frame.
//   {"type": "FPSDisplay", "label": "Path/To/Text", "frameRange": 200}
class FPSDisplay : public engine::Component {
public:
    static constexpr int MaxShown = 200;

    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::Text> _label;
    std::int32_t _frameRange = 200;
    std::vector<std::int32_t> _fpsBuffer;
    std::int32_t _fpsBufferIndex = 0;
    std::int32_t FPS = 0;
    // "00" to "09", then "10" to "200".
    static const std::array<std::string, MaxShown + 1>& Numbers();

protected:
    void Awake() override;
    void Update() override;

private:
    std::string labelPath;
};

}  // namespace game
