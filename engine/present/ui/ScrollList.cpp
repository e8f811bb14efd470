/*
 * Stacks the items from the top and scrolls by moving them, not the content object. ContentHeight
 * and the view height set the largest offset; SetOffset clamps to it and calls Layout. A drag
 * arrives through ScrollBy and takes the same path.
 */
#include "engine/present/ui/ScrollList.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/present/ui/RectTransform.hpp"

namespace engine {

void ScrollList::Configure(const FieldReader& fields) {
    fields.Read("content", contentName);
    fields.Read("spacing", spacing);
    fields.Read("padding", padding);
}

GameObject* ScrollList::Content() const {
    return GetGameObject().FindChild(contentName);
}

// Three 40-high items with spacing 10 and padding 5 give 150; in a view 100 high, MaxOffset is
// then 50. The items skipped here must match those skipped in Layout, or the scroll range would
// not fit the stack.
float ScrollList::ContentHeight() const {
    GameObject* content = Content();
    if (!content) return 0;
    float height = padding;
    int placed = 0;
    for (GameObject* child : content->GetTransform().Children()) {
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect || !child->ActiveSelf()) continue;
        height += (placed++ ? spacing : 0) + rect->sizeDelta.y;
    }
    return height + padding;
}

float ScrollList::MaxOffset() const {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    float view = own ? own->CanvasRect().height : 0;
    return std::max(0.0f, ContentHeight() - view);
}

void ScrollList::SetOffset(float value) {
    offset = std::clamp(value, 0.0f, MaxOffset());
    Layout();
}

void ScrollList::ScrollBy(float units) {
    SetOffset(offset + units);
}

void ScrollList::Layout() {
    GameObject* content = Content();
    if (!content) return;
    if (auto* contentRect = content->GetComponent<RectTransform>()) {
        contentRect->anchorMin = {0, 0};
        contentRect->anchorMax = {1, 1};
        contentRect->sizeDelta = {0, 0};
        contentRect->anchoredPosition = {0, 0};
    }
    // Items or the view may have shrunk since the last scroll, so the offset is clamped again.
    offset = std::clamp(offset, 0.0f, MaxOffset());
    float y = padding - offset;
    int placed = 0;
    for (GameObject* child : content->GetTransform().Children()) {
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect || !child->ActiveSelf()) continue;
        if (placed++) y += spacing;
        // Each item spans the list's width between the side paddings, whatever width its
        // template had.
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta.x = -2 * padding;
        // `y` counts down from the top edge while anchored positions count up, hence the sign.
        // With padding 5 and offset 30, the first item gets +25 and sits partly above the view.
        rect->anchoredPosition = {0, -y};
        y += rect->sizeDelta.y;
    }
}

void ScrollList::OnDrag(const PointerEventData& event) {
    auto* own = GetGameObject().GetComponent<RectTransform>();
    // Pointer movement is in screen pixels and the offset in canvas units: at scale factor 2, a 30
    // pixel drag scrolls 15.
    float scale = own ? own->ScaleFactor() : 1.0f;
    // Dragging up (positive y) shows what lies further down.
    ScrollBy(event.delta.y / scale);
}

}  // namespace engine
