#pragma once

namespace engine {
class ComponentTypes;
}

namespace game {

// Makes this folder's components available to templates: "InterAd", "DatabaseManager",
// "FillAccountInfo", "ServerRecordWriter".
void RegisterAccountComponents(engine::ComponentTypes& types);

}  // namespace game
