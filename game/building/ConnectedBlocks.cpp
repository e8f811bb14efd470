/*
 * Sorts each touched block by its tag, this block's tag and which of them is higher, then files it
 * in this object's lists. For walls, doors and ceilings it may also enter this block in the
 * neighbour's record, so that the neighbour knows what it rests on or carries.
 */
#include "game/building/ConnectedBlocks.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/building/BlockInfo.hpp"

namespace game {
namespace {

template <class T>
void Add(std::vector<engine::Ref<T>>& list, T& entry) {
    // Compares the objects referred to, so a neighbour with several colliders is listed once.
    if (std::none_of(list.begin(), list.end(),
                     [&](const engine::Ref<T>& ref) { return ref.Target() == &entry; }))
        list.emplace_back(entry);
}

}  // namespace

void ConnectedBlocks::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& self = GetGameObject();
    engine::GameObject& neighbour = other.GetGameObject();
    const std::string& own = self.Tag();
    const std::string& tag = neighbour.Tag();
    // The comparison is strict: a neighbour at the same height counts as lower.
    const bool higher = neighbour.GetTransform().Position().y > GetTransform().Position().y;
    BlockInfo* ownRecord = self.GetComponent<BlockInfo>();
    BlockInfo* theirs = neighbour.GetComponent<BlockInfo>();
    if (tag == "Base") {
        Add(connectedBases, neighbour);
    } else if (tag == "Wall" || tag == "Door") {
        if (own == "Base" || (own == "Ceiling" && higher)) {
            Add(connectedWalls, neighbour);
            // The record link needs a BlockInfo on both sides; the object list above is filled
            // without one.
            if (theirs && ownRecord) Add(theirs->currentlyConnectedTo, *ownRecord);
        } else if (own == "Ceiling") {
            Add(currentlyConnectedTo, neighbour);
            if (theirs && ownRecord) Add(theirs->connectedCeilings, *ownRecord);
        }
    } else if (tag == "Ceiling") {
        if (own == "Wall" || own == "Door") {
            if (higher) {
                Add(connectedCeilings, neighbour);
                if (theirs && ownRecord) Add(theirs->currentlyConnectedTo, *ownRecord);
            } else {
                Add(currentlyConnectedTo, neighbour);
                if (theirs && ownRecord) Add(theirs->connectedWalls, *ownRecord);
            }
        } else if (own == "Ceiling") {
            // Ceilings go into both lists, and the neighbour's record is left alone.
            Add(connectedCeilings, neighbour);
            Add(currentlyConnectedTo, neighbour);
        }
    }
}

}  // namespace game
