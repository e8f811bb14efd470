#include "game/world/GameManager.hpp"

#include <functional>

#include "engine/assets/SceneLoader.hpp"

#include "game/world/LocalTime.hpp"
#include "game/world/UpkeepBlock.hpp"
#include "game/world/UpkeepCabinet.hpp"
#include "game/world/UpkeepRegistry.hpp"
#include "game/world/tables/NetworkSpawner.hpp"
#include "game/world/tables/ServerStartPlan.hpp"
#include "game/world/tables/WorldContent.hpp"

namespace game {

void GameManager::Awake() {
    engine::LastWoken<GameManager>::Claim(*this);
    engine::World& world = GetWorld();
    // A copy made by the scene loader takes what the program set up for this world.
    const WorldContent& content = world.Statics<WorldContent>();
    if (!tables) tables = content.tables;
    if (!spawner) spawner = content.spawner;
    if (!upkeep) upkeep = content.upkeep;
    if (!world.ServerActive()) return;
    world.GetLog().Info("SERVER GAME SCENE");
    StartRoutine(CheckTimeLoop());
}

void GameManager::Start() {
    engine::World& world = GetWorld();
    if (!world.ServerActive()) return;
    if (!tables) {
        world.GetLog().Error("GameManager: no content tables; start objects not made");
        return;
    }
    if (!spawner) world.GetLog().Error("GameManager: no network spawner; start objects not made");
    for (const SpawnOrder& order : ServerStartPlan::Recyclers(*tables))
        if (spawner) spawner->SpawnOnNetwork(order);
    // The scene's objects are made over a few frames: the client-only ones that come after this
    // one may not exist yet.
    if (engine::SceneLoader::Of(world).IsLoading())
        StartRoutine(FinishStartOnceLoaded());
    else
        FinishStart();
}

engine::Routine GameManager::FinishStartOnceLoaded() {
    engine::SceneLoader* loader = &engine::SceneLoader::Of(GetWorld());
    engine::WaitUntil loaded{[loader] { return !loader->IsLoading(); }};
    co_await loaded;
    FinishStart();
}

void GameManager::FinishStart() {
    DestroyClientOnlyObjects();
    // The yaws are drawn even without a spawner, so the random sequence does not depend on it.
    for (const SpawnOrder& order : ServerStartPlan::Objects(*tables, GetWorld().GetRandom()))
        if (spawner) spawner->SpawnOnNetwork(order);
}

void GameManager::DestroyClientOnlyObjects() {
    engine::World& world = GetWorld();
    for (const std::string& name : tables->ForDestroyOnServer)
        if (engine::GameObject* object = world.FindObject(name)) world.Destroy(object);
}

engine::Routine GameManager::CheckTimeLoop() {
    while (true) {
        CheckTime();
        co_await engine::WaitSeconds{CheckTimeInterval};
    }
}

void GameManager::CheckTime() {
    engine::World& world = GetWorld();
    LocalTime now = LocalTime::From(world.GetClock().LocalNow());
    if (now.minute != 0 && now.minute != 30) return;
    world.GetLog().Info("CheckTime ||| Current date and time: " + now.Text());
    if (upkeep) RunUpkeep(*upkeep);
}

void GameManager::RunUpkeep(UpkeepRegistry& registry) {
    // Destruction takes effect at the end of the frame, so the lists stay valid during the pass.
    for (UpkeepCabinet* cabinet : registry.Cabinets()) {
        const bool wood = cabinet->ScarcityCheckWood();
        const bool stone = cabinet->ScarcityCheckStone();
        const bool metal = cabinet->ScarcityCheckMetal();
        std::function<void(UpkeepBlock&)> unkept;
        // With every material paid for, no claimed block takes damage.
        if (!wood || !stone || !metal)
            unkept = [wood, stone, metal](UpkeepBlock& block) {
                const int level = block.BuildingLevel();
                if ((level == 1 && !wood) || (level == 2 && !stone) || (level == 3 && !metal))
                    block.TakeDamage(UnkeptBlockDamage);
            };
        cabinet->SettlePeriod(wood || stone || metal, unkept);
    }
    for (UpkeepBlock* block : registry.Blocks())
        if (!block->IsPrivated()) block->TakeDamage(UnkeptBlockDamage);
}

}  // namespace game
