/*
 * Plays a node's break and fall effects and keeps its health fields. The animator's events enter
 * through the bindings made in the constructor: one plays a sound and spawns an effect on the
 * spot, the other starts a routine that sinks the node, waits and raises it again. Each height
 * change is made on this object and also handed to the world's ResourceHealthManager, which passes
 * it on to clients.
 */
#include "game/world/nodes/ResourceHealth.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/audio/AudioSource.hpp"
#include "game/world/nodes/ResourceHealthManager.hpp"
#include "game/world/nodes/TimedRemoval.hpp"

namespace game {

ResourceHealth::ResourceHealth() {
    BindEvent("CrumbledObj", [this](const engine::EventArgs&) { CrumbledObj(); });
    BindEvent("TreeFall", [this](const engine::EventArgs& args) { TreeFall(args.intValue); });
}

void ResourceHealth::Configure(const engine::FieldReader& fields) {
    fields.Read("startHealth", startHealth);
    // Copied after the read, so a node starts at its template's full health, or at the default 500
    // when the template gives none.
    health = startHealth;
    fields.Read("name", name);
    fields.Read("destroyTime", destroyTime);
    fields.Read("destroyFX", destroyFX);
    fields.Read("FallBreakSound", FallBreakSound);
    fields.Read("needRespawn", needRespawn);
    fields.Read("previousValue", previousValue);
}

void ResourceHealth::CrumbledObj() {
    const engine::Transform& transform = GetTransform();
    if (!FallBreakSound.empty())
        PlayAudioAtDistance(FallBreakSound, transform.Position(), CrumbleVolume);
    if (!destroyFX.empty())
        engine::Assets::Of(GetWorld())
            .Instantiate(destroyFX, transform.Position() + engine::Vec3(0, CrumbleEffectRise, 0),
                         transform.Rotation());
}

void ResourceHealth::PlayAudioAtDistance(std::string_view clip, const engine::Vec3& position,
                                         float volume) {
    // The clip plays on an object of its own, so it is not cut off when the node is hidden or
    // unloaded.
    engine::World& world = GetWorld();
    engine::GameObject& player = world.CreateObject("TempAudioPlayer");
    player.GetTransform().SetPosition(position);
    auto& source = player.AddComponent<engine::AudioSource>();
    source.clip = std::string(clip);
    source.volume = volume;
    source.maxDistance = TempAudioRange;
    source.Play();
    // An unknown clip plays nothing (the audio logs it) and its player goes at once.
    const engine::AudioClip* found = engine::Presentation::Of(world).GetAudio().FindClip(clip);
    player.AddComponent<TimedRemoval>().RemoveAfter(found ? found->Seconds() : 0);
}

void ResourceHealth::TreeFall(std::int32_t targetIndex) {
    // A second fall would take the sunken height as its start: a node standing at 12 would sink to
    // -988, then to -1988, and come back to -988.
    if (IsRoutineRunning(falling)) return;
    falling = StartRoutine(Fall(targetIndex));
}

engine::Routine ResourceHealth::Fall(std::int32_t targetIndex) {
    // Kept across the wait, as it is the only record of the standing height once the node has
    // sunk.
    const float start = GetTransform().Position().y;
    health = FallenHealth;
    needRespawn = false;
    SendHeight(targetIndex, start - FallDepth);
    SetHeight(start - FallDepth);
    co_await engine::WaitSeconds{FallSeconds};
    SetHeight(start);
    SendHeight(targetIndex, start);
    // Full health returns only after the node is back up; until then a hit meets FallenHealth.
    health = startHealth;
}

void ResourceHealth::SetHeight(float y) {
    engine::Vec3 position = GetTransform().Position();
    position.y = y;
    GetTransform().SetPosition(position);
}

void ResourceHealth::SendHeight(std::int32_t targetIndex, float y) {
    // Server only: on a client the manager logs the standard warning and sends nothing.
    if (ResourceHealthManager* manager = ResourceHealthManager::Instance(GetWorld()))
        manager->SendResourceY(targetIndex, y);
}

}  // namespace game
