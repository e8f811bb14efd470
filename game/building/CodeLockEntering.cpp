/*
 * Runs the keypad as a four-step counter: each digit button calls EnterCodeNumber, which stores
 * the digit at currentEntering and lights that indicator. The fourth digit resets the keypad and
 * sends the code to the target panel.
 */
#include "game/building/CodeLockEntering.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "game/building/ShowTargetHealth.hpp"
#include "game/items/inventory/UiBinding.hpp"

namespace game {

void CodeLockEntering::Configure(const engine::FieldReader& fields) {
    fields.Read("entered", enteredPaths);
    fields.Read("digitButtons", digitPaths);
}

void CodeLockEntering::Awake() {
    Bind();
}

void CodeLockEntering::Bind() {
    if (bound) return;
    // Both Awake and the target panel can get here first; a second run would append the indicators
    // again.
    bound = true;
    engine::GameObject& self = GetGameObject();
    for (const std::string& path : enteredPaths) ui::Bind(self, path, entered.emplace_back());
    for (std::size_t digit = 0; digit < digitPaths.size(); ++digit)
        ui::OnClick(self.FindChild(digitPaths[digit]),
                    [this, digit] { EnterCodeNumber(static_cast<int>(digit)); });
    Clear();
}

void CodeLockEntering::EnterCodeNumber(int number) {
    // A negative index turns into a huge unsigned one, so the range test below refuses it too.
    const auto position = static_cast<std::size_t>(currentEntering);
    if (position >= code.size()) return;
    code[position] = number;
    if (position < entered.size()) ui::Show(entered[position], true);
    // The third press makes the counter 3 and returns here; the fourth makes it 4 and goes on.
    if (++currentEntering < static_cast<int>(code.size())) return;
    // Cleared before it is handed on: the digits never outlive the four presses.
    const std::array<std::int32_t, 4> full = code;
    Clear();
    if (ShowTargetHealth* panel = showTargetHealth.Get()) panel->EnterCode(full);
}

void CodeLockEntering::Clear() {
    for (const auto& indicator : entered) ui::Show(indicator, false);
    code = {0, 0, 0, 0};
    currentEntering = 0;
}

}  // namespace game
