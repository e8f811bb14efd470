/*
 * Links a new block to its neighbours on the server. Awake finds the block that owns the probe,
 * and each trigger contact resolves the touched collider to a block record, may take over its
 * cabinet, and writes the link into both records by kind, distance and height. Every linked
 * contact then schedules a stability computation, after which the probe removes itself; the timer
 * from Start removes a probe that touched nothing.
 */
#include "game/building/ConnectionChecker.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "game/building/BlockInfo.hpp"

namespace game {
namespace {

using Links = std::vector<BlockInfo::Link>;

// One neighbour can touch the probe with several colliders, so an entry already present is not
// added again.
void Add(Links& list, BlockInfo& block) {
    if (std::none_of(list.begin(), list.end(),
                     [&](const BlockInfo::Link& link) { return link.Target() == &block; }))
        list.emplace_back(block);
}

// `mine` of the new block gets the neighbour, `theirs` of the neighbour gets the new block.
void Link(BlockInfo& self, Links& mine, BlockInfo& neighbour, Links& theirs) {
    Add(mine, neighbour);
    Add(theirs, self);
}

bool IsWallKind(const std::string& tag) {
    return tag == "Wall" || tag == "Door";
}

bool IsNeighbourKind(const std::string& tag) {
    return tag == "Base" || IsWallKind(tag) || tag == "Ceiling" || tag == "Stairs";
}

// Who rests on whom, by the probe's kind and the neighbour's tag; distances are horizontal.
void LinkByKind(const std::string& kind, BlockInfo& self, const std::string& tag, BlockInfo& other,
                float distance, bool higher) {
    // Bases list each other as equals, while walls and stairs enter the base in
    // currentlyConnectedTo, the list of what they rest on. At a distance of 3 another base is
    // linked and a wall is not; stairs have no limit.
    if (kind == "Base") {
        if (tag == "Base" && distance <= 3.5f)
            Link(self, self.connectedBases, other, other.connectedBases);
        else if (IsWallKind(tag) && distance <= 2)
            Link(self, self.connectedWalls, other, other.currentlyConnectedTo);
        else if (tag == "Stairs")
            Link(self, self.connectedStairs, other, other.currentlyConnectedTo);
    } else if (IsWallKind(kind)) {
        // Mirrors the Base branch, so the pair gets the same entries whichever block is new.
        // Between walls at equal height `higher` is false, and the new one rests on the older.
        if (tag == "Base" && distance <= 2)
            Link(self, self.currentlyConnectedTo, other, other.connectedWalls);
        else if (IsWallKind(tag) && distance <= 2)
            higher ? Link(self, self.connectedWalls, other, other.currentlyConnectedTo)
                   : Link(self, self.currentlyConnectedTo, other, other.connectedWalls);
        else if (tag == "Ceiling" && distance <= 3.2f)
            higher ? Link(self, self.connectedCeilings, other, other.currentlyConnectedTo)
                   : Link(self, self.currentlyConnectedTo, other, other.connectedWalls);
    } else if (kind == "Ceiling") {
        if (IsWallKind(tag) && distance <= 3.2f) {
            higher ? Link(self, self.connectedWalls, other, other.currentlyConnectedTo)
                   : Link(self, self.currentlyConnectedTo, other, other.connectedCeilings);
        } else if (tag == "Ceiling" && distance <= 3.2f) {
            Link(self, self.connectedCeilings, other, other.connectedCeilings);
            // Each ceiling also rests on the other, so these links form a cycle that code walking
            // currentlyConnectedTo has to expect.
            Link(self, self.currentlyConnectedTo, other, other.currentlyConnectedTo);
        } else if (tag == "Stairs") {
            Link(self, self.connectedStairs, other, other.currentlyConnectedTo);
        }
    } else if (kind == "Stairs") {
        if (tag == "Base" || tag == "Ceiling")
            Link(self, self.currentlyConnectedTo, other, other.connectedStairs);
    }
}

// The block a touched collider stands for: its own record, or for a "Door"-tagged collider of a
// door frame the frame's. Probes stand for nothing.
BlockInfo* NeighbourOf(engine::GameObject& object) {
    // Without this test a "Door"-tagged probe would pass for a door and resolve to the record
    // above it.
    if (object.GetComponent<ConnectionChecker>()) return nullptr;
    if (BlockInfo* own = object.GetComponent<BlockInfo>()) return own;
    if (object.CompareTag("Door") && object.Parent())
        return object.Parent()->GetComponentInParent<BlockInfo>();
    return nullptr;
}

}  // namespace

void ConnectionChecker::Awake() {
    // A probe without a parent keeps an empty reference, and its contacts are then ignored.
    if (engine::GameObject* parent = GetGameObject().Parent())
        curBLockInfo = parent->GetComponentInParent<BlockInfo>();
}

void ConnectionChecker::Start() {
    // On a client no timer starts, so this class does not remove the probe there.
    if (GetWorld().ServerActive()) StartRoutine(GoAfter(3));
}

void ConnectionChecker::OnTriggerEnter(engine::Collider& other) {
    BlockInfo* self = curBLockInfo.Get();
    if (!self || !GetWorld().ServerActive()) return;
    engine::GameObject& object = other.GetGameObject();
    if (!IsNeighbourKind(object.Tag())) return;
    BlockInfo* neighbour = NeighbourOf(object);
    // The probe can also touch its own block's colliders, which must not link the block to itself.
    if (!neighbour || neighbour == self) return;
    // A block placed against a claimed one joins its area, unless it has one already.
    if (engine::GameObject* cabinet = neighbour->cabinetOwner.Get();
        cabinet && neighbour->isPrivated && cabinet->CompareTag("Cabinet"))
        self->AutoSetOwner(*cabinet);

    const engine::Vec3 probe = GetTransform().Position();
    const engine::Vec3 at = object.GetTransform().Position();
    // Height is left out: a ceiling 3 above and 1.5 to the side measures 1.5 and passes the 3.2
    // limit. The position is that of the touched object, which for a door in a frame is not the
    // frame's.
    const float distance = std::hypot(at.x - probe.x, at.z - probe.z);
    LinkByKind(GetGameObject().Tag(), *self, object.Tag(), *neighbour, distance, at.y > probe.y);
    StartRoutine(SettleAndCompute());
}

engine::Routine ConnectionChecker::GoAfter(double seconds) {
    co_await engine::WaitSeconds{seconds};
    GetWorld().Destroy(&GetGameObject());
}

engine::Routine ConnectionChecker::SettleAndCompute() {
    // The wait lets other contacts of the same moment write their links before stability is
    // computed from them.
    co_await engine::WaitSeconds{0.1};
    if (BlockInfo* block = curBLockInfo.Get()) block->CalculateStability();
    // The first timer to run out wins: a contact 0.2 s after the start removes the probe at about
    // 2.3 s, ahead of the 3 s from Start.
    co_await GoAfter(2);
}

}  // namespace game
