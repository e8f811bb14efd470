/*
 * Keeps the lobby's server buttons in step with the backend and takes a click through to a
 * connection. Control runs through asynchronous steps: Start asks for the role, the role's
 * completion opens the listener, and each complete value event rebuilds the buttons from
 * serverInfoList. A click checks maintenance, reads the record again for a fresh player count,
 * then checks fullness and port before connecting. The role must be stored before any drawing,
 * since it decides which entries appear. Counts and ports stay text until a join needs them as
 * numbers.
 */
#include "game/connection/ServerListUpdater.hpp"

#include <cctype>
#include <charconv>

#include "backend/client/BackendClient.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/AppQuit.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/connection/LoadingSceneManager.hpp"
#include "game/connection/MyNetworkManager.hpp"
#include "game/core/NoticePanel.hpp"

namespace game {

namespace {

// The text of a record value: a text, or a whole number written by hand as a number.
std::optional<std::string> TextOf(const nlohmann::json& value) {
    // A string passes unchanged and an integer becomes its digits, so "7777" and 7777 both give
    // "7777". Null, fractions and booleans give none, which callers treat as a missing field.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return value.dump();
    return std::nullopt;
}

// A flag: true or false, or their text in any letter case.
std::optional<bool> FlagOf(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Looks up a field without inserting it. A missing key yields a shared null value, which TextOf
// and FlagOf both turn into none, so absent and wrongly typed fields take the same path. It is
// static because the function returns a reference that must outlive the call.
const nlohmann::json& Child(const nlohmann::json& record, const char* key) {
    static const nlohmann::json none;
    auto found = record.find(key);
    return found == record.end() ? none : *found;
}

}  // namespace

// Both comparisons are exact and case-sensitive, so an empty role, as left by a missing role
// record, hides "LocalTest".
bool ServerListUpdater::Lists(const ServerInfo& info, const std::string& role) {
    return info.ServerName != "LocalTest" || role == "Admin";
}

std::optional<long long> ServerListUpdater::ParseInteger(const std::string& text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" gives 12 and "-3" gives -3, while "12a", " 12", "+12"
    // and an empty text give none. A number too large for long long is reported through the error
    // code and also gives none.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::uint16_t> ServerListUpdater::ParsePort(const std::string& text) {
    auto value = ParseInteger(text);
    // The range is checked before narrowing; otherwise 65537 would wrap round to port 1.
    if (!value || *value < 1 || *value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

// Only stores the paths and the template key; Awake turns the paths into object references, so the
// fields must be read before it runs.
void ServerListUpdater::Configure(const engine::FieldReader& fields) {
    fields.Read("serverIsFullPanel", fullPanelPath);
    fields.Read("serverIsOnMaintenance", maintenancePanelPath);
    fields.Read("serverListParent", listParentPath);
    fields.Read("nickNameHolder", nickNamePath);
    fields.Read("serverButtonTemplate", serverButtonTemplate);
}

void ServerListUpdater::Awake() {
    engine::GameObject& self = GetGameObject();
    // An empty path skips the lookup and leaves the reference as it was, here and for the three
    // below.
    if (!fullPanelPath.empty()) serverIsFullPanel = self.FindChild(fullPanelPath);
    if (!maintenancePanelPath.empty()) serverIsOnMaintenance = self.FindChild(maintenancePanelPath);
    if (!listParentPath.empty()) serverListParent = self.FindChild(listParentPath);
    if (!nickNamePath.empty())
        if (engine::GameObject* holder = self.FindChild(nickNamePath))
            nickNameHolder = holder->GetComponent<engine::Text>();
}

void ServerListUpdater::Start() {
    engine::World& world = GetWorld();
    LoadingSceneManager* loading = LoadingSceneManager::Instance(world);
    if (nickNameHolder && loading) nickNameHolder->text = loading->myNickName;
    backend::BackendClient* backend = BackendAccess::Get(world);
    // A missing backend and a missing signed-in user both end up as an empty optional, so one
    // check covers them.
    auto user = backend ? backend->CurrentUser() : std::nullopt;
    if (!user) {
        world.GetLog().Error("Failed to get servers");
        return;
    }
    GetUserRole(user->uid);
}

void ServerListUpdater::OnDestroy() {
    // Ends the subscription opened in GetUserRole, so the listener does not outlast this
    // component.
    serversListener.Stop();
}

void ServerListUpdater::GetUserRole(const std::string& userId) {
    backend::BackendClient* backend = BackendAccess::Get(GetWorld());
    if (!backend) return;
    // Completions are dropped once this component is gone, so `this` is safe in them.
    backend->Get(
        "users/" + userId + "/role", engine::Ref<ServerListUpdater>(this),
        [this, backend, userId](const backend::BackendResult<backend::DataSnapshot>& result) {
            engine::Log& log = GetWorld().GetLog();
            if (!result.Ok()) {
                log.Error("Error getting user role: " + result.error->message);
                // On screen too, with a way to try again once the backend answers.
                NoticePanel::Show(GetWorld(),
                                  "Could not get the server list: " + result.error->message,
                                  [self = engine::Ref<ServerListUpdater>(this), userId] {
                                      // The notice can still be open after this component has
                                      // gone, so the retry holds a Ref and tests it before use. It
                                      // repeats the whole role request, and the listener opens
                                      // only once that succeeds.
                                      if (self) self->GetUserRole(userId);
                                  });
                return;
            }
            // A missing or non-text role becomes an empty string, and the list is still loaded.
            _role = TextOf(result.value.value).value_or("");
            log.Info("User role: " + _role);
            // Listening starts here rather than in Start because drawing filters by _role; an
            // earlier event would be filtered with a role not yet known.
            serversListener = backend->ListenValue(
                "servers", engine::Ref<ServerListUpdater>(this),
                [this](const backend::ListenerEvent& event) { OnServerDataChanged(event); });
        });
}

void ServerListUpdater::OnServerDataChanged(const backend::ListenerEvent& event) {
    engine::Log& log = GetWorld().GetLog();
    if (event.type == backend::ListenerEvent::Type::Error) {
        log.Error("The server list stopped: " + event.error.message);
        return;
    }
    if (event.type != backend::ListenerEvent::Type::Value) return;
    const nlohmann::json& servers = event.snapshot.value;
    // An empty or non-object value leaves both the stored list and the buttons untouched.
    if (!servers.is_object() || servers.empty()) return;
    serverInfoList.clear();
    for (const auto& [name, record] : servers.items()) {
        std::optional<std::string> online, ip, port, maxOnline;
        std::optional<bool> maintenance;
        if (record.is_object()) {
            online = TextOf(Child(record, "serverOnline"));
            ip = TextOf(Child(record, "serverIP"));
            port = TextOf(Child(record, "serverPort"));
            maxOnline = TextOf(Child(record, "maxOnline"));
            maintenance = FlagOf(Child(record, "maintenance"));
        }
        // All five fields are required. FlagOf gives none for anything but true or false, so a
        // maintenance value of 1 also counts as incomplete.
        if (!online || !ip || !port || !maxOnline || !maintenance) {
            // The entries on screen stay as they were.
            log.Warning("Server record '" + name + "' is incomplete; the list is not redrawn");
            return;
        }
        serverInfoList.emplace_back(name, *online, *ip, *port, *maxOnline, *maintenance);
    }
    UpdateServerButtons();
}

// Rebuilds the entries from scratch: the parent's children are destroyed, then one entry is
// instantiated for each server the role may see. Whatever else sits under that parent is removed
// too.
void ServerListUpdater::UpdateServerButtons() {
    engine::World& world = GetWorld();
    engine::GameObject* parent = serverListParent.Get();
    if (!parent) {
        world.GetLog().Error("The server list has no parent for its entries");
        return;
    }
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) world.Destroy(parent->Child(i));
    engine::Ref<ServerListUpdater> self(this);
    for (const ServerInfo& info : serverInfoList) {
        if (!Lists(info, _role)) continue;
        engine::GameObject* entry =
            engine::Assets::Of(world).Instantiate(serverButtonTemplate, parent);
        if (!entry) return;
        // Starts as null pointers, so a missing child or a child without a Text is caught by the
        // check below.
        engine::Text* labels[3] = {};
        for (std::size_t k = 0; k < 3; ++k)
            if (engine::GameObject* child = entry->Child(k))
                labels[k] = child->GetComponentInChildren<engine::Text>(true);
        auto* button = entry->GetComponent<engine::Button>();
        if (!labels[0] || !labels[1] || !labels[2] || !button) {
            world.GetLog().Error("Server entry template '" + serverButtonTemplate +
                                 "' needs a button and three labels");
            // Removes the half-built entry and stops, since the remaining servers would use the
            // same template.
            world.Destroy(entry);
            return;
        }
        labels[0]->text = info.ServerName;
        labels[1]->text = info.ServerOnline;
        // The limit follows the online count, so 12 players of 50 read as "12" and "/50".
        labels[2]->text = "/" + info.MaxOnline;
        // The server's data is captured by copy because serverInfoList is cleared on the next
        // update, which would leave a reference dangling. The Ref covers a click that comes after
        // this component is destroyed.
        button->onClick.AddListener([self, info] {
            if (self)
                self->ConnectToServer(info.ServerIP, info.ServerPort, info.ServerName,
                                      info.Maintenance, info.MaxOnline);
        });
    }
}

void ServerListUpdater::ConnectToServer(const std::string& InternalServerIP,
                                        const std::string& serverPortString,
                                        const std::string& serverName, bool isOnMaintenance,
                                        const std::string& maxOnlineString) {
    engine::World& world = GetWorld();
    // Uses the flag from when the button was drawn, and returns before any backend request is
    // made.
    if (isOnMaintenance) {
        if (serverIsOnMaintenance) serverIsOnMaintenance->SetActive(true);
        return;
    }
    backend::BackendClient* backend = BackendAccess::Get(world);
    if (!backend) {
        world.GetLog().Error("Failed to get server online status");
        return;
    }
    // The displayed count may be stale, so the record is read again by name. The address, port and
    // limit still come from the button's copy.
    backend->Get("servers/" + serverName, engine::Ref<ServerListUpdater>(this),
                 [this, InternalServerIP, serverPortString, serverName,
                  maxOnlineString](const backend::BackendResult<backend::DataSnapshot>& result) {
                     if (!result.Ok() || !result.value.exists || !result.value.value.is_object()) {
                         GetWorld().GetLog().Error("Failed to get server online status");
                         return;
                     }
                     auto online = TextOf(Child(result.value.value, "serverOnline"));
                     // A missing count is passed as an empty text, which ParseInteger rejects, so
                     // JoinChecked logs a warning and does not connect.
                     JoinChecked(InternalServerIP, serverPortString, serverName, maxOnlineString,
                                 online.value_or(""));
                 });
}

void ServerListUpdater::JoinChecked(const std::string& ip, const std::string& portString,
                                    const std::string& serverName,
                                    const std::string& maxOnlineString,
                                    const std::string& onlineText) {
    engine::World& world = GetWorld();
    auto online = ParseInteger(onlineText);
    auto maxOnline = ParseInteger(maxOnlineString);
    if (!online || !maxOnline) {
        world.GetLog().Warning("Server online count of '" + serverName + "' is not a number");
        return;
    }
    // Compared as numbers, since as text "9" would rank above "10". Reaching the limit already
    // counts as full: 50 of 50 is refused, 49 of 50 goes on.
    if (*online >= *maxOnline) {
        if (serverIsFullPanel) serverIsFullPanel->SetActive(true);
        world.GetLog().Info("Server full");
        return;
    }
    // A port that is not a number is refused here, before anything changes: connecting to
    // port 0 could never work.
    auto port = ParsePort(portString);
    if (!port) {
        world.GetLog().Error("Invalid server port '" + portString + "' of server " + serverName);
        return;
    }
    // A manager set on this component takes precedence over the world's instance.
    MyNetworkManager* manager =
        networkManager ? networkManager.Get() : MyNetworkManager::Instance(world);
    if (!manager) {
        world.GetLog().Error("No network manager to connect with");
        return;
    }
    // The loading panel opens only after every check has passed, so a refused join never leaves it
    // on screen. Without a loading manager the connection still goes ahead.
    if (LoadingSceneManager* loading = LoadingSceneManager::Instance(world)) {
        loading->currentServerName = serverName;
        loading->OpenLoadingPanel();
    }
    manager->ConnectToServer(ip, *port, "Map1");
}

void ServerListUpdater::ExitGame() {
    engine::AppQuit::Request(GetWorld());
}

}  // namespace game
