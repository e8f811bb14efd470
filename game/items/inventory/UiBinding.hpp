#pragma once

#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/ui/Button.hpp"

namespace game::ui {

// The object at a child path of `root` (or its component T); empty for an empty or absent path.
template <class T>
void Bind(const engine::GameObject& root, std::string_view path, engine::Ref<T>& out) {
    engine::GameObject* found = root.FindChild(path);
    if constexpr (std::is_same_v<T, engine::GameObject>)
        out = found;
    else
        out = found ? found->GetComponent<T>() : nullptr;
}

inline void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* target = object.Get()) target->SetActive(on);
}

// Runs `action` on every press of the object's button (nothing when it has none).
inline void OnClick(engine::GameObject* object, std::function<void()> action) {
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(std::move(action));
}

}  // namespace game::ui
