#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/net/NetworkBehaviour.hpp"

namespace engine {
class Animator;
class GameObject;
class InputField;
}  // namespace engine

namespace game {

class MobileCharacterController;

// The global chat on the character. The owner types a line and sends it to the server, which
// checks it against the nickname bound to this character, cleans it and relays it through the
// hub to every client; each client shows it on its own character's chat with its local time.
// The chat's parts are child paths of the character:
//   {"type": "ChatManager", "messageTemplate": "ChatLine", "chatParent": "PlayerCanvas/Chat/Lines",
//    "animator": "PlayerCanvas/Chat", "inputField": "PlayerCanvas/Chat/Input"}
class ChatManager : public engine::NetworkBehaviour {
public:
    static constexpr std::size_t MaxLines = 44;
    // The longest line, in UTF-16 units, that the input keeps and the server relays.
    static constexpr std::size_t MaxMessageUnits = 80;
    static constexpr double CooldownSeconds = 8;
    // The server's allowance for a line that arrives early by network jitter.
    static constexpr double CooldownJitter = 0.5;

    ChatManager();
    void Configure(const engine::FieldReader& fields) override;

    // Controls of the owning phone.
    void OnInputValueChanged(const std::string& newText);
    void SendMessageToServer();
    void ShowHideChat();

    // Client: one line, in the receiver's local time, at most 44 kept.
    void NewMessage(const std::string& username, const std::string& message);
    // "[HH:mm:ss] <color=yellow>nick</color>: message", the nickname as plain text.
    static std::string LineText(const std::tm& localTime, const std::string& username,
                                const std::string& message);

    void CmdNewMessage(const std::string& username, const std::string& message);
    void RpcNewMessage(const std::string& username, const std::string& message);

    engine::Ref<engine::GameObject> chatParent;
    engine::Ref<engine::Animator> animator;
    std::string messageTemplate;
    engine::Ref<engine::InputField> inputField;
    int maxCharacterCount = static_cast<int>(MaxMessageUnits);
    bool cooldownActive = false;
    engine::Ref<MobileCharacterController> mobileCharacterController;
    // The texts of the lines shown, oldest first, as many as `chatParent` holds.
    std::vector<std::string> lines;

protected:
    void Awake() override;

private:
    engine::Routine Cooldown();

    std::string chatParentPath, animatorPath, inputFieldPath;
};

}  // namespace game
