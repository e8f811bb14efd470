#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at: the token expires when the thing is really gone.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<const void> LifeToken() const { return life; }

protected:
    void EndLife() { life.reset(); }

private:
    std::shared_ptr<const void> life = std::make_shared<char>(0);
};

}  // namespace engine
