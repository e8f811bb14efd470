#pragma once

#include "engine/core/Math.hpp"

namespace engine {

// How far the owner of a body may move it over real time. Movement (across, and up) draws on
// a budget that refills at `speed` units a second and holds at most `allowance` units plus
// `burst` seconds of movement (the owner sends a changed pose every tenth of a second); a drop
// draws first on a fall credit that grows under `gravity` while the body keeps dropping, and
// then on the same budget. However many poses arrive at once, together they get no more.
class MoveBudget {
public:
    struct Limits {
        float speed = 6;          // units a second: the fastest movement times a small factor
        float allowance = 2;      // units
        float burst = 0.25f;      // seconds
        float gravity = 22.5f;    // units a second squared, with the same factor
        float fallAllowance = 1;  // units of drop granted when a fall starts
    };

    void Start(const Limits& limits, double now);
    // The limits from now on (a body's speed may be set after it started).
    void SetLimits(const Limits& settings) { limits = settings; }
    // The share (0 to 1) of the move from `from` to `to` that the budget covers at `now`, which
    // it spends.
    float Spend(const Vec3& from, const Vec3& to, double now);

private:
    float Capacity() const { return limits.allowance + limits.speed * limits.burst; }
    float Cost(const Vec3& step, float share) const;

    Limits limits;
    double refilledAt = 0;
    float budget = 0;
    bool falling = false;
    double fallStartedAt = 0;
    float fallCredit = 0;
};

}  // namespace engine
