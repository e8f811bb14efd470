/*
 * Ties component classes to the text names under which templates ask for them. One function makes
 * one Register call per class, and every component header included here has its call. The classes
 * do not depend on each other through this list; they meet later, on the game objects that carry
 * them. A new component needs both its include and its line in the function.
 */
#include "game/player/PlayerComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "game/player/AnimalAI.hpp"
#include "game/player/Arrow.hpp"
#include "game/player/ArrowPhysics.hpp"
#include "game/player/ArrowTrajectory.hpp"
#include "game/player/AutoImporter.hpp"
#include "game/player/Billboard.hpp"
#include "game/player/Bow.hpp"
#include "game/player/BulletManager.hpp"
#include "game/player/CameraControllerPanel.hpp"
#include "game/player/CameraMover.hpp"
#include "game/player/CharacterAssembly.hpp"
#include "game/player/ChatManager.hpp"
#include "game/player/ClimbingTriggerScript.hpp"
#include "game/player/CustomizableUI.hpp"
#include "game/player/DetectWBLevel.hpp"
#include "game/player/DisableRenderer.hpp"
#include "game/player/Explosion.hpp"
#include "game/player/Explosion_2.hpp"
#include "game/player/ExplosivesPlacementController.hpp"
#include "game/player/GunEffects.hpp"
#include "game/player/HitBox.hpp"
#include "game/player/Indicators.hpp"
#include "game/player/JumpMaker.hpp"
#include "game/player/JumpSound.hpp"
#include "game/player/KillChatManager.hpp"
#include "game/player/Look.hpp"
#include "game/player/LookCamera.hpp"
#include "game/player/MCAdditionController.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/player/PoseHistory.hpp"
#include "game/player/RemoteCharacterAnimation.hpp"
#include "game/player/RespawnScript.hpp"
#include "game/player/ScriptsSettings.hpp"
#include "game/player/SleepingBagInfo.hpp"
#include "game/player/SleepingBagToggleCoolDownScript.hpp"
#include "game/player/SootingControllerForDev.hpp"
#include "game/player/ThirdPersonShooterController.hpp"
#include "game/player/WaterFloat.hpp"
#include "game/player/WorkbenchZoneCheck.hpp"

namespace game {

// Fills the table passed in and keeps no state of its own. The type argument picks the class and
// the string is the key, so the two are independent: renaming a class does not change its key, and
// changing a key cuts off the templates that still use the old one.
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
    // Reads the MobileCharacterController and the Animator of its own object; without an Animator
    // it only tracks the position.
    types.Register<RemoteCharacterAnimation>("RemoteCharacterAnimation");
    types.Register<AnimalAI>("AnimalAI");
    types.Register<ScriptsSettings>("ScriptsSettings");
    types.Register<Billboard>("Billboard");
    types.Register<CameraMover>("CameraMover");
    types.Register<WorkbenchZoneCheck>("WorkbenchZoneCheck");
    types.Register<DetectWBLevel>("DetectWBLevel");
    types.Register<DisableRenderer>("DisableRenderer");
    types.Register<Look>("Look");
    types.Register<RespawnScript>("RespawnScript");
    types.Register<SootingControllerForDev>("SootingControllerForDev");
    types.Register<ThirdPersonShooterController>("ThirdPersonShooterController");
    types.Register<WaterFloat>("WaterFloat");
    // Holds the server's count of a bag's cool-down, which RevivalPoints copies into the list for
    // the death panel.
    types.Register<SleepingBagInfo>("SleepingBagInfo");
    // The display side of a cool-down: it counts by itself from the number it is given and does
    // not read SleepingBagInfo.
    types.Register<SleepingBagToggleCoolDownScript>("SleepingBagToggleCoolDownScript");
    types.Register<ChatManager>("ChatManager");
    types.Register<Arrow>("Arrow");
    types.Register<ArrowPhysics>("ArrowPhysics");
    types.Register<ArrowTrajectory>("ArrowTrajectory");
    types.Register<Bow>("Bow");
    types.Register<BulletManager>("BulletManager");
    types.Register<AutoImporter>("AutoImporter");
    types.Register<GunEffects>("GunEffects");
    types.Register<Explosion>("Explosion");
    // A separate class from Explosion with its own key, so a template has to name the one it
    // means.
    types.Register<Explosion_2>("Explosion_2");
    types.Register<ExplosivesPlacementController>("ExplosivesPlacementController");
    types.Register<KillChatManager>("KillChatManager");
    // Records only while the server is active, so on a pure client it stays empty.
    types.Register<PoseHistory>("PoseHistory");
}

}  // namespace game
