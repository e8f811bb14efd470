/*
 * Takes a chat line from the owner's input field to the server and shows relayed lines on a
 * client. SendMessageToServer passes the typed text to CmdNewMessage, which checks the sender's
 * name and cleans the text before handing it to the relay. RpcNewMessage finds the receiving
 * client's own character and gives the line to NewMessage there. Configure must run before Awake,
 * because Awake resolves the child paths that Configure reads. The cooldown flag holds back only
 * the local sender; the server asks the relay for a turn separately.
 */
#include "game/player/ChatManager.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/assets/Assets.hpp"
#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/anim/Animator.hpp"
#include "engine/present/ui/InputField.hpp"
#include "engine/present/ui/Text.hpp"
#include "game/core/ChatRelay.hpp"
#include "game/core/ClientInfo.hpp"
#include "game/core/OwnNickName.hpp"
#include "game/player/ChatText.hpp"
#include "game/player/MobileCharacterController.hpp"
#include "game/world/tiles/FarhollowChunkSystem.hpp"

namespace game {

ChatManager::ChatManager() {
    // One line per 8 s is the rule (checked per account in the hub); the budget only keeps a
    // flood from reaching that check.
    RegisterCommand("CmdNewMessage", &ChatManager::CmdNewMessage, engine::CallBudget::Calls(1, 3));
    RegisterClientRpc("RpcNewMessage", &ChatManager::RpcNewMessage);
}

void ChatManager::Configure(const engine::FieldReader& fields) {
    fields.Read("messageTemplate", messageTemplate);
    fields.Read("chatParent", chatParentPath);
    fields.Read("animator", animatorPath);
    fields.Read("inputField", inputFieldPath);
    fields.Read("maxCharacterCount", maxCharacterCount);
}

void ChatManager::Awake() {
    engine::GameObject& self = GetGameObject();
    mobileCharacterController = self.GetComponent<MobileCharacterController>();
    auto child = [&](const std::string& path) { return self.FindChild(path); };
    chatParent = child(chatParentPath);
    animator = self.FindChildComponent<engine::Animator>(animatorPath);
    inputField = self.FindChildComponent<engine::InputField>(inputFieldPath);
    if (engine::InputField* input = inputField.Get())
        input->onValueChanged.AddListener(
            [chat = engine::Ref<ChatManager>(this)](const std::string& text) {
                // The listener captures a Ref and tests it, so a change event arriving after this
                // component is gone does nothing.
                if (chat) chat->OnInputValueChanged(text);
            });
}

void ChatManager::OnInputValueChanged(const std::string& newText) {
    engine::InputField* input = inputField.Get();
    // A negative configured count is raised to 0 first, since converting it to size_t would give a
    // huge limit.
    const std::string cut = ChatText::CutToUtf16Units(
        newText, static_cast<std::size_t>(std::max(maxCharacterCount, 0)));
    // The cut is a prefix of the typed text, so comparing sizes is enough to detect a change.
    // Writing it back without notifying keeps this handler from calling itself.
    if (input && cut.size() != newText.size()) input->SetTextWithoutNotify(cut);
}

void ChatManager::SendMessageToServer() {
    engine::InputField* input = inputField.Get();
    if (cooldownActive || !input || input->GetText().empty()) return;
    const OwnNickName* own = OwnNickName::Of(GetWorld());
    // Without an OwnNickName the name goes out empty, and the server drops the line because it
    // accepts only a non-empty bound nickname.
    SendCommand(&ChatManager::CmdNewMessage, own ? own->MyNickName() : std::string(),
                input->GetText());
    input->SetTextWithoutNotify("");
    // The wait starts on sending, whatever the server decides, so a rejected line also costs the
    // full 8 seconds.
    cooldownActive = true;
    StartRoutine(Cooldown());
}

engine::Routine ChatManager::Cooldown() {
    co_await engine::WaitSeconds{CooldownSeconds};
    cooldownActive = false;
}

void ChatManager::ShowHideChat() {
    if (engine::Animator* panel = animator.Get()) panel->SetBool("Shown", !panel->GetBool("Shown"));
}

std::string ChatManager::LineText(const std::tm& localTime, const std::string& username,
                                  const std::string& message) {
    char time[16];
    std::strftime(time, sizeof time, "%H:%M:%S", &localTime);
    return "[" + std::string(time) + "] <color=yellow>" + ChatText::Plain(username) +
           "</color>: " + message;
}

void ChatManager::NewMessage(const std::string& username, const std::string& message) {
    const std::time_t now = std::chrono::system_clock::to_time_t(GetWorld().GetClock().LocalNow());
    std::tm local{};
    gmtime_r(&now, &local);  // the clock's local time already has its offset applied
    const std::string text = LineText(local, username, message);
    engine::GameObject* parent = chatParent.Get();
    if (!parent) return;
    engine::GameObject* line = engine::Assets::Of(GetWorld()).Instantiate(messageTemplate, parent);
    if (!line) return;
    // The text is recorded only once its object exists, which keeps this list in step with the
    // children of the parent.
    lines.push_back(text);
    // Lines being destroyed this frame still count as children until the frame ends.
    std::vector<engine::GameObject*> live;
    for (engine::GameObject* child : parent->GetTransform().Children())
        if (!child->IsDestroying()) live.push_back(child);
    // The new line is already counted here. With 44 lines shown, the next makes 45, so the first
    // child and the first text go together; one removal is enough because each call adds one line.
    if (live.size() > MaxLines) {
        GetWorld().Destroy(live.front());
        lines.erase(lines.begin());
    }
    auto* label = line->GetComponent<engine::Text>();
    if (!label) label = line->GetComponentInChildren<engine::Text>(true);
    if (!label) {
        GetWorld().GetLog().Error("The chat line template has no text component");
        return;
    }
    label->text = text;
}

void ChatManager::CmdNewMessage(const std::string& username, const std::string& message) {
    const MobileCharacterController* controller = mobileCharacterController.Get();
    const ClientInfo* client = GetGameObject().GetComponent<ClientInfo>();
    ChatRelay* relay = ChatRelay::Of(GetWorld());
    if (!controller || !client || !relay || client->PlayerId.empty()) return;
    // The name must be the one bound to this character.
    if (controller->forServerCurrentModelClientNickname.empty() ||
        username != controller->forServerCurrentModelClientNickname)
        return;
    // The limit is the constant, not the configurable maxCharacterCount, so a client configured
    // above 80 can send lines that are dropped here.
    const std::optional<std::string> cleaned = ChatText::Clean(message, MaxMessageUnits);
    // The turn is requested last, so a line that fails cleaning does not use one up.
    if (!cleaned || !relay->TakeChatTurn(client->PlayerId)) return;
    relay->SendMessageToClients(username, *cleaned);
}

void ChatManager::RpcNewMessage(const std::string& username, const std::string& message) {
    // The call may arrive on another player's copy, so the panel is reached through the local
    // character. Until that character exists, the line is dropped.
    const FarhollowChunkSystem* chunks = FarhollowChunkSystem::Instance(GetWorld());
    engine::GameObject* own = chunks ? chunks->character.Get() : nullptr;
    if (ChatManager* chat = own ? own->GetComponent<ChatManager>() : nullptr)
        chat->NewMessage(username, message);
}

}  // namespace game
