#pragma once

#include <string>

#include "engine/core/Ref.hpp"

namespace engine {
class Image;
}

namespace game {

// Shows the texture asset `address` in `image` once it has loaded (the whole texture, centred);
// a failed load leaves the image as it was and logs `failure` with the load's status name.
// Nothing happens when the image is gone by then.
void LoadSkinImage(const std::string& address, engine::Ref<engine::Image> image,
                   const std::string& failure);

}  // namespace game
