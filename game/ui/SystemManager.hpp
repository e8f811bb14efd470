#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Image;
}

namespace game {

// The battery icon: one of five sprites from full to empty, refreshed when it starts and every
// minute after.
//   {"type": "SystemManager", "statusPic": "Path/To/Image",
//    "batteryStatusList": ["Battery_Full", ..., "Battery_Empty"]}
class SystemManager : public engine::Component {
public:
    static constexpr double RepeatSeconds = 60;

    void Configure(const engine::FieldReader& fields) override;

    void UpdateBatteryStatus();
    void UpdateDeviceStatus() { UpdateBatteryStatus(); }
    // The sprite for a battery level in percent (the device's -100 when it cannot tell), or -1
    // for a value that chooses none.
    static int SpriteFor(float percent);

    std::vector<std::string> batteryStatusList;
    engine::Ref<engine::Image> statusPic;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Repeat();

    std::string statusPicPath;
};

}  // namespace game
