#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace game {

// Part of a node object's template: its full health and name, and on a client the node's health
// as last sent (the gathering hit and the target panel read it).
class ResourceHealth : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    float startHealth = 500;
    float health = 500;
    std::string name;
};

}  // namespace game
