/*
 * Shows the battery charge as one of several sprites: Awake finds the image, and a routine begun
 * in Start reads the level again after each wait and swaps the sprite.
 */
#include "game/ui/SystemManager.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Device.hpp"
#include "engine/present/ui/Image.hpp"

namespace game {

void SystemManager::Configure(const engine::FieldReader& fields) {
    fields.Read("statusPic", statusPicPath);
    fields.Read("batteryStatusList", batteryStatusList);
}

void SystemManager::Awake() {
    // With no path configured, the image is looked for on this object itself.
    engine::GameObject* pic =
        statusPicPath.empty() ? &GetGameObject() : GetGameObject().FindChild(statusPicPath);
    if (pic) statusPic = pic->GetComponent<engine::Image>();
}

void SystemManager::Start() {
    UpdateBatteryStatus();
    StartRoutine(Repeat());
}

engine::Routine SystemManager::Repeat() {
    while (true) {
        UpdateDeviceStatus();
        co_await engine::WaitSeconds{RepeatSeconds};
    }
}

int SystemManager::SpriteFor(float percent) {
    // Upper bounds are inclusive: 75 gives 1, while 75.5 gives 0. Above 100, or for NaN, no case
    // matches.
    if (percent > 75 && percent <= 100) return 0;
    if (percent > 50 && percent <= 75) return 1;
    if (percent > 25 && percent <= 50) return 2;
    if (percent > 5 && percent <= 25) return 3;
    if (percent <= 5) return 4;  // a device that cannot tell reports -100
    return -1;
}

void SystemManager::UpdateBatteryStatus() {
    engine::Device* device = engine::Device::Of(GetWorld());
    // With no device the level is -1, which becomes -100 percent and selects sprite 4.
    const float level = device ? device->BatteryLevel() : -1;
    const int sprite = SpriteFor(level * 100);
    // A list too short for the chosen index leaves the icon unchanged.
    if (sprite < 0 || !statusPic || std::size_t(sprite) >= batteryStatusList.size()) return;
    statusPic->sprite = batteryStatusList[std::size_t(sprite)];
}

}  // namespace game
