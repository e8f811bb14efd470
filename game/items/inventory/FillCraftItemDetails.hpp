#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class CraftManager;
class CraftQueueManager;
struct CraftInventory_Script;

// One recipe button of the craft menu: a press shows the recipe's details, the resources it
// needs beside those held, and lets the craft button react only when the craft can be asked.
class FillCraftItemDetails : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    const CraftInventory_Script* currentCraftItem = nullptr;
    engine::Ref<CraftManager> craftManager;
    engine::Ref<CraftQueueManager> craftQueueManager;
    std::string craftResourceTemplate = "CraftResourceRow";

    void FillItemDetails();

protected:
    void Awake() override;
};

}  // namespace game
