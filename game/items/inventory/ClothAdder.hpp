#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "game/core/BodyType.hpp"
#include "game/core/ClothWithSlotForSync.hpp"
#include "game/core/GeneratedNetworkCode.hpp"
#include "game/items/ClothType.hpp"
#include "game/items/inventory/ClothWithSlot.hpp"

namespace engine {
class GameObject;
}

namespace game {

class InventoryManager;

// What a character wears. Every copy dresses its body with the worn items' models; the server
// keeps the list of worn items, relays each change to every phone and answers a phone that
// sees the character for the first time. Other players' phones set the protection of the
// character's body parts from it.
class ClothAdder : public engine::NetworkBehaviour {
public:
    // Two additions without a removal leave two records; more are refused.
    static constexpr int MostRecordsPerSlot = 2;
    // A phone's request for one character is answered at most once in this time.
    static constexpr double AnswerInterval = 1;

    ClothAdder();

    engine::Ref<engine::GameObject> playerSkin;  // the body model; "Model" when not set
    std::vector<ClothWithSlot> _equippedClothes;

    // Dresses this copy with `modelTemplate`; the owner's copy tells the server.
    void AddClothes(const std::string& modelTemplate, int slotIndex, int _id);
    // Undresses the first record of the slot; the owner's copy tells the server.
    void RemoveClothes(int targetSlot);
    bool CheckIfSlotExists(int slotIndex) const { return GetClothWithSlot(slotIndex) != nullptr; }
    // The first record for that slot, or null.
    const ClothWithSlot* GetClothWithSlot(int slotIndex) const;

    // The body part a cloth kind protects, with its log line; None for kinds that protect none.
    static BodyType PartOf(ClothType clothType);
    // The body part a worn model's tag names.
    static BodyType PartOfTag(const std::string& tag);

    // Remote calls.
    void CmdAddClothes(std::int32_t slotIndex, std::int32_t _id);
    void RpcAddClothes(std::int32_t slotIndex, std::int32_t _id);
    void CmdRemoveClothes(std::int32_t slotIndex);
    void RpcRemoveClothes(std::int32_t slotIndex);
    void CmdRequestCheckEnemyInfo(std::uint32_t targetNetId);
    void TargetSendClothInfo(const ClothList& intermediary);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // A phone's copy of someone else's character: the item's model and the protection.
    void ShowWorn(int slotIndex, int itemId);
    void SetArmour(BodyType part, float armorCoefficient);
    // Server: sends this character's list to `connection` (nothing for an empty list).
    void AnswerCheck(engine::ConnectionId connection);
    // Server: drops the records of slots that no longer hold their item.
    void DropStaleRecords();
    engine::Routine AskWhenOwnCharacterExists();
    engine::Routine AnswerLater(engine::Ref<ClothAdder> target, std::uint32_t targetNetId);
    engine::GameObject* Skin();
    InventoryManager* Inventory();

    // Server, on the requester's character: when each target was last answered, and the
    // targets whose repeat waits for its second to end.
    std::map<std::uint32_t, double> answeredAt;
    std::set<std::uint32_t> pendingAnswers;
};

}  // namespace game
