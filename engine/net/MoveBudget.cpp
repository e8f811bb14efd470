#include "engine/net/MoveBudget.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kSearchSteps = 24;  // halvings when only part of a move is covered
// A fall began at most this long before its first dropping pose (the owner sends a changed
// pose every 0.1 s), however long the body rested before.
constexpr double kFallLead = 0.25;
}  // namespace

void MoveBudget::Start(const Limits& settings, double now) {
    limits = settings;
    refilledAt = now;
    budget = Capacity();
    falling = false;
    fallCredit = 0;
}

float MoveBudget::Cost(const Vec3& step, float share) const {
    const float rise = std::max(step.y, 0.0f) * share;
    const float drop = std::max(std::max(-step.y, 0.0f) * share - fallCredit, 0.0f);
    const float across = std::hypot(step.x, step.z) * share;
    return std::sqrt(across * across + rise * rise + drop * drop);
}

float MoveBudget::Spend(const Vec3& from, const Vec3& to, double now) {
    const double before = refilledAt;
    const double elapsed = std::max(now - before, 0.0);
    refilledAt = std::max(now, before);
    budget = std::min(budget + static_cast<float>(elapsed) * limits.speed, Capacity());
    const Vec3 step = to - from;
    if (step.y < 0) {
        // Falling since the previous pose at the latest; the credit is what gravity added since.
        if (!falling) {
            falling = true;
            fallStartedAt = std::max(before, refilledAt - kFallLead);
            fallCredit = limits.fallAllowance;
        }
        const double t0 = std::max(before - fallStartedAt, 0.0);
        const double t1 = refilledAt - fallStartedAt;
        fallCredit += static_cast<float>(0.5 * limits.gravity * (t1 * t1 - t0 * t0));
    } else if (step.y > 0 || elapsed > 0) {
        // Rising, or level over some time: the fall is over (a turn within the same frame
        // says nothing).
        falling = false;
        fallCredit = 0;
    }
    float share = 1;
    if (Cost(step, 1) > budget) {
        float low = 0, high = 1;
        for (int i = 0; i < kSearchSteps; ++i) {
            const float middle = (low + high) / 2;
            (Cost(step, middle) <= budget ? low : high) = middle;
        }
        share = low;
    }
    budget = std::max(budget - Cost(step, share), 0.0f);
    fallCredit = std::max(fallCredit - std::max(-step.y, 0.0f) * share, 0.0f);
    return share;
}

}  // namespace engine
