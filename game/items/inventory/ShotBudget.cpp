/*
 * Limits what a character's shots may cause by pairing a token bucket with a queue of short
 * windows. Open spends a token and adds a window at the back; the Take methods and ReportWeapon
 * first drop expired windows from the front, then search from the oldest. This needs `now` never
 * to run backwards between calls.
 */
#include "game/items/inventory/ShotBudget.hpp"

#include <algorithm>

#include "game/items/Inventory_Script.hpp"

namespace game {

bool ShotBudget::Open(const Inventory_Script& weapon, double now) {
    if (weapon.rateOfFire <= 0) return false;
    // At 120 rounds a minute, 0.25 s adds 0.25 × 120 / 60 = 0.5 token; the cap stops a long pause
    // from saving up more than two shots.
    tokens = std::min(Burst, tokens + (now - refilledAt) * weapon.rateOfFire / 60.0);
    refilledAt = now;
    if (tokens < 1) return false;
    tokens -= 1;
    Expire(now);
    const int rays = Rays(weapon);
    // The window keeps the address of `weapon`, so the weapon must outlive it.
    open.push_back({&weapon, now, rays, rays, true});
    return true;
}

void ShotBudget::Expire(double now) {
    while (!open.empty() && now - open.front().opened > Window) open.pop_front();
}

template <class Has, class Take>
bool ShotBudget::TakeFirst(double now, Has has, Take take) {
    Expire(now);
    const auto shot = std::ranges::find_if(open, has);
    if (shot == open.end()) return false;
    take(*shot);
    return true;
}

const Inventory_Script* ShotBudget::ReportWeapon(double now) {
    Expire(now);
    const auto shot = std::ranges::find_if(open, [](const Shot& s) { return s.reports > 0; });
    return shot == open.end() ? nullptr : shot->weapon;
}

bool ShotBudget::TakeReport(double now) {
    return TakeFirst(
        now, [](const Shot& s) { return s.reports > 0; }, [](Shot& s) { --s.reports; });
}

bool ShotBudget::TakeTracer(double now) {
    return TakeFirst(
        now, [](const Shot& s) { return s.tracers > 0; }, [](Shot& s) { --s.tracers; });
}

bool ShotBudget::TakeEffects(double now) {
    return TakeFirst(
        now, [](const Shot& s) { return s.effects; }, [](Shot& s) { s.effects = false; });
}

int ShotBudget::Rays(const Inventory_Script& weapon) {
    return weapon.inHandName == ShotgunModel ? PelletsPerShot : 1;
}

int ShotBudget::BaseDamage(const Inventory_Script& weapon) {
    // The phone's float arithmetic, truncated as it truncates.
    return weapon.inHandName == ShotgunModel
               ? static_cast<int>(static_cast<float>(weapon.damage) * 0.1f)
               : weapon.damage;
}

}  // namespace game
