#pragma once

#include <string>
#include <string_view>

#include "engine/present/Color.hpp"
#include "engine/present/ui/Selectable.hpp"
#include "engine/present/ui/UiEvent.hpp"

namespace engine {

// An editable line of text. A tap focuses it; typed text goes into the focused field; Enter,
// or a tap elsewhere, ends the edit and tells the end-edit listeners.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Password };

    int characterLimit = 0;  // characters (not bytes); 0 for none
    ContentType contentType = ContentType::Standard;
    std::string placeholder;
    float fontSize = 14;
    Color textColor = Color::Black();
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    void Configure(const FieldReader& fields) override;
    unsigned HandledPointerEvents() const override {
        return PointerHandler::Down | PointerHandler::Up | PointerHandler::Click;
    }

    const std::string& GetText() const { return text; }
    // Sets the text (cut to the character limit) and tells the value listeners.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // What is drawn: the text, dots for a password, or the placeholder.
    std::string DisplayText() const;

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit when focused

    // Typing, delivered by the UI to the focused field.
    void Type(std::string_view typed);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnDisable() override;

private:
    std::string Filter(std::string_view typed) const;

    std::string text;
    bool focused = false;
};

}  // namespace engine
