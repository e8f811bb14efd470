#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

class ShowTargetHealth;

// The keypad: collects four digits, lighting one indicator per digit, then hands the code to
// the target panel and starts over.
class CodeLockEntering : public engine::Component {
public:
    // Authored fields, child paths: "entered" (four indicators), "digitButtons" (ten buttons,
    // the digits 0 to 9 in order).
    void Configure(const engine::FieldReader& fields) override;

    // Finds the indicators and binds the digit buttons; once. The keypad starts hidden, so the
    // target panel asks for it.
    void Bind();
    void EnterCodeNumber(int number);
    // Indicators off, code 0 0 0 0, no digit entered.
    void Clear();

    std::array<std::int32_t, 4> code{0, 0, 0, 0};
    std::vector<engine::Ref<engine::GameObject>> entered;
    int currentEntering = 0;
    engine::Ref<ShowTargetHealth> showTargetHealth;

protected:
    void Awake() override;

private:
    std::vector<std::string> enteredPaths, digitPaths;
    bool bound = false;
};

}  // namespace game
