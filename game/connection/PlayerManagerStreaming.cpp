// World streaming of PlayerManager: the server's streamed set with its spawn, despawn and relay
// calls, and the client's handlers of those calls.
#include "engine/core/GameObject.hpp"
#include "engine/core/RoleGuard.hpp"
#include "engine/core/World.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/net/NetworkServer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/present/Presentation.hpp"
#include "game/building/BlockInfo.hpp"
#include "game/building/CodeLockModel.hpp"
#include "game/building/DoorInfo.hpp"
#include "game/connection/NetIdOf.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/connection/StreamedCopies.hpp"
#include "game/connection/StreamedKinds.hpp"
#include "game/connection/Yaw.hpp"
#include "game/containers/BoxBreaker.hpp"
#include "game/containers/FurnaceFire.hpp"
#include "game/items/inventory/Item.hpp"

namespace game {

namespace {

// Reduces a rotation to its angle about the vertical axis. Any tilt is lost, so a kind that can
// lean has to go through SpawnNewObjectFullRot instead.
float YawOf(const engine::GameObject& object) {
    return YawDegrees(object.GetTransform().Rotation());
}

}  // namespace

// Called from the constructor. A new streaming call needs a line here besides its Target method,
// and the parameter order of that method is the order in which SendTarget must be given the
// values.
void PlayerManager::RegisterStreamingCalls() {
    RegisterTargetRpc("TargetSpawnNewBlock", &PlayerManager::TargetSpawnNewBlock);
    RegisterTargetRpc("TargetSpawnNewGrave", &PlayerManager::TargetSpawnNewGrave);
    RegisterTargetRpc("TargetSpawnNewFurnace", &PlayerManager::TargetSpawnNewFurnace);
    RegisterTargetRpc("TargetSpawnNewObject", &PlayerManager::TargetSpawnNewObject);
    RegisterTargetRpc("TargetSpawnNewObjectFullRot", &PlayerManager::TargetSpawnNewObjectFullRot);
    RegisterTargetRpc("TargetSpawnNewDoor", &PlayerManager::TargetSpawnNewDoor);
    RegisterTargetRpc("TargetSpawnNewItem", &PlayerManager::TargetSpawnNewItem);
    RegisterTargetRpc("TargetSpawnNewBush", &PlayerManager::TargetSpawnNewBush);
    RegisterTargetRpc("TargetSpawnNewLootBox", &PlayerManager::TargetSpawnNewLootBox);
    RegisterTargetRpc("TargetDespawnSomething", &PlayerManager::TargetDespawnSomething);
    RegisterTargetRpc("TargetSyncDoorState", &PlayerManager::TargetSyncDoorState);
    RegisterTargetRpc("TargetChangeItemAmount", &PlayerManager::TargetChangeItemAmount);
    RegisterTargetRpc("TargetOffResource", &PlayerManager::TargetOffResource);
    RegisterTargetRpc("TargetOnResource", &PlayerManager::TargetOnResource);
    RegisterTargetRpc("TargetStartBreakingLootBox", &PlayerManager::TargetStartBreakingLootBox);
    RegisterTargetRpc("TargetStartDestroyingBlock", &PlayerManager::TargetStartDestroyingBlock);
    RegisterTargetRpc("TargetReLoadBlock", &PlayerManager::TargetReLoadBlock);
    RegisterTargetRpc("TargetUpdateFurnaceState", &PlayerManager::TargetUpdateFurnaceState);
    RegisterTargetRpc("TargetOnOffCodeLock", &PlayerManager::TargetOnOffCodeLock);
}

// The streamed set (server) -------------------------------------------------------------------

// Only a running server streams; a stopping one takes its volumes down without telling anyone.
void PlayerManager::OnTriggerEnter(engine::Collider& other) {
    if (GetWorld().ServerActive()) StreamEnter(other.GetGameObject());
}

void PlayerManager::OnTriggerExit(engine::Collider& other) {
    if (GetWorld().ServerActive()) StreamExit(other.GetGameObject());
}

// Membership goes by the object itself, not by its network id. This one test decides who gets the
// relays and what PlayerItemStreaming::IsStreamedBy answers.
bool PlayerManager::Streams(const engine::GameObject& object) const {
    return triggeredObjects.Contains(object);
}

// The object joins the set only after every check has passed. One that is turned away leaves no
// trace: its exit sends no despawn, and a later enter tries it again from the start.
void PlayerManager::StreamEnter(engine::GameObject& other) {
    if (!engine::RoleGuard::Server(GetWorld(), "void PlayerManager::StreamEnter(Collider& other)"))
        return;
    // An object can enter more than once, for instance with a second collider of its own; the
    // client must still get a single spawn call.
    if (Streams(other)) return;
    // Tag and layer together pick the kind, and BuildCopy picks it the same way on the client.
    // Objects of no known kind, such as plain scenery, end here without a log line.
    const StreamedKind* kind = StreamedKindOf(other.Tag(), other.Layer());
    if (!kind) return;
    const std::uint32_t id = NetIdOf(other);
    if (id == 0) return;  // not spawned on the network (yet)

    // A kind without a spawn call is shown by the networking layer: it only joins the set.
    const std::string* key = kind->spawn ? kind->assetKey(other) : nullptr;
    // A null key is normal for a kind without a spawn call, so only a kind that needs the key is
    // refused. This check is also what makes the dereference of the key further down valid.
    if (kind->spawn && !key) {
        GetWorld().GetLog().Warning("object '" + other.Name() +
                                    "' is not streamed: its record component is missing");
        return;
    }
    // From here Streams is true, which opens the relays to this player.
    triggeredObjects.Add(other);
    // The kind reads the object's present state and calls back into one of the SpawnNew methods
    // below. A door, for example, goes from SpawnNewDoor through TargetSpawnNewDoor on the client
    // to BuildCopy there.
    if (kind->spawn) kind->spawn(*this, other, *key, id);
}

// The copy gets the pose the object has at this moment. None of the relays below sends a new pose,
// so this suits objects that stay where they are.
void PlayerManager::SpawnNewBlock(const engine::GameObject& object, const std::string& key,
                                  std::uint32_t netId) {
    const engine::Vec3 p = object.GetTransform().Position();
    SendTarget(&PlayerManager::TargetSpawnNewBlock, key, p.x, p.y, p.z, YawOf(object), netId);
}

void PlayerManager::SpawnNewGrave(const engine::GameObject& object, const std::string& key,
                                  std::uint32_t netId) {
    const engine::Vec3 p = object.GetTransform().Position();
    SendTarget(&PlayerManager::TargetSpawnNewGrave, key, p.x, p.y, p.z, YawOf(object), netId);
}

// The fire's state is sent as it is now; later changes follow through CustomUpdateFurnaceState,
// which reaches the player because the furnace is already in its set.
void PlayerManager::SpawnNewFurnace(const engine::GameObject& object, const std::string& key,
                                    bool isOn, std::uint32_t netId) {
    const engine::Vec3 p = object.GetTransform().Position();
    SendTarget(&PlayerManager::TargetSpawnNewFurnace, key, p.x, p.y, p.z, YawOf(object), isOn,
               netId);
}

void PlayerManager::SpawnNewObject(const engine::GameObject& object, const std::string& key,
                                   std::uint32_t netId) {
    const engine::Vec3 p = object.GetTransform().Position();
    SendTarget(&PlayerManager::TargetSpawnNewObject, key, p.x, p.y, p.z, YawOf(object), netId);
}

// Sends the whole rotation rather than the yaw, so an object that leans on a slope does not stand
// upright on the client.
void PlayerManager::SpawnNewObjectFullRot(const engine::GameObject& object, const std::string& key,
                                          std::uint32_t netId) {
    const engine::Transform& pose = object.GetTransform();
    SendTarget(&PlayerManager::TargetSpawnNewObjectFullRot, key, pose.Position(), pose.Rotation(),
               netId);
}

// The id comes before the flags here, while the furnace call has its flag before the id. The two
// flags are both bool, so swapping them would still compile and would show a locked door as an
// open one.
void PlayerManager::SpawnNewDoor(const engine::GameObject& object, const std::string& key,
                                 std::uint32_t netId, bool haveCodeLock, bool open) {
    const engine::Vec3 p = object.GetTransform().Position();
    SendTarget(&PlayerManager::TargetSpawnNewDoor, key, p.x, p.y, p.z, YawOf(object), netId,
               haveCodeLock, open);
}

// No angle is sent: TargetSpawnNewItem builds each item unrotated. The amount is the one at this
// moment, and CustomSyncTargetItemAmount brings later ones.
void PlayerManager::SpawnNewItem(const engine::GameObject& object, const std::string& key,
                                 std::int32_t amount, const std::string& activeSkinName,
                                 std::uint32_t netId) {
    const engine::Vec3 p = object.GetTransform().Position();
    SendTarget(&PlayerManager::TargetSpawnNewItem, key, p.x, p.y, p.z, amount, activeSkinName,
               netId);
}

// A player who arrives during the cooldown missed the ResourceOnCD relay, so the spawn call itself
// has to carry that state. As with items, no angle is sent.
void PlayerManager::SpawnNewBush(const engine::GameObject& object, const std::string& key,
                                 bool onCoolDown, std::uint32_t netId) {
    const engine::Vec3 p = object.GetTransform().Position();
    SendTarget(&PlayerManager::TargetSpawnNewBush, key, p.x, p.y, p.z, onCoolDown, netId);
}

void PlayerManager::SpawnNewLootBox(const engine::GameObject& object, const std::string& key,
                                    std::uint32_t netId) {
    SendTarget(&PlayerManager::TargetSpawnNewLootBox, key, object.GetTransform().Position(),
               YawOf(object), netId);
}

void PlayerManager::StreamExit(engine::GameObject& other) {
    if (!engine::RoleGuard::Server(GetWorld(), "void PlayerManager::StreamExit(Collider& other)"))
        return;
    // The removal doubles as the test. A second exit, or an exit after CallStartDestroyingBlock
    // took the block out, finds nothing and sends nothing. It also comes before the connection
    // check, so the set stays right even when no client is left to tell.
    if (!triggeredObjects.Remove(other)) return;
    // A leaving player's volume goes after its connection: there is no client to tell.
    if (!engine::NetworkServer::Of(GetWorld()).IsConnected(OwnerConnection())) return;
    // This goes out for kinds without a spawn call as well, so the client can be told to despawn
    // an id for which it built no copy.
    SendTarget(&PlayerManager::TargetDespawnSomething, NetIdOf(other));
}

// Relays (server) --------------------------------------------------------------------------------

template <class Send>
void PlayerManager::RelayIfStreamed(const engine::GameObject& object, Send&& send) {
    // A change skipped here is not lost where the spawn call carries the same state: a furnace lit
    // while the player is away arrives with isOn true once it enters the volume. The id is looked
    // up only for a streamed object.
    if (Streams(object)) send(NetIdOf(object));
}

// PlayerItemStreaming calls this on every player, so the filter has to sit here. With three
// players on the server and one of them near the door, three calls are made and one message is
// sent.
void PlayerManager::CustomSyncDoorState(engine::GameObject& targetDoor, bool doorState) {
    if (!engine::RoleGuard::Server(
            GetWorld(), "void PlayerManager::CustomSyncDoorState(GameObject& targetDoor, bool)"))
        return;
    RelayIfStreamed(targetDoor, [&](std::uint32_t id) {
        SendTarget(&PlayerManager::TargetSyncDoorState, id, doorState);
    });
}

void PlayerManager::CustomSyncTargetItemAmount(engine::GameObject& targetItem,
                                               std::int32_t newAmount) {
    if (!engine::RoleGuard::Server(
            GetWorld(),
            "void PlayerManager::CustomSyncTargetItemAmount(GameObject& targetItem, int32_t)"))
        return;
    RelayIfStreamed(targetItem, [&](std::uint32_t id) {
        SendTarget(&PlayerManager::TargetChangeItemAmount, id, newAmount);
    });
}

// The words turn round on the way: a resource that goes on cooldown is switched off on the client,
// and ResourceOffCD switches it on again.
void PlayerManager::ResourceOnCD(engine::GameObject& target) {
    RelayIfStreamed(target,
                    [&](std::uint32_t id) { SendTarget(&PlayerManager::TargetOffResource, id); });
}

void PlayerManager::ResourceOffCD(engine::GameObject& target) {
    RelayIfStreamed(target,
                    [&](std::uint32_t id) { SendTarget(&PlayerManager::TargetOnResource, id); });
}

// The box stays in the set, unlike a destroyed block, so its later exit still sends the despawn
// that removes the client's copy.
void PlayerManager::CallStartBreakingLootBox(engine::GameObject& other, std::uint32_t targetNetId) {
    if (Streams(other)) SendTarget(&PlayerManager::TargetStartBreakingLootBox, targetNetId);
}

void PlayerManager::CallStartDestroyingBlock(engine::GameObject& other, std::uint32_t targetNetId) {
    // Testing and removing in one step means that a player without the block gets no effect, and
    // that a second call for the same block does nothing. With the block gone from the set,
    // StreamExit cannot send a despawn on top of the effect.
    if (!triggeredObjects.Remove(other)) return;
    SendTarget(&PlayerManager::TargetStartDestroyingBlock, targetNetId);
}

// The block stays in the set under the same id, so later relays and the final despawn still refer
// to the rebuilt copy.
void PlayerManager::ReLoadBlock(engine::GameObject& other, const std::string& newAssetName) {
    RelayIfStreamed(other, [&](std::uint32_t id) {
        SendTarget(&PlayerManager::TargetReLoadBlock, id, newAssetName);
    });
}

void PlayerManager::CustomUpdateFurnaceState(engine::GameObject& targetItem,
                                             std::uint32_t targetNetId, bool isOn) {
    if (!engine::RoleGuard::Server(
            GetWorld(),
            "void PlayerManager::CustomUpdateFurnaceState(GameObject& targetItem, uint32_t, bool)"))
        return;
    if (Streams(targetItem))
        SendTarget(&PlayerManager::TargetUpdateFurnaceState, targetNetId, isOn);
}

void PlayerManager::SendOnOffCodeLock(engine::GameObject& target, bool isOn) {
    RelayIfStreamed(target, [&](std::uint32_t id) {
        SendTarget(&PlayerManager::TargetOnOffCodeLock, id, isOn);
    });
}

// The owning client ------------------------------------------------------------------------------

void PlayerManager::BuildCopy(std::uint32_t netId, const std::string& assetKey,
                              const engine::Vec3& position, const engine::Quat& rotation,
                              StreamedSpawnFlags flags) {
    // A yaw that is not a number makes a rotation that is not finite either.
    if (netId < 2 || !engine::IsFinite(position) || !engine::IsFinite(rotation)) {
        // Ids 0 and 1 fail the test and 2 is the first that passes; 0 is what NetIdOf gives for an
        // object that is not networked. The call is dropped whole, not repaired, so no part of a
        // bad pose reaches a transform.
        GetWorld().GetLog().Warning("streamed object with a bad id or pose dropped");
        return;
    }
    // The copy's kind shows the flags: the copy is built from the server object's own template.
    auto show = [flags = std::move(flags)](engine::GameObject& copy) {
        // The kind comes from the finished copy's own tag and layer, not from the call that asked
        // for it. Flags are ignored for a copy of unknown kind or of a kind that shows none.
        const StreamedKind* kind = StreamedKindOf(copy.Tag(), copy.Layer());
        if (kind && kind->showFlags) kind->showFlags(copy, flags);
    };
    // The show function owns its flags, so it stays valid if it is run after this method has
    // returned.
    StreamedCopies::Of(GetWorld())
        .Build(netId, assetKey, position, rotation, std::move(show), *this);
}

// The yaw becomes a full rotation again: a block turned by 90 degrees arrives as yRotation 90 and
// is built with that turn about the vertical axis. The empty braces leave all flags at their
// defaults.
void PlayerManager::TargetSpawnNewBlock(const std::string& blockAssetName, float Ox, float Oy,
                                        float Oz, float yRotation, std::uint32_t curNetId) {
    BuildCopy(curNetId, blockAssetName, {Ox, Oy, Oz}, YawRotation(yRotation), {});
}

void PlayerManager::TargetSpawnNewGrave(const std::string& graveAssetName, float Ox, float Oy,
                                        float Oz, float yRotation, std::uint32_t curNetId) {
    BuildCopy(curNetId, graveAssetName, {Ox, Oy, Oz}, YawRotation(yRotation), {});
}

void PlayerManager::TargetSpawnNewFurnace(const std::string& objectAssetName, float Ox, float Oy,
                                          float Oz, float yRotation, bool isOn,
                                          std::uint32_t curNetId) {
    BuildCopy(curNetId, objectAssetName, {Ox, Oy, Oz}, YawRotation(yRotation), {.isOn = isOn});
}

void PlayerManager::TargetSpawnNewObject(const std::string& objectAssetName, float Ox, float Oy,
                                         float Oz, float yRotation, std::uint32_t curNetId) {
    BuildCopy(curNetId, objectAssetName, {Ox, Oy, Oz}, YawRotation(yRotation), {});
}

void PlayerManager::TargetSpawnNewObjectFullRot(const std::string& objectAssetName,
                                                const engine::Vec3& objPos,
                                                const engine::Quat& newRotation,
                                                std::uint32_t curNetId) {
    BuildCopy(curNetId, objectAssetName, objPos, newRotation, {});
}

// Naming the flags keeps the two bools apart. C++ requires the names in the order in which
// StreamedSpawnFlags declares them, so reordering that struct can break this line.
void PlayerManager::TargetSpawnNewDoor(const std::string& objectAssetName, float Ox, float Oy,
                                       float Oz, float yRotation, std::uint32_t curNetId,
                                       bool haveCodeLock, bool open) {
    BuildCopy(curNetId, objectAssetName, {Ox, Oy, Oz}, YawRotation(yRotation),
              {.haveCodeLock = haveCodeLock, .open = open});
}

void PlayerManager::TargetSpawnNewItem(const std::string& itemAssetName, float Ox, float Oy,
                                       float Oz, std::int32_t _amount,
                                       const std::string& activeSkinName, std::uint32_t curNetId) {
    BuildCopy(curNetId, itemAssetName, {Ox, Oy, Oz}, engine::Identity(),
              {.amount = _amount, .activeSkinName = activeSkinName});
}

// The cooldown is only passed on as a flag; the copy's kind decides how to show it. Later changes
// come through TargetOffResource and TargetOnResource.
void PlayerManager::TargetSpawnNewBush(const std::string& itemAssetName, float Ox, float Oy,
                                       float Oz, bool onCoolDown, std::uint32_t curNetId) {
    BuildCopy(curNetId, itemAssetName, {Ox, Oy, Oz}, engine::Identity(),
              {.onCoolDown = onCoolDown});
}

void PlayerManager::TargetSpawnNewLootBox(const std::string& itemAssetName, const engine::Vec3& pos,
                                          float rotationY, std::uint32_t curNetId) {
    BuildCopy(curNetId, itemAssetName, pos, YawRotation(rotationY), {});
}

void PlayerManager::TargetDespawnSomething(std::uint32_t targetNetId) {
    StreamedCopies::Of(GetWorld()).Despawn(targetNetId);
}

void PlayerManager::TargetSyncDoorState(std::uint32_t targetDoorId, bool doorState) {
    StreamedCopies::Of(GetWorld()).Apply(targetDoorId, [doorState](engine::GameObject& copy) {
        auto* door = copy.GetComponent<DoorInfo>();
        // The component alone is not enough: a copy with DoorInfo but another tag keeps its state.
        if (door && copy.CompareTag("Door")) door->open = doorState;
    });
}

void PlayerManager::TargetChangeItemAmount(std::uint32_t targetItemObjectId,
                                           std::int32_t newAmount) {
    StreamedCopies::Of(GetWorld()).Apply(targetItemObjectId, [newAmount](engine::GameObject& copy) {
        // The amount replaces the old one and is not added to it: a stack of 10 that receives 7
        // shows 7. Receiving the same message twice therefore does no harm.
        if (auto* item = copy.GetComponent<Item>()) item->amount = newAmount;
    });
}

void PlayerManager::TargetOffResource(std::uint32_t targetResId) {
    StreamedCopies::Of(GetWorld()).Apply(targetResId, [](engine::GameObject& copy) {
        // The copy is hidden, not despawned, so it keeps its id and TargetOnResource can bring the
        // same object back without building it anew.
        copy.SetActive(false);
    });
}

void PlayerManager::TargetOnResource(std::uint32_t targetResId) {
    StreamedCopies::Of(GetWorld()).Apply(targetResId, [](engine::GameObject& copy) {
        copy.SetActive(true);
    });
}

void PlayerManager::TargetStartBreakingLootBox(std::uint32_t targetNetId) {
    StreamedCopies::Of(GetWorld()).Apply(targetNetId, [](engine::GameObject& copy) {
        if (auto* box = copy.GetComponent<BoxBreaker>()) box->InstantiateTileAsset();
    });
}

// The server took the block out of its set before sending this, so no despawn call follows from
// that entry. A copy without BlockInfo is left as it is.
void PlayerManager::TargetStartDestroyingBlock(std::uint32_t targetNetId) {
    StreamedCopies::Of(GetWorld()).Apply(targetNetId, [](engine::GameObject& copy) {
        if (auto* block = copy.GetComponent<BlockInfo>()) block->InstantiateTileAsset();
    });
}

void PlayerManager::TargetReLoadBlock(std::uint32_t targetNetId,
                                      const std::string& blockAssetName) {
    StreamedCopies& copies = StreamedCopies::Of(GetWorld());
    // The callbacks below may run after this method has returned, when the player object may be
    // gone. They hold a Ref they can test instead of a bare this, and own copies of the id and the
    // asset name, since the name parameter is a reference.
    engine::Ref<PlayerManager> manager(this);
    copies.Apply(targetNetId,
                 [&copies, manager, targetNetId, blockAssetName](engine::GameObject& copy) {
                     PlayerManager* requester = manager.Get();
                     // Without a living player there is nobody to request the new copy, and a copy
                     // that is not a block must not be replaced by one. In both cases the old copy
                     // stays.
                     if (!requester || !copy.GetComponent<BlockInfo>()) return;
                     // The new copy is asked for under the old id, so the server's later calls for
                     // this block still find it.
                     copies.Rebuild(
                         targetNetId, blockAssetName,
                         [manager](engine::GameObject& rebuilt) {
                             // The Ref is tested again, because the player can go between the
                             // request and the moment the new copy is ready; then the block is
                             // rebuilt without a sound.
                             if (manager) manager->PlayUpgradeSound(rebuilt);
                         },
                         *requester);
                 });
}

// Takes the level from the new copy, so the sound fits what the block has become: level 2 plays
// the stone clip, level 3 the metal clip. Other levels, and a copy without BlockInfo, which counts
// as level 0, are silent.
void PlayerManager::PlayUpgradeSound(const engine::GameObject& rebuilt) {
    const auto* block = rebuilt.GetComponent<BlockInfo>();
    const int level = block ? block->buildingLevel : 0;
    // One branch is a temporary string, so the whole expression yields a temporary and not a
    // member; the const reference keeps it alive to the end of the method.
    const std::string& clip =
        level == 3 ? MetalUpgradeSound : (level == 2 ? StoneUpgradeSound : std::string());
    // Also covers a level 2 or 3 block whose clip name was left empty.
    if (clip.empty()) return;
    // The new copy stands where the old one stood.
    engine::Presentation::Of(GetWorld())
        .GetAudio()
        .PlayClipAtPoint(clip, rebuilt.GetTransform().Position());
}

void PlayerManager::TargetUpdateFurnaceState(std::uint32_t targetNetId, bool isOn) {
    StreamedCopies::Of(GetWorld()).Apply(targetNetId, [isOn](engine::GameObject& copy) {
        // The tag is tested first, so a fire is not switched on a copy of some other kind.
        if (copy.CompareTag("Furnace")) SetFurnaceFire(copy, isOn);
    });
}

void PlayerManager::TargetOnOffCodeLock(std::uint32_t targetNetId, bool isOn) {
    StreamedCopies::Of(GetWorld()).Apply(targetNetId, [isOn](engine::GameObject& copy) {
        // There is no tag test here, unlike for doors and furnaces: whatever copy carries the id
        // is handed to ShowCodeLock.
        ShowCodeLock(copy, isOn);
    });
}

}  // namespace game
