#pragma once

namespace engine {

class ComponentTypes;

// Makes the presentation's components nameable in templates ("MeshRenderer", "Canvas", ...).
void RegisterPresentComponents(ComponentTypes& types);

}  // namespace engine
