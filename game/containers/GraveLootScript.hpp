#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "game/core/SlotData.hpp"

namespace game {

// A grave: where a player died, one entry per inventory slot of that player (entry i holds
// slot i). On the server it checks itself every 2 s and goes once every entry is empty.
class GraveLootScript : public engine::Component {
public:
    static constexpr double CheckSeconds = 2;

    void Configure(const engine::FieldReader& fields) override;

    // No entry holds an item (an empty list included).
    bool IsEmpty() const;

    std::string assetReferenceName;  // the template clients build the grave from
    std::vector<SlotData> itemsList;

protected:
    void Start() override;

private:
    engine::Routine CheckForEmptiness();
};

}  // namespace game
