#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/present/Color.hpp"

namespace engine {

// Billboard particles with a lifetime: emitted from the object's position in a cone around its
// up axis, pulled by gravity, fading out. Emission follows the world's clock and random source.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
    };

    float rate = 10;  // per second while playing
    int burst = 0;    // emitted at once when it starts playing
    float lifetime = 1;
    float speed = 2;
    float spread = 25;  // cone half-angle in degrees
    float size = 0.2f;
    Color color = Color::White();
    float gravity = 0;  // metres per second squared, downward
    bool loop = true;
    float duration = 1;  // emission time of a system that does not loop
    bool playOnAwake = true;

    void Configure(const FieldReader& fields) override;

    void Play();
    void Stop();  // emission stops; live particles finish their lives
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Opacity of a particle by its age: fades over its last half.
    float AlphaOf(const Particle& p) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<Particle> particles;
    bool playing = false;
    float playTime = 0;
    float toEmit = 0;
};

}  // namespace engine
