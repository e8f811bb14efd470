#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/LastWoken.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/RoutineHandle.hpp"
#include "game/terrain/GrassData.hpp"

namespace engine {
class InstancedRenderer;
}

namespace game {

// The grass around the local character on a client: every `updateInterval` seconds it shows a
// pooled object at each clump within `renderRadius` on the ground plane and returns the others
// to the pool. The objects carry no renderer: their poses are the instances of the one
// InstancedRenderer on this object, so the grass is one draw; a pass changes the instances of
// the clumps that came or went, in place. The clumps come from the world's grass list
// (SetGrassList) unless the scene authored them under `grassParentTransform`.
//   {"type": "GrassRenderingSystem", "grassTemplate": "GrassClump", "renderRadius": 130,
//    "updateInterval": 1, "chunkSize": 50}
class GrassRenderingSystem : public engine::Component {
public:
    struct ChunkKey {
        std::int32_t x = 0;
        std::int32_t z = 0;
        bool operator==(const ChunkKey&) const = default;
    };
    struct ChunkHash {
        std::size_t operator()(const ChunkKey& key) const;
    };
    // Positions compare exactly; 0 and -0 are one position.
    struct PositionHash {
        std::size_t operator()(const engine::Vec3& position) const;
    };

    // The last copy that woke, or null.
    static GrassRenderingSystem* Instance(engine::World& world) {
        return engine::LastWoken<GrassRenderingSystem>::Instance(world);
    }

    // The world's grass list, which a copy without authored grass takes when it wakes. Set by
    // the client before the world scene loads.
    static void SetGrassList(engine::World& world,
                             std::shared_ptr<const std::vector<GrassData>> list);

    void Configure(const engine::FieldReader& fields) override;

    // Buckets every record (from scratch) and starts the loop; a running loop is cancelled.
    void StartGrassRendering();
    // Returns every shown object to the pool; passes do nothing until ResumeRendering.
    void PauseRendering();
    void ResumeRendering() { isPaused = false; }
    // Authoring: the children of `grassParentTransform` become the records.
    void RecordGrassPositions();
    // One pass around the player (the loop runs it every interval).
    void UpdateGrass();

    ChunkKey ChunkOf(const engine::Vec3& position) const;

    std::string grassTemplate = "GrassClump";
    engine::Ref<engine::GameObject> playerTransform;  // the local character
    float renderRadius = 130;
    float updateInterval = 1;
    std::int32_t chunkSize = 50;
    engine::Ref<engine::GameObject> grassParentTransform;
    std::unordered_map<ChunkKey, std::vector<GrassData>, ChunkHash> grassChunks;
    std::deque<engine::Ref<engine::GameObject>> grassPool;
    // A shown clump's position and its object.
    struct ActiveClump {
        engine::Vec3 position;
        engine::Ref<engine::GameObject> object;
    };
    // The shown positions and their objects, kept densely in one order (no lookup by position:
    // each record's mark knows where its clump is shown), so that a pass costs what it reads.
    std::vector<engine::Vec3> activeGrassPositions;
    std::vector<ActiveClump> activeGrass;
    std::vector<GrassData> grassDataList;
    engine::RoutineHandle tokenSource;
    bool isPaused = false;

protected:
    void Awake() override;

private:
    struct ClumpMark;
    // A record this pass wants shown that has no object yet, and its mark.
    struct Entering {
        const GrassData* record = nullptr;
        ClumpMark* mark = nullptr;
    };
    // A shown clump this pass did not want, by its index in activeGrass, and its object (null
    // when others destroyed it).
    struct Leaving {
        std::size_t shown = 0;
        engine::GameObject* object = nullptr;
    };

    engine::Routine UpdateLoop();
    bool Show(const Entering& clump);
    // Shows `clump` with the object of shown clump `shown`, which leaves: in its place.
    void Move(std::size_t shown, engine::GameObject& object, const Entering& clump);
    void Hide(engine::GameObject& object);
    static engine::Mat4 InstanceOf(const engine::Transform& pose);

    // Per record of a bucket, in the bucket's order: its ground-plane position (so that a pass
    // reads only the marks until a record is wanted), the last pass that wanted it and where
    // its clump is shown. Records at one position share the mark of the first of them.
    struct ClumpMark {
        float x = 0;
        float z = 0;
        std::uint32_t pass = 0;
        std::int32_t shown = -1;     // index in activeGrass, -1 when not shown
        ClumpMark* first = nullptr;  // the mark that stands for this position
    };
    // Marks every bucket's records and links the shown clumps to their new marks.
    void MarkChunks();
    void Forget(std::size_t shown);

    engine::Ref<engine::InstancedRenderer> batch;
    std::unordered_map<ChunkKey, std::vector<ClumpMark>, ChunkHash> chunkMarks;
    // The mark of each shown clump, by its index in activeGrass; null once its record is gone.
    std::vector<ClumpMark*> activeMarks;
    // The last pass that wanted each shown clump, by the same index: the pass then finds the
    // clumps that leave in one dense read instead of one visit to each mark.
    std::vector<std::uint32_t> activePasses;
    // Each shown clump's pose in this object's space (its objects are children of this one,
    // which carries the batch), by the same index: the list the batch draws.
    std::shared_ptr<std::vector<engine::Mat4>> activeInstances =
        std::make_shared<std::vector<engine::Mat4>>();
    // Kept between passes so that a pass in steady state allocates nothing.
    std::vector<Entering> entering;
    std::vector<Leaving> leaving;
    std::uint32_t pass = 0;
};

}  // namespace game
