#include "game/world/GrassRenderingSystem.hpp"

#include <bit>
#include <cmath>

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

std::size_t Mix(std::size_t seed, std::uint32_t value) {
    return seed ^ (value + 0x9E3779B9u + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t GrassRenderingSystem::ChunkHash::operator()(const ChunkKey& key) const {
    return Mix(static_cast<std::uint32_t>(key.x), static_cast<std::uint32_t>(key.z));
}

std::size_t GrassRenderingSystem::PositionHash::operator()(const engine::Vec3& p) const {
    // + 0.0f turns -0 into 0, which compares equal to it.
    std::size_t seed = std::bit_cast<std::uint32_t>(p.x + 0.0f);
    seed = Mix(seed, std::bit_cast<std::uint32_t>(p.y + 0.0f));
    return Mix(seed, std::bit_cast<std::uint32_t>(p.z + 0.0f));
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
    tokenSource = StartRoutine(UpdateLoop());
}

engine::Routine GrassRenderingSystem::UpdateLoop() {
    while (true) {
        co_await engine::WaitSeconds{updateInterval};
        if (playerTransform) UpdateGrass();
    }
}

void GrassRenderingSystem::PauseRendering() {
    isPaused = true;
    bool changed = !activeGrass.empty();
    for (auto& [position, object] : activeGrass)
        if (object) Hide(*object);
    activeGrass.clear();
    activeGrassPositions.clear();
    wantedInPass.clear();
    if (changed) RebuildBatch();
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
    GetWorld().GetLog().Info("Grass positions recorded and organized into chunks.");
}

void GrassRenderingSystem::UpdateGrass() {
    const engine::GameObject* player = playerTransform.Get();
    if (isPaused || !player) return;
    const engine::Vec3 centre = player->GetTransform().Position();
    const ChunkKey here = ChunkOf(centre);
    const auto reach = static_cast<std::int32_t>(std::ceil(renderRadius / float(chunkSize)));
    const float radiusSquared = renderRadius * renderRadius;
    bool changed = false;
    ++pass;
    for (std::int32_t a = -reach; a <= reach; ++a) {
        for (std::int32_t b = -reach; b <= reach; ++b) {
            auto chunk = grassChunks.find({here.x + a, here.z + b});
            if (chunk == grassChunks.end()) continue;
            for (const GrassData& record : chunk->second) {
                float dx = record.position.x - centre.x;
                float dz = record.position.z - centre.z;
                if (dx * dx + dz * dz > radiusSquared) continue;
                auto shown = wantedInPass.find(record.position);
                if (shown != wantedInPass.end()) {
                    shown->second = pass;
                    continue;
                }
                if (!Show(record)) return;
                wantedInPass.emplace(record.position, pass);
                changed = true;
            }
        }
    }
    // Every shown position has its entry here; those this pass did not mark leave.
    for (auto it = wantedInPass.begin(); it != wantedInPass.end();) {
        if (it->second == pass) {
            ++it;
            continue;
        }
        auto shown = activeGrass.find(it->first);
        if (shown != activeGrass.end()) {
            if (shown->second) Hide(*shown->second);
            activeGrass.erase(shown);
        }
        activeGrassPositions.erase(it->first);
        it = wantedInPass.erase(it);
        changed = true;
    }
    if (changed) RebuildBatch();
}

bool GrassRenderingSystem::Show(const GrassData& record) {
    engine::GameObject* object = nullptr;
    while (!object && !grassPool.empty()) {
        object = grassPool.front().Get();  // a pooled object destroyed by others is skipped
        grassPool.pop_front();
    }
    if (!object) {
        object =
            engine::Assets::Of(GetWorld())
                .Instantiate(grassTemplate, record.position, record.rotation, &GetGameObject());
        if (!object) return false;  // the unknown template was logged
    }
    object->GetTransform().SetPositionAndRotation(record.position, record.rotation);
    object->SetActive(true);
    activeGrass[record.position] = object;
    activeGrassPositions.insert(record.position);
    return true;
}

void GrassRenderingSystem::Hide(engine::GameObject& object) {
    object.SetActive(false);
    grassPool.emplace_back(&object);
}

void GrassRenderingSystem::RebuildBatch() {
    engine::InstancedRenderer* renderer = batch.Get();
    if (!renderer) return;
    const engine::Mat4 toBatch = glm::inverse(renderer->GetTransform().LocalToWorld());
    std::vector<engine::Mat4> instances;
    instances.reserve(activeGrass.size());
    for (const auto& [position, object] : activeGrass)
        if (object) instances.push_back(toBatch * object->GetTransform().LocalToWorld());
    renderer->SetInstances(std::move(instances));
}

}  // namespace game
