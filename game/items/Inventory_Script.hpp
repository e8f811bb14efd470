#pragma once

#include <string>
#include <vector>

#include "game/items/ClothType.hpp"
#include "game/items/ItemType.hpp"
#include "game/items/Recycling.hpp"

namespace game {

struct CraftInventory_Script;

// One item kind, loaded from the item table and read only for the whole run. Its id is its
// position in the table. Templates, sprites and sounds are asset keys ("" = none); references
// to other definitions point into the same loaded tables (null = none).
struct Inventory_Script {
    virtual ~Inventory_Script() = default;

    int id = -1;
    std::string itemName;
    int maximumAmount = 1;             // stack limit; 1 = not stackable
    int startDurability = -1;          // -1 = no durability
    std::string itemTemplate;          // world model of a dropped item
    std::string itemTemplateForUsage;  // worn model, placement preview or block preview
    std::string icon;
    ItemType itemType = ItemType::Default;
    ClothType clothType = ClothType::None;
    std::string itemDescription;
    bool isConsumeable = false;
    bool isPlacementable = false;
    bool isSkinable = false;
    bool isRepairable = false;
    bool isThrowable = false;
    std::string inHandName;  // hand model shown while held; "" = nothing shown
    bool longRangeWeapon = false;
    int capacity = 0;  // magazine size
    const Inventory_Script* ammoResource = nullptr;
    int damage = 0;
    float range = 0;
    int rateOfFire = 0;  // shots per minute
    float aimCone = 0;   // scatter in degrees
    float reloadTime = 0;
    std::string treeHitSound;
    std::string oreHitSound;
    const Inventory_Script* SmeltingResult = nullptr;  // for the fuel: the by-product of burning
    bool recyclable = false;
    const CraftInventory_Script* craft = nullptr;  // the recipe that makes this item
    std::vector<Recycling> specialYields;
    bool researchable = false;
    int researchCost = 0;  // scrap
    float damageToWoodenBuildings = 0;
    float damageToStoneBuildings = 0;
    float damageToMetalBuildings = 0;
    float damageToCabinet = 0;
    float damageToObjects = 0;
    float damageToWoodenDoor = 0;
    float damageToMetalDoor = 0;
    float changeHealth = 0;
    float changeHunger = 0;
    float changeThirst = 0;
    int Projectile = 0;  // armour protection in percent against melee hits
    int MeleeMelee = 0;
    int BiteBite = 0;
    int RadiationRadiation = 0;
    int ColdCold = 0;
};

}  // namespace game
