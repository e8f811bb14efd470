#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The older sign-in screen's windows, one shown at a time (the first is the one the template
// leaves active). Buttons may switch to a window.
//   {"type": "UIManager", "windows": ["Title", "SignIn", "Account"],
//    "windowButtons": {"Title/SignIn": 1}} (child paths under this object)
class UIManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> windows;

    void Configure(const engine::FieldReader& fields) override;

    // Hides every window, then shows the one at `window` (none for an index out of range).
    void ChangeWindows(int window);

protected:
    void Awake() override;

private:
    std::vector<std::string> windowPaths;
    nlohmann::json windowButtons = nlohmann::json::object();
};

}  // namespace game
