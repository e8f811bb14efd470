#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/present/ui/PointerHandler.hpp"

namespace engine {

class GameObject;

// A vertical list that scrolls: the active children of its content object are stacked from the
// top, the list is dragged to scroll, and whatever lies outside it is neither drawn nor hit.
class ScrollList : public Component, public PointerHandler {
public:
    std::string contentName = "Content";  // child holding the items
    float spacing = 0;
    float padding = 0;

    void Configure(const FieldReader& fields) override;
    unsigned HandledPointerEvents() const override { return BeginDrag | Drag | EndDrag; }

    GameObject* Content() const;
    float Offset() const { return offset; }
    float ContentHeight() const;
    float MaxOffset() const;
    void ScrollBy(float canvasUnits);
    void ScrollToTop() { SetOffset(0); }
    void ScrollToBottom() { SetOffset(MaxOffset()); }
    void SetOffset(float value);
    // Places the items now (it runs each late frame too).
    void Layout();

    void OnDrag(const PointerEventData& event) override;

protected:
    void LateUpdate() override { Layout(); }

private:
    float offset = 0;  // canvas units scrolled down from the top
};

}  // namespace engine
