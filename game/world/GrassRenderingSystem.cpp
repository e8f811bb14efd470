#include "game/world/GrassRenderingSystem.hpp"

#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/render/InstancedRenderer.hpp"

namespace game {

namespace {

struct ListSlot {
    std::shared_ptr<const std::vector<GrassData>> list;
};

// Starts loading the pose of an object, and the flags just before it, which a move reads and
// writes.
void Prefetch(const engine::GameObject& object) {
    const char* pose = reinterpret_cast<const char*>(&object.GetTransform());
    for (std::size_t at = 0; at <= sizeof(engine::Transform); at += 64)
        __builtin_prefetch(pose + at - 32);
}

std::size_t Mix(std::size_t seed, std::uint32_t value) {
    return seed ^ (value + 0x9E3779B9u + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t GrassRenderingSystem::ChunkHash::operator()(const ChunkKey& key) const {
    return Mix(static_cast<std::uint32_t>(key.x), static_cast<std::uint32_t>(key.z));
}

std::size_t GrassRenderingSystem::PositionHash::operator()(const engine::Vec3& p) const {
    // + 0.0f turns -0 into 0, which compares equal to it. Clumps sit on a regular spread, so
    // the coordinates' bits are mixed thoroughly before they pick a bucket.
    std::uint64_t h = std::bit_cast<std::uint32_t>(p.x + 0.0f);
    h = h << 32 | std::bit_cast<std::uint32_t>(p.z + 0.0f);
    h ^= std::uint64_t(std::bit_cast<std::uint32_t>(p.y + 0.0f)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

void GrassRenderingSystem::SetGrassList(engine::World& world,
                                        std::shared_ptr<const std::vector<GrassData>> list) {
    world.Statics<ListSlot>().list = std::move(list);
}

void GrassRenderingSystem::Configure(const engine::FieldReader& fields) {
    fields.Read("grassTemplate", grassTemplate);
    fields.Read("renderRadius", renderRadius);
    fields.Read("updateInterval", updateInterval);
    fields.Read("chunkSize", chunkSize);
    if (chunkSize <= 0) fields.Fail("chunkSize", "must be positive");
}

void GrassRenderingSystem::Awake() {
    engine::LastWoken<GrassRenderingSystem>::Claim(*this);
    batch = GetGameObject().GetComponent<engine::InstancedRenderer>();
    if (grassDataList.empty())
        if (const auto& list = GetWorld().Statics<ListSlot>().list) grassDataList = *list;
}

GrassRenderingSystem::ChunkKey GrassRenderingSystem::ChunkOf(const engine::Vec3& position) const {
    auto size = static_cast<float>(chunkSize);
    return {static_cast<std::int32_t>(std::floor(position.x / size)),
            static_cast<std::int32_t>(std::floor(position.z / size))};
}

void GrassRenderingSystem::StartGrassRendering() {
    if (GetWorld().GetRole() != engine::World::Role::Client) return;  // grass is only drawn
    StopRoutine(tokenSource);
    grassChunks.clear();
    for (const GrassData& record : grassDataList)
        grassChunks[ChunkOf(record.position)].push_back(record);
    MarkChunks();
    tokenSource = StartRoutine(UpdateLoop());
}

void GrassRenderingSystem::MarkChunks() {
    chunkMarks.clear();
    std::unordered_map<engine::Vec3, ClumpMark*, PositionHash> firstAt;
    firstAt.reserve(grassDataList.size());
    for (const auto& [key, records] : grassChunks) {
        std::vector<ClumpMark>& marks = chunkMarks[key];
        marks.resize(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            marks[i].x = records[i].position.x;
            marks[i].z = records[i].position.z;
            marks[i].first = firstAt.emplace(records[i].position, &marks[i]).first->second;
        }
    }
    // A shown clump keeps its object while its position is listed; the next pass hides the rest.
    for (std::size_t i = 0; i < activeGrass.size(); ++i) {
        auto found = firstAt.find(activeGrassPositions[i]);
        activeMarks[i] = found == firstAt.end() ? nullptr : found->second;
        if (activeMarks[i]) activeMarks[i]->shown = static_cast<std::int32_t>(i);
    }
}

engine::Routine GrassRenderingSystem::UpdateLoop() {
    while (true) {
        co_await engine::WaitSeconds{updateInterval};
        if (playerTransform) UpdateGrass();
    }
}

void GrassRenderingSystem::PauseRendering() {
    isPaused = true;
    const bool changed = !activeGrass.empty();
    for (std::size_t i = 0; i < activeGrass.size(); ++i) {
        if (engine::GameObject* object = activeGrass[i].object.Get()) Hide(*object);
        if (activeMarks[i]) activeMarks[i]->shown = -1;
    }
    activeGrass.clear();
    activeGrassPositions.clear();
    activeMarks.clear();
    activePasses.clear();
    activeInstances->clear();
    if (changed && batch) batch->ShareInstances(activeInstances);
}

void GrassRenderingSystem::RecordGrassPositions() {
    grassChunks.clear();
    if (engine::GameObject* parent = grassParentTransform.Get()) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            const engine::Transform& child = parent->Child(i)->GetTransform();
            GrassData record{child.Position(), child.Rotation()};
            grassChunks[ChunkOf(record.position)].push_back(record);
            grassDataList.push_back(record);
        }
    }
    MarkChunks();
    GetWorld().GetLog().Info("Grass positions recorded and organized into chunks.");
}

void GrassRenderingSystem::UpdateGrass() {
    const engine::GameObject* player = playerTransform.Get();
    if (isPaused || !player) return;
    const engine::Vec3 centre = player->GetTransform().Position();
    const ChunkKey here = ChunkOf(centre);
    const auto reach = static_cast<std::int32_t>(std::ceil(renderRadius / float(chunkSize)));
    const float radiusSquared = renderRadius * renderRadius;
    ++pass;
    entering.clear();
    std::size_t kept = 0;  // shown clumps wanted again
    for (std::int32_t a = -reach; a <= reach; ++a) {
        for (std::int32_t b = -reach; b <= reach; ++b) {
            const ChunkKey key{here.x + a, here.z + b};
            auto chunk = grassChunks.find(key);
            auto marked = chunkMarks.find(key);
            // The marks follow the buckets (both are made together); a bucket changed by
            // hand since is left alone rather than read past its marks.
            if (chunk == grassChunks.end() || marked == chunkMarks.end() ||
                marked->second.size() != chunk->second.size())
                continue;
            std::vector<ClumpMark>& marks = marked->second;
            const std::vector<GrassData>& records = chunk->second;
            for (std::size_t i = 0; i < marks.size(); ++i) {
                const float dx = marks[i].x - centre.x;
                const float dz = marks[i].z - centre.z;
                if (dx * dx + dz * dz > radiusSquared) continue;
                ClumpMark& mark = *marks[i].first;
                if (mark.pass == pass) continue;
                mark.pass = pass;
                if (mark.shown >= 0) {
                    activePasses[static_cast<std::size_t>(mark.shown)] = pass;
                    ++kept;
                } else {
                    __builtin_prefetch(&records[i]);
                    entering.push_back({&records[i], &mark});
                }
            }
        }
    }
    if (entering.empty() && kept == activeGrass.size()) return;
    // Shown clumps this pass did not mark leave. Their objects are looked up all together
    // first, so that the lookups' cache misses overlap instead of each waiting for the work on
    // the clump before.
    leaving.clear();
    for (std::size_t i = 0; i < activeGrass.size(); ++i) {
        if (activeMarks[i] && activePasses[i] == pass) continue;
        engine::GameObject* object = activeGrass[i].object.Get();
        if (object) Prefetch(*object);
        leaving.push_back({i, object});
    }
    // Their objects go straight to clumps that came into reach, in their places in the active
    // set and the batch: one pose change each instead of a trip through the pool.
    std::size_t next = 0;
    std::size_t left = 0;
    for (const Leaving& clump : leaving) {
        if (clump.object && next < entering.size())
            Move(clump.shown, *clump.object, entering[next++]);
        else
            leaving[left++] = clump;
    }
    // The rest go to the pool; from the back, so that each removal leaves the places of the
    // ones still to go alone.
    for (std::size_t k = left; k-- > 0;) {
        if (leaving[k].object) Hide(*leaving[k].object);
        Forget(leaving[k].shown);
    }
    for (; next < entering.size(); ++next)
        if (!Show(entering[next])) break;
    if (batch) batch->ShareInstances(activeInstances);
}

// Takes shown clump `shown` out of the active set; the last one moves into its place.
void GrassRenderingSystem::Forget(std::size_t shown) {
    if (activeMarks[shown]) activeMarks[shown]->shown = -1;
    const std::size_t last = activeGrass.size() - 1;
    std::vector<engine::Mat4>& instances = *activeInstances;
    if (shown != last) {
        activeGrass[shown] = std::move(activeGrass[last]);
        activeGrassPositions[shown] = activeGrassPositions[last];
        activeMarks[shown] = activeMarks[last];
        activePasses[shown] = activePasses[last];
        instances[shown] = instances[last];
        if (activeMarks[shown]) activeMarks[shown]->shown = static_cast<std::int32_t>(shown);
    }
    activeGrass.pop_back();
    activeGrassPositions.pop_back();
    activeMarks.pop_back();
    activePasses.pop_back();
    instances.pop_back();
}

bool GrassRenderingSystem::Show(const Entering& clump) {
    const GrassData& record = *clump.record;
    engine::GameObject* object = nullptr;
    while (!object && !grassPool.empty()) {
        // The last object pooled is the likeliest still in the cache; one destroyed by others
        // is skipped.
        object = grassPool.back().Get();
        grassPool.pop_back();
    }
    if (!object) {
        object =
            engine::Assets::Of(GetWorld())
                .Instantiate(grassTemplate, record.position, record.rotation, &GetGameObject());
        if (!object) return false;  // the unknown template was logged
    }
    object->GetTransform().SetPositionAndRotation(record.position, record.rotation);
    object->SetActive(true);
    clump.mark->shown = static_cast<std::int32_t>(activeGrass.size());
    activeGrass.push_back({record.position, object});
    activeGrassPositions.push_back(record.position);
    activeMarks.push_back(clump.mark);
    activePasses.push_back(pass);
    activeInstances->push_back(InstanceOf(object->GetTransform()));
    return true;
}

void GrassRenderingSystem::Move(std::size_t shown, engine::GameObject& object,
                                const Entering& clump) {
    const GrassData& record = *clump.record;
    object.GetTransform().SetPositionAndRotation(record.position, record.rotation);
    object.SetActive(true);  // in case others switched it off
    if (activeMarks[shown]) activeMarks[shown]->shown = -1;
    clump.mark->shown = static_cast<std::int32_t>(shown);
    activeGrass[shown].position = record.position;
    activeGrassPositions[shown] = record.position;
    activeMarks[shown] = clump.mark;
    activePasses[shown] = pass;
    (*activeInstances)[shown] = InstanceOf(object.GetTransform());
}

engine::Mat4 GrassRenderingSystem::InstanceOf(const engine::Transform& pose) {
    return glm::translate(engine::Mat4(1), pose.LocalPosition()) *
           glm::mat4_cast(pose.LocalRotation()) * glm::scale(engine::Mat4(1), pose.LocalScale());
}

void GrassRenderingSystem::Hide(engine::GameObject& object) {
    object.SetActive(false);
    grassPool.emplace_back(&object);
}

}  // namespace game
