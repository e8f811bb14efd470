/*
 * Holds the text of an editable field as UTF-8, with limits counted in characters, not bytes.
 * Typed input passes through Filter, then the limit, then SetText, which notifies; text set by
 * code skips the filter. Focus lives both in the flag here and in the presentation's UI, so the
 * two are changed together by activating and deactivating.
 */
#include "engine/present/ui/InputField.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/core/World.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/Presentation.hpp"

namespace engine {

namespace {

bool IsContinuation(char c) {
    // Bytes after the first of a UTF-8 character have the top bits 10: in 0xD0 0x96 the second
    // byte masks to 0x80 and the first to 0xC0, so the pair counts once.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CountCharacters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The first `limit` characters of `s`.
std::string_view FirstCharacters(std::string_view s, std::size_t limit) {
    // Cuts just before the first byte of the character beyond the limit, so no character is split:
    // a limit of 2 stops at the third. Shorter text comes back whole.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!IsContinuation(s[i]) && seen++ == limit) return s.substr(0, i);
    return s;
}

}  // namespace

void InputField::Configure(const FieldReader& fields) {
    ConfigureSelectable(fields);
    fields.Read("characterLimit", characterLimit);
    std::string type;
    if (fields.Read("contentType", type)) {
        if (type == "Standard")
            contentType = ContentType::Standard;
        else if (type == "IntegerNumber")
            contentType = ContentType::IntegerNumber;
        else if (type == "DecimalNumber")
            contentType = ContentType::DecimalNumber;
        else if (type == "Password")
            contentType = ContentType::Password;
        else
            fields.Fail("contentType",
                        "expected Standard, IntegerNumber, DecimalNumber or Password");
    }
    fields.Read("placeholder", placeholder);
    fields.Read("fontSize", fontSize);
    ReadColor(fields, "textColor", textColor);
    std::string initial;
    // Read after characterLimit, which cuts it; listeners are not called for the initial text.
    if (fields.Read("text", initial)) SetTextWithoutNotify(initial);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    // A limit of zero or less means no limit.
    text = characterLimit > 0 ? std::string(FirstCharacters(value, std::size_t(characterLimit)))
                              : std::string(value);
}

void InputField::SetText(std::string_view value) {
    std::string before = text;
    SetTextWithoutNotify(value);
    // Compared after the cut, so setting "abcd" over "abc" with a limit of 3 notifies nobody.
    if (text != before) onValueChanged.Invoke(text);
}

std::string InputField::DisplayText() const {
    if (text.empty() && !focused) return placeholder;
    if (contentType == ContentType::Password) return std::string(CountCharacters(text), '*');
    return text;
}

std::string InputField::Filter(std::string_view typed) const {
    std::string kept;
    for (char c : typed) {
        if (c == '\n' || c == '\r' || c == '\t') continue;
        bool digit = c >= '0' && c <= '9';
        // Typing appends, so a minus is accepted only when nothing precedes it in the text or in
        // this input: "-5-" typed into an empty integer field keeps "-5".
        bool sign = c == '-' && text.empty() && kept.empty();
        bool point =
            c == '.' && text.find('.') == std::string::npos && kept.find('.') == std::string::npos;
        // Standard and Password skip both tests, so they lose only line breaks and tabs.
        if (contentType == ContentType::IntegerNumber && !(digit || sign)) continue;
        if (contentType == ContentType::DecimalNumber && !(digit || sign || point)) continue;
        kept += c;
    }
    return kept;
}

void InputField::Type(std::string_view typed) {
    if (!focused || !IsInteractable()) return;
    std::string kept = Filter(typed);
    if (characterLimit > 0) {
        // The min keeps the unsigned subtraction from wrapping when the text is already over the
        // limit; with 3 of 5 characters used, the room is 2.
        std::size_t room = std::size_t(characterLimit) -
                           std::min<std::size_t>(CountCharacters(text), characterLimit);
        kept = std::string(FirstCharacters(kept, room));
    }
    if (!kept.empty()) SetText(text + kept);
}

void InputField::Backspace() {
    if (!focused || text.empty()) return;
    // Steps back to the character's first byte so that it is removed whole: for "a" followed by
    // 0xD0 0x96, end goes from 2 to 1 and "a" remains.
    std::size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(text[end])) --end;
    SetText(text.substr(0, end));
}

void InputField::ActivateInputField() {
    if (focused || !IsInteractable()) return;
    focused = true;
    Presentation::Of(GetWorld()).GetUi().Focus(this);
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the calls below, so a listener that deactivates the field again returns early
    // and onEndEdit fires once per edit.
    focused = false;
    Presentation::Of(GetWorld()).GetUi().Unfocus(this);
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling a focused field ends its edit, onEndEdit included.
    DeactivateInputField();
}

}  // namespace engine
