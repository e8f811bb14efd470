/*
 * Registers the component with the presentation on enabling and removes it on disabling.
 */
#include "engine/present/ui/GuiBehaviour.hpp"

#include "engine/present/Presentation.hpp"

namespace engine {

void GuiBehaviour::OnEnable() {
    Presentation::Of(GetWorld()).AddGui(*this);
}

void GuiBehaviour::OnDisable() {
    Presentation::Of(GetWorld()).RemoveGui(*this);
}

}  // namespace engine
