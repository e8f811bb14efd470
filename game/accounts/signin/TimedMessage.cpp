/*
 * Sets the text before the holder appears, so an old message is not seen, then hides it from a
 * routine whose Ref lets it skip a holder destroyed during the wait.
 */
#include "game/accounts/signin/TimedMessage.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

engine::Routine TimedMessage::HideLater(engine::Ref<engine::GameObject> holder) {
    co_await engine::WaitSeconds{kSeconds};
    if (holder) holder->SetActive(false);
}

void TimedMessage::Show(engine::Component& owner, engine::GameObject* holder,
                        const std::string& text) {
    if (!holder) return;
    if (auto* label = holder->GetComponentInChildren<engine::Text>(true)) label->text = text;
    holder->SetActive(true);
    owner.StartRoutine(HideLater(holder));
}

}  // namespace game
