/*
 * Drives a client with no player through a polling routine: it waits for a server list, clicks an
 * entry, watches whether the join gets going, and then reports at intervals. The phase field
 * carries this progress, and a join that does not start sends it back to waiting. The online count
 * comes by another path: a log sink set up in Awake reads it from the client's own log lines into
 * a shared slot that the report prints.
 */
#include "game/connection/bot/HeadlessBot.hpp"

#include <cstdio>

#include "engine/core/World.hpp"
#include "engine/net/NetworkClient.hpp"
#include "engine/net/NetworkIdentity.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/signin/DevSignIn.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/connection/PlayerManager.hpp"
#include "game/connection/ServerListUpdater.hpp"
#include "game/core/ClientInfo.hpp"

namespace game {

namespace {

// Seconds after a click before a join may be judged not to have started.
constexpr double kRetryAfter = 5;

// The counts and port arrive as text, and one that cannot be parsed rules the server out. With a
// maximum of 10, a server with 9 online is joinable and one with 10 is not.
bool Joinable(const ServerInfo& info, const std::string& role) {
    if (info.Maintenance || !ServerListUpdater::Lists(info, role)) return false;
    auto online = ServerListUpdater::ParseInteger(info.ServerOnline);
    auto maxOnline = ServerListUpdater::ParseInteger(info.MaxOnline);
    return online && maxOnline && *online < *maxOnline &&
           ServerListUpdater::ParsePort(info.ServerPort);
}

}  // namespace

// Without an account name no sign-in is added and the storage goes unused; the bot then just waits
// for a list to appear.
HeadlessBot& HeadlessBot::Install(engine::World& world, const std::string& devAccount,
                                  std::shared_ptr<engine::ProtectedStorage> storage) {
    engine::GameObject& object = world.CreateObject("HeadlessBot");
    world.KeepAcrossScenes(object);
    if (!devAccount.empty()) {
        auto& signIn = object.AddComponent<DevSignIn>();
        signIn.accountName = devAccount;
        signIn.storage = std::move(storage);
        signIn.onSignedIn = [&world](const std::string& nickname) {
            LoadingSceneManager::ContinueSignedIn(world, nickname);
        };
    }
    return object.AddComponent<HeadlessBot>();
}

// Goes through the records in list order, then looks for the row whose label shows that record's
// name. A joinable server whose row is not there yet is passed over for the next one.
engine::Button* HeadlessBot::FirstJoinableEntry(const ServerListUpdater& list, std::string* name) {
    engine::GameObject* parent = list.serverListParent.Get();
    if (!parent) return nullptr;
    for (const ServerInfo& info : list.serverInfoList) {
        if (!Joinable(info, list._role)) continue;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            engine::GameObject* entry = parent->Child(i);
            // Rows being destroyed can still be children of the parent, for example while the list
            // is refreshed.
            if (entry->IsDestroying() || !entry->Child(0)) continue;
            auto* label = entry->Child(0)->GetComponentInChildren<engine::Text>(true);
            auto* button = entry->GetComponent<engine::Button>();
            if (label && button && label->text == info.ServerName) {
                if (name) *name = info.ServerName;
                return button;
            }
        }
    }
    return nullptr;
}

// The sink holds the slot weakly, so once the bot is gone it ignores entries instead of writing to
// freed memory.
void HeadlessBot::Awake() {
    // What the server told this client, seen in the log where the player object writes it.
    std::weak_ptr<std::optional<int>> slot = told;
    GetWorld().GetLog().AddSink([slot](const engine::Log::Entry& entry) {
        auto target = slot.lock();
        if (!target || entry.text.rfind(PlayerManager::kOnlineCountLine, 0) != 0) return;
        // Only the text after the prefix is parsed; if it is no integer, the last known count
        // stays.
        if (auto value = ServerListUpdater::ParseInteger(
                entry.text.substr(PlayerManager::kOnlineCountLine.size())))
            *target = static_cast<int>(*value);
    });
}

void HeadlessBot::Start() {
    GetWorld().GetLog().Info("Bot: waiting for the server list");
    StartRoutine(Run());
}

// Checks four times a second. While waiting for the list each pass ends early, so reports begin
// only after a click. Once joined, the phase no longer changes: a lost connection shows up in the
// reports and is not retried.
engine::Routine HeadlessBot::Run() {
    engine::World& world = GetWorld();
    double nextReport = 0;
    double tappedAt = 0;
    while (true) {
        co_await engine::WaitSeconds{0.25};
        if (phase == Phase::WaitingForList) {
            ServerListUpdater* list = world.FindObjectOfType<ServerListUpdater>();
            std::string name;
            engine::Button* entry = list ? FirstJoinableEntry(*list, &name) : nullptr;
            if (!entry) continue;
            world.GetLog().Info("Bot: joining " + name);
            // Keeps the name of the last server clicked, even if that join never starts.
            joinedServer = name;
            phase = Phase::Joining;
            entry->Click();
            tappedAt = world.GetClock().Time();
            // The first report comes one interval after the click: clicked at 12 with an interval
            // of 5, it is due at 17.
            nextReport = tappedAt + reportInterval;
            continue;
        }
        // Tested before the connection check, so a failed attempt goes back to the list without a
        // report.
        if (phase == Phase::Joining && JoinDidNotStart(tappedAt)) {
            world.GetLog().Info("Bot: the join did not start; trying again");
            phase = Phase::WaitingForList;
            continue;
        }
        if (phase == Phase::Joining && engine::NetworkClient::Of(world).IsConnected()) {
            phase = Phase::Joined;
            world.GetLog().Info("Bot: connected to " + joinedServer);
        }
        if (world.GetClock().Time() >= nextReport) {
            nextReport = world.GetClock().Time() + reportInterval;
            Report();
        }
    }
}

bool HeadlessBot::JoinDidNotStart(double tappedAt) {
    engine::World& world = GetWorld();
    // Still in the lobby a while after the tap: the server was full or could not be read.
    if (world.GetClock().Time() - tappedAt < kRetryAfter) return false;
    // With the server list gone the lobby has been left, so the join is taken to be under way.
    if (!world.FindObjectOfType<ServerListUpdater>()) return false;
    MyNetworkManager* manager = MyNetworkManager::Instance(world);
    // A missing manager counts as not connecting. Both the manager and the network client must be
    // idle before another click, so an attempt in progress is not doubled.
    return !(manager && manager->Connecting()) && !engine::NetworkClient::Of(world).Active();
}

void HeadlessBot::Report() {
    engine::World& world = GetWorld();
    std::string line = "Bot: ";
    line += engine::NetworkClient::Of(world).IsConnected() ? "connected" : "not connected";
    std::string where = "no character yet";
    int others = 0;
    for (ClientInfo* info : world.FindObjectsOfType<ClientInfo>()) {
        engine::NetworkIdentity* identity = info->NetIdentity();
        // A character without a network identity counts among the others too.
        if (!identity || !identity->IsOwned()) {
            ++others;
            continue;
        }
        engine::Vec3 p = info->GetTransform().Position();
        char text[96];
        std::snprintf(text, sizeof text, "character at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
        where = text;
    }
    line += ", " + where + ", other characters seen: " + std::to_string(others) +
            ", online count told: ";
    // The outer pointer is set from construction on; the inner value is empty until the first
    // count is logged.
    line += *told ? std::to_string(**told) : "none";
    world.GetLog().Info(line);
}

}  // namespace game
