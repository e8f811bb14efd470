/*
 * Builds the open list from ordinary UI objects under the root canvas and destroys them on
 * closing. Show makes a blocker and then a panel with one button per option, and keeps a Ref to
 * both; the buttons lead back into SetValue and Hide. A live list Ref is what counts as expanded.
 * Labels copy the options when the list opens, so later changes to them appear only at the next
 * Show.
 */
#include "engine/present/ui/Dropdown.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/PresentFields.hpp"
#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"
#include "engine/present/ui/Text.hpp"

namespace engine {

Dropdown::~Dropdown() = default;

void Dropdown::Configure(const FieldReader& fields) {
    ConfigureSelectable(fields);
    fields.Read("options", options);
    fields.Read("value", value);
    fields.Read("fontSize", fontSize);
    ReadColor(fields, "textColor", textColor);
    ReadColor(fields, "listColor", listColor);
    fields.Read("itemHeight", itemHeight);
}

std::string Dropdown::CaptionText() const {
    // Configure stores the value as read, without clamping it, so it may lie outside the options;
    // the caption is then empty.
    return value >= 0 && value < int(options.size()) ? options[value] : std::string();
}

void Dropdown::Set(int index, bool notify) {
    // With no options the value is 0; otherwise it moves to the nearest end, so 7 among three
    // options becomes 2.
    index = options.empty() ? 0 : std::clamp(index, 0, int(options.size()) - 1);
    // Choosing the current option again notifies nobody.
    if (index == value) return;
    value = index;
    if (notify) onValueChanged.Invoke(value);
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    auto* self = GetGameObject().GetComponent<RectTransform>();
    Canvas* canvas = self ? self->RootCanvas() : nullptr;
    if (!canvas) return;
    World& world = GetWorld();
    GameObject& root = canvas->GetGameObject();

    // A transparent full-canvas blocker closes the list on a tap outside it.
    GameObject& block = world.CreateObject("Blocker", &root);
    auto& blockRect = block.AddComponent<RectTransform>();
    blockRect.anchorMin = {0, 0};
    blockRect.anchorMax = {1, 1};
    blockRect.sizeDelta = {0, 0};
    // Only graphics catch the pointer, so the blocker needs an image even though it shows nothing.
    block.AddComponent<Image>().color = Color::Clear();
    // The listeners hold a Ref instead of `this`, so a tap that comes after the dropdown is gone
    // finds null and does nothing.
    Ref<Dropdown> owner(this);
    block.AddComponent<Button>().onClick.AddListener([owner] {
        if (Dropdown* d = owner.Get()) d->Hide();
    });
    blocker = &block;

    Rect own = self->CanvasRect();
    GameObject& panel = world.CreateObject("Dropdown List", &root);
    auto& panelRect = panel.AddComponent<RectTransform>();
    // Canvas y grows upwards, so the panel's origin drops by its full height to hang below the
    // control: with own.y at 200, three options of height 30 span 110 to 200.
    panelRect.SetCanvasRect({own.x, own.y - itemHeight * float(options.size()), own.width,
                             itemHeight * float(options.size())});
    panel.AddComponent<Image>().color = listColor;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = world.CreateObject("Item " + std::to_string(i), &panel);
        auto& itemRect = item.AddComponent<RectTransform>();
        itemRect.anchorMin = {0, 1};
        itemRect.anchorMax = {1, 1};
        itemRect.pivot = {0.5f, 1};
        itemRect.sizeDelta = {0, itemHeight};
        // Anchors and pivot sit on the top edge, so items are placed downwards from it: item 2 at
        // height 30 lies at -60.
        itemRect.anchoredPosition = {0, -itemHeight * float(i)};
        item.AddComponent<Image>().color = int(i) == value ? listColor.WithAlpha(0.6f) : listColor;
        // Each listener captures its own copy of the index, as `i` moves on with the loop.
        int index = int(i);
        item.AddComponent<Button>().onClick.AddListener([owner, index] {
            if (Dropdown* d = owner.Get()) {
                d->SetValue(index);
                d->Hide();
            }
        });
        GameObject& label = world.CreateObject("Item Label", &item);
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.anchorMin = {0, 0};
        labelRect.anchorMax = {1, 1};
        labelRect.sizeDelta = {-10, 0};
        auto& text = label.AddComponent<Text>();
        text.text = options[i];
        text.fontSize = fontSize;
        text.color = textColor;
        text.alignment = TextAnchor::MiddleLeft;
    }
    list = &panel;
}

void Dropdown::Hide() {
    if (GameObject* l = list.Get()) GetWorld().Destroy(l);
    if (GameObject* b = blocker.Get()) GetWorld().Destroy(b);
    // Cleared at once, so IsExpanded is false on return whenever the destruction itself takes
    // place.
    list = nullptr;
    blocker = nullptr;
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the root canvas, not under this object, so it has to be closed
    // explicitly.
    Hide();
}

}  // namespace engine
