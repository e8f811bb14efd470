#pragma once

namespace engine {

class ComponentTypes;

// Makes the navigation agent available to templates: "NavMeshAgent".
void RegisterNavigationComponents(ComponentTypes& types);

}  // namespace engine
