/*
 * Keeps the list of worn clothes on the copies of a character and carries changes between them.
 * The owner's copy changes itself first and sends a command; the server checks it against the
 * inventory, updates its own records, which carry no model, and calls the clients, where copies
 * that are not the owner's follow. A client that meets somebody else's character asks the server
 * for the current list, and repeated questions are spaced out. Late in the frame the server also
 * withdraws records whose slot no longer holds the recorded item.
 */
#include "game/items/inventory/ClothAdder.hpp"

#include <algorithm>

#include "engine/assets/Assets.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "game/core/ArmouredPart.hpp"
#include "game/items/Inventory_Script.hpp"
#include "game/items/inventory/InventoryManager.hpp"
#include "game/items/inventory/InventorySlot.hpp"
#include "game/items/inventory/ItemTables.hpp"
#include "game/items/inventory/WearPieces.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {
namespace {

// Searches depth first and returns the first match in child order, so a match deep inside an
// earlier branch wins over a direct child further on. The root's own name is not compared.
engine::GameObject* FindPart(engine::GameObject& root, const std::string& name) {
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        engine::GameObject* child = root.Child(i);
        if (child->Name() == name) return child;
        if (engine::GameObject* found = FindPart(*child, name)) return found;
    }
    return nullptr;
}

// The body has no shared skeleton: each piece of the model goes onto the body part it is named
// after, so that the animation moves it.
void PutOnBody(engine::GameObject& model, engine::GameObject& body) {
    // The children are collected first because SetParent takes a piece away from the model, which
    // would shift the child indices under a running loop.
    std::vector<engine::GameObject*> pieces;
    for (std::size_t i = 0; i < model.ChildCount(); ++i) pieces.push_back(model.Child(i));
    // Pieces that move are no longer below the model in the hierarchy, so this component holds the
    // references to them. A piece with no part of its name stays under the model.
    auto& moved = model.AddComponent<WearPieces>();
    for (engine::GameObject* piece : pieces)
        if (engine::GameObject* part = FindPart(body, piece->Name())) {
            piece->SetParent(part, false);
            moved.pieces.emplace_back(piece);
        }
}

}  // namespace

ClothAdder::ClothAdder() {
    // Equipping sends one addition per worn slot, a join's first push all of them at once.
    constexpr auto kWear = engine::CallBudget::Calls(4, 8);
    RegisterCommand("CmdAddClothes", &ClothAdder::CmdAddClothes, kWear);
    RegisterClientRpc("RpcAddClothes", &ClothAdder::RpcAddClothes);
    RegisterCommand("CmdRemoveClothes", &ClothAdder::CmdRemoveClothes, kWear);
    RegisterClientRpc("RpcRemoveClothes", &ClothAdder::RpcRemoveClothes);
    // One per character that comes into view; a join sees them all at once.
    RegisterCommand("CmdRequestCheckEnemyInfo", &ClothAdder::CmdRequestCheckEnemyInfo,
                    engine::CallBudget::Calls(20, 100));
    RegisterTargetRpc("TargetSendClothInfo", &ClothAdder::TargetSendClothInfo);
}

// The lookup is repeated while the reference is empty, and callers have to allow for null.
engine::GameObject* ClothAdder::Skin() {
    if (!playerSkin) playerSkin = GetGameObject().FindChild("Model");
    return playerSkin.Get();
}

InventoryManager* ClothAdder::Inventory() {
    return GetGameObject().GetComponent<InventoryManager>();
}

const ClothWithSlot* ClothAdder::GetClothWithSlot(int slotIndex) const {
    for (const ClothWithSlot& cloth : _equippedClothes)
        if (cloth.slotIndex == slotIndex) return &cloth;
    return nullptr;
}

BodyType ClothAdder::PartOf(ClothType clothType) {
    switch (clothType) {
        case ClothType::Head:
            return BodyType::Head;
        case ClothType::BodyArmor:
            return BodyType::Body;
        case ClothType::LegArmor:
            return BodyType::Leg;
        case ClothType::Feet:
            return BodyType::Feet;
        default:
            return BodyType::None;
    }
}

// RemoveClothes finds the part by the model's tag, while ShowWorn finds it by the item's cloth
// type. The two must agree, or the armour is not reset on the part where it was set.
BodyType ClothAdder::PartOfTag(const std::string& tag) {
    if (tag == "HeadArmor") return BodyType::Head;
    if (tag == "BodyArmor") return BodyType::Body;
    if (tag == "LegArmor") return BodyType::Leg;
    if (tag == "FeetArmor") return BodyType::Feet;
    return BodyType::None;
}

void ClothAdder::AddClothes(const std::string& modelTemplate, int slotIndex, int _id) {
    engine::World& world = GetWorld();
    engine::GameObject* model = nullptr;
    if (engine::GameObject* skin = Skin()) {
        // The model goes beside the skin, under the same parent, or under the character itself
        // when the skin has no parent.
        engine::GameObject* parent = skin->Parent() ? skin->Parent() : &GetGameObject();
        model = engine::Assets::Of(world).Instantiate(modelTemplate, parent);
        if (model) {
            model->GetTransform().SetSiblingIndex(0);
            PutOnBody(*model, *skin);
        }
    }
    // The record is kept even when no model could be made, so the slot still counts as worn and
    // can be removed later.
    _equippedClothes.push_back({model, _id, slotIndex, {}});
    // ShowWorn comes through here too on copies of other players' characters, and those must not
    // send the change back to the server.
    if (IsClient() && IsOwned()) SendCommand(&ClothAdder::CmdAddClothes, slotIndex, _id);
}

void ClothAdder::RemoveClothes(int targetSlot) {
    auto worn = std::find_if(_equippedClothes.begin(), _equippedClothes.end(),
                             [&](const ClothWithSlot& c) { return c.slotIndex == targetSlot; });
    if (worn != _equippedClothes.end()) {
        if (engine::GameObject* model = worn->clothObject.Get()) {
            // The tag is read from the model, so the armour is reset before the model is
            // destroyed. The coefficient 1 is what ShowWorn works out for an item with a
            // Projectile of 0.
            if (IsClient() && !IsOwned()) SetArmour(PartOfTag(model->Tag()), 1);
            GetWorld().Destroy(model);
        }
        _equippedClothes.erase(worn);
    }
    // Sent even if this copy had no record for the slot, since the server searches its own list.
    if (IsClient() && IsOwned()) SendCommand(&ClothAdder::CmdRemoveClothes, targetSlot);
}

// A body part may be made of several boxes, and each one with a matching part gets the
// coefficient.
void ClothAdder::SetArmour(BodyType part, float armorCoefficient) {
    if (part == BodyType::None) return;
    for (ArmouredPart* box : GetGameObject().GetComponentsInChildren<ArmouredPart>(true))
        if (box->Part() == part) box->SetArmour(armorCoefficient);
}

void ClothAdder::ShowWorn(int slotIndex, int itemId) {
    engine::World& world = GetWorld();
    const Inventory_Script* item = FindItemDefinition(world, itemId);
    // An unknown item, or one without a usage template, leaves no record and no armour.
    if (!item || item->itemTemplateForUsage.empty()) return;
    AddClothes(item->itemTemplateForUsage, slotIndex, itemId);
    const BodyType part = PartOf(item->clothType);
    switch (part) {
        case BodyType::Head:
            world.GetLog().Info("Head selected.");
            break;
        case BodyType::Body:
            world.GetLog().Info("Body selected.");
            break;
        case BodyType::Leg:
            world.GetLog().Info("Leg selected.");
            break;
        case BodyType::Feet:
            world.GetLog().Info("Feet selected.");
            break;
        case BodyType::None:
            world.GetLog().Warning("Unknown body part.");
            // The model and its record stay; only the armour step is skipped.
            return;
    }
    // A Projectile of 30 gives 0.7 and one of 100 gives 0.
    SetArmour(part, 1 - static_cast<float>(item->Projectile) / 100);
}

void ClothAdder::Start() {
    if (IsClient() && !IsOwned()) StartRoutine(AskWhenOwnCharacterExists());
}

// The command has to go out through the local player's own ClothAdder, with this copy's network id
// as the subject. That character may not exist yet when this one appears, so the routine looks
// again each frame until it does.
engine::Routine ClothAdder::AskWhenOwnCharacterExists() {
    while (true) {
        const FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
        engine::GameObject* own = chunks ? chunks->character.Get() : nullptr;
        if (ClothAdder* asker = own ? own->GetComponent<ClothAdder>() : nullptr) {
            asker->SendCommand(&ClothAdder::CmdRequestCheckEnemyInfo, NetId());
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Server ----------------------------------------------------------------------------------------

void ClothAdder::CmdAddClothes(std::int32_t slotIndex, std::int32_t _id) {
    InventoryManager* inventory = Inventory();
    const InventorySlot* slot = inventory ? inventory->SlotAt(slotIndex) : nullptr;
    // The claim counts only if the server's own inventory has that very item in an equipment slot;
    // otherwise it is dropped without a reply.
    if (!slot || !slot->IsEquipment() || !slot->Item() || slot->Item()->id != _id) return;
    const auto records = std::ranges::count_if(
        _equippedClothes, [&](const ClothWithSlot& c) { return c.slotIndex == slotIndex; });
    // Nothing else here stops a repeated command for the same item from growing the list.
    if (records >= MostRecordsPerSlot) return;
    ClothWithSlot record{nullptr, _id, slotIndex, {}};
    const double now = GetWorld().GetClock().Time();
    // The call below announces the piece to the clients, so the present connections are stamped
    // with this moment. AnswerCheck adds the connections that ask later.
    for (const engine::ConnectionId connection :
         engine::NetworkServer::Of(GetWorld()).Connections())
        record.toldTo.emplace_back(connection, now);
    _equippedClothes.push_back(std::move(record));
    SendRpc(&ClothAdder::RpcAddClothes, slotIndex, _id);
}

void ClothAdder::CmdRemoveClothes(std::int32_t slotIndex) {
    InventoryManager* inventory = Inventory();
    const InventorySlot* slot = inventory ? inventory->SlotAt(slotIndex) : nullptr;
    if (!slot || !slot->IsEquipment()) return;
    auto worn = std::find_if(_equippedClothes.begin(), _equippedClothes.end(),
                             [&](const ClothWithSlot& c) { return c.slotIndex == slotIndex; });
    // Additions go to the end of the list, so with two records for a slot the older one goes
    // first.
    if (worn != _equippedClothes.end()) _equippedClothes.erase(worn);
    SendRpc(&ClothAdder::RpcRemoveClothes, slotIndex);
}

void ClothAdder::LateUpdate() {
    // With nothing worn there is nothing to drop, and the identity need not be asked.
    if (!_equippedClothes.empty() && IsServer()) DropStaleRecords();
}

void ClothAdder::DropStaleRecords() {
    InventoryManager* inventory = Inventory();
    if (!inventory) return;
    // Whatever emptied or changed the slot, no protection outlives its item.
    for (std::size_t i = 0; i < _equippedClothes.size();) {
        const ClothWithSlot& record = _equippedClothes[i];
        const InventorySlot* slot = inventory->SlotAt(record.slotIndex);
        if (slot && slot->Item() && slot->Item()->id == record.itemId) {
            ++i;
            continue;
        }
        // Copied out because the reference into the vector is no longer valid after the erase.
        const std::int32_t slotIndex = record.slotIndex;
        _equippedClothes.erase(_equippedClothes.begin() + static_cast<std::ptrdiff_t>(i));
        SendRpc(&ClothAdder::RpcRemoveClothes, slotIndex);
    }
}

void ClothAdder::CmdRequestCheckEnemyInfo(std::uint32_t targetNetId) {
    engine::World& world = GetWorld();
    engine::NetworkIdentity* identity = engine::NetworkServer::Of(world).Find(targetNetId);
    ClothAdder* target = identity ? identity->GetGameObject().GetComponent<ClothAdder>() : nullptr;
    if (!target || target == this) return;
    const double now = world.GetClock().Time();
    // Old entries are cleared on each request so that the map does not grow with characters met
    // long ago. An entry with a waiting answer stays, since AnswerLater works out its delay from
    // it.
    std::erase_if(answeredAt, [&](const auto& entry) {
        return now - entry.second >= AnswerInterval && !pendingAnswers.contains(entry.first);
    });
    if (answeredAt.contains(targetNetId)) {
        // A quicker repeat is answered once its second is over, not dropped.
        if (pendingAnswers.insert(targetNetId).second)
            StartRoutine(AnswerLater(target, targetNetId));
        return;
    }
    answeredAt[targetNetId] = now;
    target->AnswerCheck(OwnerConnection());
}

engine::Routine ClothAdder::AnswerLater(engine::Ref<ClothAdder> target, std::uint32_t targetNetId) {
    // With an answer at 10.0 and a repeat at 10.4, the wait is 0.6 seconds. The time is stamped
    // again afterwards, so the next interval runs from the late answer.
    const double wait = answeredAt[targetNetId] + AnswerInterval - GetWorld().GetClock().Time();
    if (wait > 0) co_await engine::WaitSeconds{wait};
    pendingAnswers.erase(targetNetId);
    answeredAt[targetNetId] = GetWorld().GetClock().Time();
    // The target can be destroyed during the wait, so the reference is resolved again before use.
    if (ClothAdder* still = target.Get()) still->AnswerCheck(OwnerConnection());
}

void ClothAdder::AnswerCheck(engine::ConnectionId connection) {
    if (_equippedClothes.empty() || connection == engine::kNoConnection) return;
    const double now = GetWorld().GetClock().Time();
    std::vector<std::shared_ptr<ClothWithSlotForSync>> list;
    for (ClothWithSlot& record : _equippedClothes) {
        list.push_back(std::make_shared<ClothWithSlotForSync>(
            ClothWithSlotForSync{record.itemId, record.slotIndex}));
        // A second answer adds a second entry for the same connection. ToldBy accepts any entry
        // early enough, so the first time of telling keeps its effect.
        record.toldTo.emplace_back(connection, now);
    }
    SendTarget(connection, &ClothAdder::TargetSendClothInfo, ClothList(std::move(list)));
}

// Phones ----------------------------------------------------------------------------------------

void ClothAdder::RpcAddClothes(std::int32_t slotIndex, std::int32_t _id) {
    // The owner already dressed itself in AddClothes before the server heard of it, and would
    // otherwise wear the piece twice.
    if (!IsOwned()) ShowWorn(slotIndex, _id);
}

void ClothAdder::RpcRemoveClothes(std::int32_t slotIndex) {
    if (!IsOwned()) RemoveClothes(slotIndex);
}

void ClothAdder::TargetSendClothInfo(const ClothList& intermediary) {
    if (!intermediary || IsOwned()) return;
    for (const auto& entry : *intermediary)
        if (entry) ShowWorn(entry->slotIndex, entry->itemId);
}

}  // namespace game
