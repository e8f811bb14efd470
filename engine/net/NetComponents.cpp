/*
 * Binds two component types to the string names under which templates ask for them, through the
 * caller's ComponentTypes.
 */
#include "engine/net/NetComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "engine/net/MyTransformSync.hpp"
#include "engine/net/NetworkIdentity.hpp"

namespace engine {

void RegisterNetComponents(ComponentTypes& types) {
    types.Register<NetworkIdentity>("NetworkIdentity");
    types.Register<MyTransformSync>("MyTransformSync");
}

}  // namespace engine
