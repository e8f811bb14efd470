/*
 * Ties the presentation's component classes to the names that templates use for them. It is one
 * flat list run against the registry it is given, and it keeps no state of its own. The includes
 * above bring in the classes that the list names.
 */
#include "engine/present/PresentComponents.hpp"

#include "engine/assets/ComponentTypes.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "engine/present/input/Joystick.hpp"
#include "engine/present/render/Camera.hpp"
#include "engine/present/render/DirectionalLight.hpp"
#include "engine/present/render/FollowView.hpp"
#include "engine/present/render/InstancedRenderer.hpp"
#include "engine/present/render/LineRenderer.hpp"
#include "engine/present/render/MeshRenderer.hpp"
#include "engine/present/render/ParticleSystem.hpp"
#include "engine/present/render/TerrainTile.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Dropdown.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Mask.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/ScrollList.hpp"
#include "engine/present/ui/Slider.hpp"
#include "engine/present/ui/Text.hpp"
#include "engine/present/ui/Toggle.hpp"
#include "engine/present/ui/ToggleGroup.hpp"

namespace engine {

// Each name is a literal equal to its class name, but nothing links the two: renaming a class here
// leaves its string as it was, and changing a string changes what templates must say. A new
// component needs its header and a line here to be registered by this call.
void RegisterPresentComponents(ComponentTypes& types) {
    types.Register<Animator>("Animator");
    types.Register<AudioSource>("AudioSource");
    types.Register<Joystick>("Joystick");
    types.Register<Camera>("Camera");
    types.Register<DirectionalLight>("DirectionalLight");
    types.Register<FollowView>("FollowView");
    types.Register<InstancedRenderer>("InstancedRenderer");
    types.Register<LineRenderer>("LineRenderer");
    types.Register<MeshRenderer>("MeshRenderer");
    types.Register<ParticleSystem>("ParticleSystem");
    types.Register<TerrainTile>("TerrainTile");
    // From here on come the user interface components.
    types.Register<Button>("Button");
    types.Register<Canvas>("Canvas");
    types.Register<Dropdown>("Dropdown");
    types.Register<Image>("Image");
    types.Register<InputField>("InputField");
    types.Register<RectTransform>("RectTransform");
    types.Register<ScrollList>("ScrollList");
    types.Register<Mask>("Mask");
    types.Register<Slider>("Slider");
    types.Register<Text>("Text");
    types.Register<Toggle>("Toggle");
    types.Register<ToggleGroup>("ToggleGroup");
}

}  // namespace engine
