#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Button;
class ProtectedStorage;
class World;
}  // namespace engine

namespace game {

class ServerListUpdater;

// A client without a window that plays by itself (`--headless --bot`): signs in with the
// development account, waits for the lobby's server list, taps the first server it may join
// and then logs every few seconds what it sees: whether it is connected, its character's
// position once it has one, and the last online count the server told it.
class HeadlessBot : public engine::Component {
public:
    enum class Phase { WaitingForList, Joining, Joined };

    double reportInterval = 5;

    // The bot's entry point: with a development account name, adds its sign-in too (the menu
    // scene, when loaded, opens the lobby the same way). The bot's object is kept across
    // scene loads.
    static HeadlessBot& Install(engine::World& world, const std::string& devAccount = {},
                                std::shared_ptr<engine::ProtectedStorage> storage = nullptr);

    Phase GetPhase() const { return phase; }
    std::optional<int> ToldOnlineCount() const { return *told; }
    std::string JoinedServer() const { return joinedServer; }
    // The entry button of the first server the list shows and allows joining; null when none.
    static engine::Button* FirstJoinableEntry(const ServerListUpdater& list, std::string* name);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Run();
    void Report();
    bool JoinDidNotStart(double tappedAt);

    Phase phase = Phase::WaitingForList;
    std::string joinedServer;
    std::shared_ptr<std::optional<int>> told = std::make_shared<std::optional<int>>();
};

}  // namespace game
