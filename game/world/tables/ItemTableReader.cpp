/*
 * Turns the JSON item list into owned item definitions, then links them to one another and to
 * recipes. The work is split because recipes name items and items name recipes: Load has to run
 * first, the recipes are read next, and Finalize runs last. Load keeps a pointer to the JSON, and
 * Finalize walks that list and the built definitions side by side by index. In both steps a
 * TableError ends only the entry it came from; its faults are gathered, and one error holding all
 * of them is thrown after the loop.
 */
#include "game/world/tables/ItemTableReader.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "game/items/ItemCreator.hpp"
#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/TableEntry.hpp"
#include "game/world/tables/TableError.hpp"

namespace game {

namespace {
const char* const kFile = TableSources::ItemsFile;

// Reads a string field and maps it with `parse`, whose empty result means the text matches no
// value. The dereference after the check relies on Fail not returning, so Fail has to throw here.
template <class Enum, class Parse>
Enum ReadEnum(TableEntry& entry, const char* field, Parse parse) {
    auto parsed = parse(entry.String(field));
    if (!parsed) entry.Fail(field, "is not a known value");
    return *parsed;
}

// Gives a non-owning pointer to the named item, which belongs to `tables.allItems`. The
// definitions sit behind unique_ptr, so the pointer stays good even when that vector grows. An
// unknown name goes to Fail, so callers can store the result without a null check.
const Inventory_Script* ResolveItem(TableEntry& entry, const char* field, const GameTables& tables,
                                    const std::string& itemName) {
    const Inventory_Script* found = tables.FindItemByName(itemName);
    if (!found) entry.Fail(field, "names no item \"" + itemName + "\"");
    return found;
}
}  // namespace

// Runs before the entry has been read, so it has to cope with JSON of the wrong shape. An entry
// that is no object, or whose itemName is missing or not a string, is labelled by its index alone:
// the fourth one becomes "3".
std::string ItemTableReader::Label(const nlohmann::json& table, std::size_t index) {
    std::string label = std::to_string(index);
    const auto& item = table[index];
    if (item.is_object()) {
        auto name = item.find("itemName");
        if (name != item.end() && name->is_string())
            label += " \"" + name->get<std::string>() + "\"";
    }
    return label;
}

// Appends one definition per list entry, in list order. Value ranges are not judged here;
// TableCheck does that on the finished tables.
void ItemTableReader::Load(const nlohmann::json& items, GameTables& tables) {
    if (!items.is_array()) throw TableError(kFile, "", "", "must be a list of items");
    // Kept for Finalize, which reads the reference fields from the same JSON again. Only the
    // address is stored, not a copy.
    table = &items;
    std::vector<TableError::Fault> faults;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The try sits inside the loop so that a broken entry does not hide the faults of the
        // entries after it.
        try {
            TableEntry entry(kFile, Label(items, i), items[i]);
            std::unique_ptr<Inventory_Script> item;
            // The presence of healAmount alone picks the class: with the field the entry becomes
            // an ItemCreator, without it a plain Inventory_Script. The field is set before the
            // pointer moves to the base type, through which all the shared fields are filled
            // below.
            if (entry.Has("healAmount")) {
                auto creator = std::make_unique<ItemCreator>();
                creator->healAmount = entry.Float("healAmount");
                item = std::move(creator);
            } else {
                item = std::make_unique<Inventory_Script>();
            }
            Inventory_Script& d = *item;
            d.id = entry.Int("id");
            d.itemName = entry.String("itemName");
            d.maximumAmount = entry.Int("maximumAmount");
            d.startDurability = entry.Int("startDurability");
            d.itemTemplate = entry.String("itemTemplate");
            d.itemTemplateForUsage = entry.String("itemTemplateForUsage");
            d.icon = entry.String("icon");
            d.itemType = ReadEnum<ItemType>(entry, "itemType", ParseItemType);
            d.clothType = ReadEnum<ClothType>(entry, "clothType", ParseClothType);
            d.itemDescription = entry.String("itemDescription");
            d.isConsumeable = entry.Bool("isConsumeable");
            d.isPlacementable = entry.Bool("isPlacementable");
            d.isSkinable = entry.Bool("isSkinable");
            d.isRepairable = entry.Bool("isRepairable");
            d.isThrowable = entry.Bool("isThrowable");
            d.inHandName = entry.String("inHandName");
            d.longRangeWeapon = entry.Bool("longRangeWeapon");
            d.capacity = entry.Int("capacity");
            entry.OptionalString("ammoResource");  // resolved in Finalize
            d.damage = entry.Int("damage");
            d.range = entry.Float("range");
            d.rateOfFire = entry.Int("rateOfFire");
            d.aimCone = entry.Float("aimCone");
            d.reloadTime = entry.Float("reloadTime");
            d.treeHitSound = entry.String("treeHitSound");
            d.oreHitSound = entry.String("oreHitSound");
            // Read without keeping the value, like craft and specialYields below: the items and
            // recipes they refer to may not exist yet, so Finalize reads all three again.
            entry.OptionalString("SmeltingResult");
            d.recyclable = entry.Bool("recyclable");
            entry.OptionalInt("craft");
            entry.Array("specialYields");
            d.researchable = entry.Bool("researchable");
            d.researchCost = entry.Int("researchCost");
            d.damageToWoodenBuildings = entry.Float("damageToWoodenBuildings");
            d.damageToStoneBuildings = entry.Float("damageToStoneBuildings");
            d.damageToMetalBuildings = entry.Float("damageToMetalBuildings");
            d.damageToCabinet = entry.Float("damageToCabinet");
            d.damageToObjects = entry.Float("damageToObjects");
            d.damageToWoodenDoor = entry.Float("damageToWoodenDoor");
            d.damageToMetalDoor = entry.Float("damageToMetalDoor");
            d.changeHealth = entry.Float("changeHealth");
            d.changeHunger = entry.Float("changeHunger");
            d.changeThirst = entry.Float("changeThirst");
            d.Projectile = entry.Int("Projectile");
            d.MeleeMelee = entry.Int("MeleeMelee");
            d.BiteBite = entry.Int("BiteBite");
            d.RadiationRadiation = entry.Int("RadiationRadiation");
            d.ColdCold = entry.Int("ColdCold");
            entry.Finish();
            // Reached only when the whole entry was read, so a half-filled definition never enters
            // the table.
            tables.allItems.push_back(std::move(item));
        } catch (const TableError& error) {
            faults.insert(faults.end(), error.Faults().begin(), error.Faults().end());
        }
    }
    // Finalize depends on this throw. A skipped entry would shift all later definitions: if entry
    // 2 failed, entry 3 would sit at position 2 and be paired with the wrong JSON.
    if (!faults.empty()) throw TableError(std::move(faults));
}

// Needs a completed Load on this reader, since `table` is null before it, and the recipes in
// `tables`. Run it once per load: yields are appended, so a second run would list each of them
// twice.
void ItemTableReader::Finalize(GameTables& tables) const {
    std::vector<TableError::Fault> faults;
    for (std::size_t i = 0; i < tables.allItems.size(); ++i) {
        try {
            TableEntry entry(kFile, Label(*table, i), (*table)[i]);
            Inventory_Script& d = *tables.allItems[i];
            // An empty string means the item has no such reference and leaves the pointer as it
            // was; a name that is given must resolve.
            if (auto name = entry.OptionalString("ammoResource"); !name.empty())
                d.ammoResource = ResolveItem(entry, "ammoResource", tables, name);
            if (auto name = entry.OptionalString("SmeltingResult"); !name.empty())
                d.SmeltingResult = ResolveItem(entry, "SmeltingResult", tables, name);
            // -1 stands for "no recipe", as 0 is a valid recipe id. Other numbers, negative ones
            // included, must be found in the recipe table.
            if (int recipe = entry.OptionalInt("craft"); recipe != -1) {
                d.craft = tables.FindRecipe(recipe);
                if (!d.craft) entry.Fail("craft", "names no recipe " + std::to_string(recipe));
            }
            const auto& yields = entry.Array("specialYields");
            for (std::size_t y = 0; y < yields.size(); ++y) {
                // Each yield gets its own entry, labelled with its item and position, so a fault
                // in the second one points to "specialYields[1]" of that item.
                TableEntry yield(kFile, entry.Label() + " specialYields[" + std::to_string(y) + "]",
                                 yields[y]);
                Recycling r;
                r._item = ResolveItem(yield, "_item", tables, yield.String("_item"));
                r._amount = yield.Int("_amount");
                r._chance = yield.Float("_chance");
                yield.Finish();
                d.specialYields.push_back(r);
            }
        } catch (const TableError& error) {
            faults.insert(faults.end(), error.Faults().begin(), error.Faults().end());
        }
    }
    if (!faults.empty()) throw TableError(std::move(faults));
}

}  // namespace game
