/*
 * Ties the template name "NavMeshAgent" to its component type in the registry the caller passes.
 */
#include "engine/navigation/NavigationComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "engine/navigation/NavMeshAgent.hpp"

namespace engine {

void RegisterNavigationComponents(ComponentTypes& types) {
    types.Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
