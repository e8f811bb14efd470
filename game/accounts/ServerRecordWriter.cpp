/*
 * Writes server and ban records to the backend from a form of input fields. Awake resolves the
 * configured child paths, so Configure has to come first; Start hides the form and reveals it only
 * when the backend reports the signed-in user's role as Admin. The two buttons lead to
 * WriteServerData and AddBlockedDevice, which check the typed key, send one update each and log
 * the outcome.
 */
#include "game/accounts/ServerRecordWriter.hpp"

#include "backend/client/BackendClient.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/InputField.hpp"
#include "game/accounts/BackendAccess.hpp"
#include "game/accounts/SignedInUser.hpp"

namespace game {

namespace {
// A field that was not found reads as an empty string, so a missing required field stops the
// server write just as a blank one does.
std::string Text(const engine::Ref<engine::InputField>& input) {
    return input ? input->GetText() : std::string();
}

// Typed names become one key of the record's path, never a deeper path.
bool IsOneKey(const std::string& name) {
    // An empty name would leave the path at "servers/", and "eu/1" would give "servers/eu/1", one
    // level deeper than a record.
    return !name.empty() && name.find('/') == std::string::npos;
}
}  // namespace

std::string ServerRecordWriter::UtcTimestamp(std::time_t time) {
    std::tm parts{};
    // The Z in the format below is literal text and is right only because the time is broken down
    // in UTC here; time 0 gives "1970-01-01T00:00:00Z".
    gmtime_r(&time, &parts);
    // A four-digit year takes 20 characters and the terminator, so 32 bytes leave room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

void ServerRecordWriter::Configure(const engine::FieldReader& fields) {
    fields.Read("form", formPath);
    fields.Read("serverNameInput", namePath);
    fields.Read("serverIPInput", addressPath);
    fields.Read("serverPortInput", portPath);
    fields.Read("maxOnlineInput", maxPath);
    fields.Read("deviceIdInput", devicePath);
    fields.Read("banReasonInput", reasonPath);
    fields.Read("writeButton", writePath);
    fields.Read("banButton", banPath);
}

void ServerRecordWriter::Awake() {
    engine::GameObject& self = GetGameObject();
    auto input = [&](const std::string& path) {
        return self.FindChildComponent<engine::InputField>(path);
    };
    form = self.FindChild(formPath);
    serverNameInput = input(namePath);
    serverIPInput = input(addressPath);
    serverPortInput = input(portPath);
    maxOnlineInput = input(maxPath);
    deviceIdInput = input(devicePath);
    banReasonInput = input(reasonPath);
    // The buttons' listeners share this Ref and test it on each click, because a click may come
    // after the component is gone.
    engine::Ref<ServerRecordWriter> me(this);
    if (auto* write = self.FindChildComponent<engine::Button>(writePath))
        write->onClick.AddListener([me] {
            if (me) me->WriteServerData();
        });
    if (auto* ban = self.FindChildComponent<engine::Button>(banPath))
        ban->onClick.AddListener([me] {
            if (me) me->AddBlockedDevice(Text(me->deviceIdInput), Text(me->banReasonInput));
        });
}

void ServerRecordWriter::Start() {
    if (!form) return;
    // Hidden before the role is requested, so the form stays hidden while the answer is pending,
    // when the request fails, and when nobody is signed in.
    form->SetActive(false);
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    const std::string& uid = SignedInUser::Of(GetWorld()).userId;
    if (!client || uid.empty()) return;
    client->Get("users/" + uid + "/role", engine::Ref<ServerRecordWriter>(this),
                [this](const backend::BackendResult<backend::DataSnapshot>& result) {
                    // The form is tested again because it may have been destroyed while the
                    // request was on its way.
                    if (result.Ok() && result.value.value == "Admin" && form) form->SetActive(true);
                });
}

void ServerRecordWriter::WriteServerData() {
    const std::string name = Text(serverNameInput);
    const std::string address = Text(serverIPInput);
    const std::string port = Text(serverPortInput);
    // The online limit is not among the required fields: left blank, it is stored as an empty
    // string.
    if (name.empty() || address.empty() || port.empty()) return;
    engine::Log& log = GetWorld().GetLog();
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!IsOneKey(name) || !client)
        return log.Error("Failed to add server: the server name must not contain '/'");
    // One merged update: the list never sees half a record.
    nlohmann::json fields = {{"serverOnline", "0"},
                             {"serverIP", address},
                             {"serverPort", port},
                             {"maxOnline", Text(maxOnlineInput)},
                             {"maintenance", false}};
    // Values go out as typed, so port 7777 is stored as the string "7777". Writing under an
    // existing name also sets serverOnline back to "0" and maintenance back to false.
    client->Update("servers/" + name, fields, engine::Ref<ServerRecordWriter>(this),
                   [this](const backend::BackendResult<backend::Done>& result) {
                       engine::Log& log = GetWorld().GetLog();
                       if (result.Ok())
                           log.Info("Server added successfully.");
                       else
                           log.Error("Failed to add server: " + result.error->message);
                   });
}

// The device id is the record's key, so banning the same id again updates that record with the new
// reason and time. The reason may be empty.
void ServerRecordWriter::AddBlockedDevice(const std::string& deviceId, const std::string& reason) {
    engine::Log& log = GetWorld().GetLog();
    backend::BackendClient* client = BackendAccess::Get(GetWorld());
    if (!IsOneKey(deviceId) || !client) return log.Error("Failed to add device: not a device id");
    nlohmann::json fields = {
        {"Blocked", true}, {"Reason", reason}, {"Timestamp", UtcTimestamp(std::time(nullptr))}};
    client->Update("blocked_devices/" + deviceId, fields, engine::Ref<ServerRecordWriter>(this),
                   [this](const backend::BackendResult<backend::Done>& result) {
                       engine::Log& log = GetWorld().GetLog();
                       if (result.Ok())
                           log.Info("Device added successfully.");
                       else
                           log.Error("Failed to add device: " + result.error->message);
                   });
}

}  // namespace game
