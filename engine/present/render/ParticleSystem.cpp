/*
 * Simulates particles on the CPU. `Play` resets the emission counters and fires the burst; each
 * update then moves and expires the live particles before emitting new ones from the rate.
 * Stopping only ends emission, because ageing runs whether or not the system is playing.
 */
#include "engine/present/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

void ParticleSystem::Configure(const FieldReader& fields) {
    fields.Read("rate", rate);
    fields.Read("burst", burst);
    fields.Read("lifetime", lifetime);
    fields.Read("speed", speed);
    fields.Read("spread", spread);
    fields.Read("size", size);
    ReadColor(fields, "color", color);
    fields.Read("gravity", gravity);
    fields.Read("loop", loop);
    fields.Read("duration", duration);
    fields.Read("playOnAwake", playOnAwake);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    Presentation::Of(GetWorld()).Renderers().particles.Add(*this);
}

void ParticleSystem::OnDisable() {
    Presentation::Of(GetWorld()).Renderers().particles.Remove(*this);
}

// Restarts emission without clearing particles that are still alive.
void ParticleSystem::Play() {
    playing = true;
    playTime = 0;
    toEmit = 0;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop() {
    playing = false;
}

void ParticleSystem::Emit(int count) {
    Random& random = GetWorld().GetRandom();
    const Transform& t = GetTransform();
    Vec3 up = t.Up(), right = t.Right(), forward = t.Forward();
    float maxAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    for (int i = 0; i < count; ++i) {
        // Uniform in angle rather than in area, so directions crowd towards the cone's axis.
        float angle = random.Range(0.0f, maxAngle);
        float around = random.Range(0.0f, 6.2831853f);
        // Tilts away from up by `angle`, in the direction `around` picks on the right-forward
        // plane. The axes are perpendicular unit vectors, so the result has length 1 and `speed`
        // sets the full velocity.
        Vec3 dir = up * std::cos(angle) +
                   (right * std::cos(around) + forward * std::sin(around)) * std::sin(angle);
        particles.push_back({t.Position(), dir * speed, 0});
    }
}

float ParticleSystem::AlphaOf(const Particle& p) const {
    // Also keeps the division below from dividing by zero.
    if (lifetime <= 0) return 0;
    float left = 1 - p.age / lifetime;
    // With lifetime 2, age 0.5 gives 1.5, clamped to full opacity, while age 1.5 gives half.
    return color.a * std::clamp(left * 2, 0.0f, 1.0f);
}

void ParticleSystem::Update() {
    float dt = float(GetWorld().GetClock().DeltaTime());
    for (auto& p : particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so new particles keep age 0 and their spawn position until the next
    // update.
    std::erase_if(particles, [this](const Particle& p) { return p.age >= lifetime; });
    if (!playing) return;
    playTime += dt;
    // Carries fractions between frames: at rate 10 and 0.016 s each frame adds 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    toEmit += rate * dt;
    int whole = int(toEmit);
    toEmit -= float(whole);
    if (whole > 0) Emit(whole);
    // Tested after emitting, so the frame that reaches the duration still emits its share.
    if (!loop && playTime >= duration) playing = false;
}

}  // namespace engine
