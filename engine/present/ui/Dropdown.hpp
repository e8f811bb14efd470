#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/present/Color.hpp"
#include "engine/present/ui/Selectable.hpp"
#include "engine/present/ui/UiEvent.hpp"

namespace engine {

class GameObject;

// A choice among text options. A tap opens a list of the options below it (real UI objects,
// on top of its canvas); a tap on an option chooses it, a tap elsewhere closes the list.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    float fontSize = 14;
    Color textColor = Color::Black();
    Color listColor{0.95f, 0.95f, 0.95f, 1};
    float itemHeight = 30;
    UiEvent<int> onValueChanged;

    ~Dropdown() override;
    void Configure(const FieldReader& fields) override;
    unsigned HandledPointerEvents() const override {
        return PointerHandler::Down | PointerHandler::Up | PointerHandler::Click;
    }

    int Value() const { return value; }
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    std::string CaptionText() const;

    void Show();
    void Hide();
    bool IsExpanded() const { return bool(list); }
    GameObject* List() const { return list.Get(); }

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnDisable() override;

private:
    void Set(int index, bool notify);

    int value = 0;
    Ref<GameObject> list;
    Ref<GameObject> blocker;
};

}  // namespace engine
