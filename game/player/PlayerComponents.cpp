#include "game/player/PlayerComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/player/Arrow.hpp"
#include "game/player/CameraControllerPanel.hpp"
#include "game/player/CharacterAssembly.hpp"
#include "game/player/ChatManager.hpp"
#include "game/player/ClimbingTriggerScript.hpp"
#include "game/player/CustomizableUI.hpp"
#include "game/player/Explosion.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/JumpMaker.hpp"
#include "game/player/JumpSound.hpp"
#include "game/player/KillChatManager.hpp"
#include "game/player/LookCamera.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/RemoteCharacterAnimation.hpp"
#include "game/player/SleepingBagInfo.hpp"

namespace game {

void RegisterPlayerComponents(engine::ComponentTypes& types) {
    types.Register<CharacterAssembly>("CharacterAssembly");
    types.Register<HitBox>("HitBox");
    types.Register<CustomizableUI>("CustomizableUI");
    types.Register<Indicators>("Indicators");
    types.Register<MobileCharacterController>("MobileCharacterController");
    types.Register<MCAdditionController>("MCAdditionController");
    types.Register<JumpMaker>("JumpMaker");
    types.Register<JumpSound>("JumpSound");
    types.Register<LookCamera>("LookCamera");
    types.Register<CameraControllerPanel>("CameraControllerPanel");
    types.Register<ClimbingTriggerScript>("ClimbingTriggerScript");
    types.Register<RemoteCharacterAnimation>("RemoteCharacterAnimation");
    types.Register<SleepingBagInfo>("SleepingBagInfo");
    types.Register<ChatManager>("ChatManager");
    types.Register<Arrow>("Arrow");
    types.Register<Explosion>("Explosion");
    types.Register<KillChatManager>("KillChatManager");
}

}  // namespace game
