#pragma once

#include "game/accounts/AdvertisingService.hpp"

namespace game {

// No advertising service: it never comes up and loads nothing.
class NullAdvertisingService : public AdvertisingService {
public:
    bool Configured() const override { return false; }
    void Initialize(std::function<void(bool)> done) override { done(false); }
    void Load(const std::string&, Advert::Kind, Loaded done) override {
        done(nullptr, "no advertising service");
    }
};

}  // namespace game
