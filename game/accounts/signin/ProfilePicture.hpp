#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {
class Component;
}

namespace game {

// The provider's picture of a user for the profile card. The address comes from the ID token,
// so it is fetched only over https or from this phone's loopback, following no redirect, at
// most kMaxBytes within kTimeout, and decoded only as a PNG or JPEG of at most kMaxSide pixels
// a side; the picture becomes the texture kTextureKey.
class ProfilePicture {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::chrono::seconds kTimeout{10};
    static constexpr int kMaxSide = 1024;
    static constexpr const char* kTextureKey = "ProviderProfilePicture";

    // `done` runs on the main loop while `owner` lives: true once the texture holds the
    // picture; false after a refused or failed download, which logs one line.
    static void Download(engine::Component& owner, const std::string& url,
                         std::function<void(bool shown)> done);
};

}  // namespace game
