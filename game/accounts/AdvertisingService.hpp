#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/accounts/Advert.hpp"

namespace engine {
class World;
}

namespace game {

// The mobile advertising service, one per world: the program installs it; until then the null
// service stands in, which loads nothing.
class AdvertisingService {
public:
    // An advert, or none and the error's text.
    using Loaded = std::function<void(std::shared_ptr<Advert> advert, const std::string& error)>;

    virtual ~AdvertisingService() = default;
    // False for the null service: the phone has no advertising service at all.
    virtual bool Configured() const { return true; }
    // `done` gets whether the service has a status (it came up); on the main loop.
    virtual void Initialize(std::function<void(bool status)> done) = 0;
    // One advert for `unitId` with a plain request; `done` runs on the main loop.
    virtual void Load(const std::string& unitId, Advert::Kind kind, Loaded done) = 0;

    static void Use(engine::World& world, std::unique_ptr<AdvertisingService> service);
    static AdvertisingService& Of(engine::World& world);
};

}  // namespace game
