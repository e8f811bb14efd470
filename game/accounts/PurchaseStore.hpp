#pragma once

#include <functional>
#include <string>

namespace engine {
class Lifetime;
class World;
}  // namespace engine

namespace game {

// The store a client world buys donation products from: the local store stand-in at an address
// the program hands over ("http://HOST:PORT"). A completed purchase reports its product and the
// store's receipt; a failed one is logged and reports nothing.
class PurchaseStore {
public:
    using Completed = std::function<void(const std::string& product, const std::string& receipt)>;

    static void Use(engine::World& world, const std::string& address);
    // Runs `done` on the main loop while `owner` lives.
    static void Purchase(engine::World& world, const std::string& product,
                         const engine::Lifetime& owner, Completed done);

private:
    std::string address;
};

}  // namespace game
