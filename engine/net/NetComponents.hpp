#pragma once

namespace engine {

class ComponentTypes;

// Makes the layer's components available to templates: "NetworkIdentity", "MyTransformSync".
void RegisterNetComponents(ComponentTypes& types);

}  // namespace engine
