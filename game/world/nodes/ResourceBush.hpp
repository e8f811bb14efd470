#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

// A bush that can be gathered. Once gathered it is hidden on every client that streams it for
// CoolDownSeconds, then shown again.
class ResourceBush : public engine::Component {
public:
    static constexpr double CoolDownSeconds = 1800;

    // Authored fields: "assetReferenceName", "resourceName", "gethered", "resource" (item id),
    // "amount".
    void Configure(const engine::FieldReader& fields) override;

    // Server: starts the cool-down and hides the bush on every client that streams it.
    void ResCD();

    std::string assetReferenceName;  // the template clients build the bush from
    std::string resourceName;        // what the gather panel names
    bool gethered = false;           // gathered and cooling down: hidden on clients
    int resource = -1;               // the item id a gathering gives
    std::int32_t amount = 0;         // how many

private:
    engine::Routine CoolDown();
};

}  // namespace game
