#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Lifetime.hpp"

namespace engine {
class World;
}  // namespace engine

namespace game {

// The store a client world buys donation products from: the local store stand-in at an address
// the program hands over ("http://HOST:PORT"). A purchase first draws the purchase sheet; once
// the player confirms there, the store is asked. A completed purchase reports its product and
// the store's receipt; a cancelled or failed one reports nothing (a failure is logged).
class PurchaseStore {
public:
    using Completed = std::function<void(const std::string& product, const std::string& receipt)>;

    static void Use(engine::World& world, const std::string& address);
    // Runs `done` on the main loop while `owner` lives; `coins` is what the sheet shows.
    static void Purchase(engine::World& world, const std::string& product, int coins,
                         const engine::Lifetime& owner, Completed done);

private:
    static void Request(engine::World& world, const std::string& product,
                        std::weak_ptr<const void> owner, Completed done);

    std::string address;
    // Owns the requests, whose completions then check the buyer.
    engine::Lifetime requests;
};

}  // namespace game
