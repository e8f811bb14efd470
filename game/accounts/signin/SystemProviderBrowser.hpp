#pragma once

#include "game/accounts/signin/ProviderBrowser.hpp"

namespace engine {
class World;
}

namespace game {

// The phone's system browser, through the world's link opener.
class SystemProviderBrowser : public ProviderBrowser {
public:
    explicit SystemProviderBrowser(engine::World& world) : world(world) {}
    bool Open(const std::string& url) override;

private:
    engine::World& world;
};

}  // namespace game
