#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/accounts/Advert.hpp"
#include "game/accounts/AdvertLogTexts.hpp"

namespace engine {
class Component;
}

namespace game {

// One component's loads of one kind of advert: a load destroys the advert held so far, only the
// answer to the latest load is kept (a stale advert is destroyed), and a kept one logs its
// events. Without a configured advertising service nothing is asked and nothing logged.
class AdvertLoader {
public:
    AdvertLoader(Advert::Kind kind, AdvertLogTexts texts) : kind(kind), texts(std::move(texts)) {}

    // `held` is the owner's field for its advert; it is written only while the owner lives.
    void Load(engine::Component& owner, const std::string& unitId, std::shared_ptr<Advert>& held);
    void LogEvents(engine::Component& owner, Advert& ad) const;

private:
    Advert::Kind kind;
    AdvertLogTexts texts;
    std::uint64_t loads = 0;
};

}  // namespace game
