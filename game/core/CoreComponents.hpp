#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "ClientInfo", "MyNetworkIdentity",
// "HUDMessage".
void RegisterCoreComponents(engine::ComponentTypes& types);

}  // namespace game
