#pragma once

#include <string_view>

namespace game {

// The item ids and names that code relies on; the item table must hold these at these places
// (the table check refuses one that does not).
struct ItemIds {
    static constexpr int None = -1;
    static constexpr int Stones = 9;           // block upgrade to stone
    static constexpr int FurnaceFuel = 10;     // its smelting result is the burning by-product
    static constexpr int CodeLock = 13;        // needed to install a lock
    static constexpr int MetalOre = 18;        // smeltable ore
    static constexpr int SulfurOre = 19;       // smeltable ore
    static constexpr int Scrap = 20;           // research currency
    static constexpr int MetalFragments = 27;  // block upgrade to metal
    static constexpr int Bandage = 32;         // used through its animation
    static constexpr int SatchelCharge = 40;   // must be held to throw one

    static constexpr std::string_view WoodName = "Wood";  // block placement cost
    static constexpr std::string_view CodeLockName = "Code Lock";
    static constexpr std::string_view SatchelChargeName = "Satchel Charge";
    static constexpr std::string_view HomemadeGrenadeName = "Homemade Grenade";
    // An item whose name contains this does a tenth of its column damage to blocks and
    // deployables.
    static constexpr std::string_view ShotgunMarker = "Shotgun";
};

}  // namespace game
