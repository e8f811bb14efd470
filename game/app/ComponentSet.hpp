#pragma once

namespace game {

// Which component types a role runs: the server leaves out the presentation.
enum class ComponentSet { Server, Client };

}  // namespace game
