#pragma once

#include <ctime>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class InputField;
}

namespace game {

// The administrators' form in the lobby: writes a game server's record and bans devices. The
// backend takes these writes only from accounts with the role "Admin"; the form shows only for
// them.
//   {"type": "ServerRecordWriter", "form": "Form", "serverNameInput": "Form/Name", ...,
//    "writeButton": "Form/Write", "deviceIdInput": "Form/DeviceId",
//    "banReasonInput": "Form/Reason", "banButton": "Form/Ban"}
class ServerRecordWriter : public engine::Component {
public:
    engine::Ref<engine::InputField> serverNameInput;
    engine::Ref<engine::InputField> serverIPInput;
    engine::Ref<engine::InputField> serverPortInput;
    engine::Ref<engine::InputField> maxOnlineInput;
    engine::Ref<engine::InputField> deviceIdInput;
    engine::Ref<engine::InputField> banReasonInput;
    engine::Ref<engine::GameObject> form;

    // "yyyy-MM-ddTHH:mm:ssZ" of a UTC time.
    static std::string UtcTimestamp(std::time_t time);

    void Configure(const engine::FieldReader& fields) override;

    void WriteServerData();
    void AddBlockedDevice(const std::string& deviceId, const std::string& reason);

protected:
    void Awake() override;
    void Start() override;

private:
    std::string formPath, namePath, addressPath, portPath, maxPath, devicePath, reasonPath,
        writePath, banPath;
};

}  // namespace game
