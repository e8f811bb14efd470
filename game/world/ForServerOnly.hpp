#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

// Removes client-only objects from the server's copy of the world scene when it starts.
class ForServerOnly : public engine::Component {
public:
    std::vector<std::string> newl;  // names of the scene objects to remove

    void Configure(const engine::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    bool authored = false;
};

}  // namespace game
