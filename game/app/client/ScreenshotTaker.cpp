/*
 * Runs a single routine that waits for the player to be in the world, shows a notice and saves the
 * picture once. The waits are in order: loading finished, then time for the ground, then time for
 * the notice to appear.
 */
#include "game/app/client/ScreenshotTaker.hpp"

#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/core/HUDMessage.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

void ScreenshotTaker::Start() {
    StartRoutine(Take());
}

engine::Routine ScreenshotTaker::Take() {
    engine::World& world = GetWorld();
    // Both instances are looked up on every check, since neither need exist while the menu is
    // open; a missing one counts as not ready.
    auto inWorld = [&world] {
        const FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(world);
        const LoadingSceneManager* loading = LoadingSceneManager::Instance(world);
        return chunks && chunks->character && loading && !loading->LoadingPanelOpen();
    };
    engine::WaitUntil loaded{inWorld};
    co_await loaded;
    co_await engine::WaitSeconds{1.0};  // the ground settles under the character
    HUDMessage::ShowMessage(world, "Screenshot: " + file.filename().string());
    co_await engine::WaitSeconds{0.6};  // the notice has faded in
    const bool saved = engine::Presentation::Of(world).SaveScreenshot(file);
    world.GetLog().Info((saved ? "screenshot written to " : "screenshot failed: ") + file.string());
}

}  // namespace game
