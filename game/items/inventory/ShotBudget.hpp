#pragma once

#include <deque>
#include <string_view>

namespace game {

struct Inventory_Script;

// Server: what one character's paid firearm shots still allow. Each shot opens a window of
// Window seconds with one ray (a shotgun blast: PelletsPerShot); each ray may bring one hit
// report and one tracer, each shot one muzzle effect. Whatever comes later or beyond is dropped.
// Shots themselves keep to the weapon's rate of fire, with a small burst for network jitter.
class ShotBudget {
public:
    static constexpr double Window = 1.0;
    static constexpr int PelletsPerShot = 10;
    static constexpr double Burst = 2;
    static constexpr std::string_view ShotgunModel = "DoubleBarrelShotgun";

    // Whether a shot of `weapon` may be paid for at `now`; opens its window when it may.
    bool Open(const Inventory_Script& weapon, double now);
    // The weapon of the oldest open window that still takes a report; null when none.
    const Inventory_Script* ReportWeapon(double now);
    // Each takes one of its kind from the oldest open window that has one left.
    bool TakeReport(double now);
    bool TakeTracer(double now);
    bool TakeEffects(double now);

    // The rays of one shot, and the damage each ray carries before the phone's coefficients.
    static int Rays(const Inventory_Script& weapon);
    static int BaseDamage(const Inventory_Script& weapon);

private:
    struct Shot {
        const Inventory_Script* weapon = nullptr;
        double opened = 0;
        int reports = 0;
        int tracers = 0;
        bool effects = true;
    };
    void Expire(double now);
    template <class Has, class Take>
    bool TakeFirst(double now, Has has, Take take);

    std::deque<Shot> open;
    double tokens = Burst;
    double refilledAt = 0;
};

}  // namespace game
