/*
 * Checks how the UI lays out elements, finds the one under a point, routes pointer events and
 * paints. Rectangles are given in canvas units from the bottom left, and the expected results
 * follow from the fixture's 1000 x 800 screen and the canvas scale. Drag tests queue one touch
 * change per frame, since the events a handler receives depend on that sequence. Rich text parsing
 * is tested on its own, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/present/ui/Button.hpp"
#include "engine/present/ui/RichText.hpp"
#include "engine/present/ui/ScrollList.hpp"
#include "engine/present/ui/Text.hpp"
#include "tests/present/UiFixture.hpp"

namespace engine::test {
namespace {

// HitTest returns null where nothing is hit. Turning that into a string lets hits and misses share
// one table of expected names.
std::string NameAt(UiEventSystem& ui, Vec2 point) {
    GameObject* hit = ui.HitTest(point);
    return hit ? hit->Name() : "";
}

TEST(UiHitTest, FindsTopmostElementThroughNestedPanels) {
    UiFixture f;
    GameObject& outer = f.Panel("Outer", {100, 100, 400, 400});
    GameObject& inner = f.Panel("Inner", outer, {50, 50, 100, 100});  // 150..250 on screen
    f.Panel("Icon", inner, {10, 10, 20, 20});                         // 160..180
    GameObject& later = f.Panel("Later", {450, 450, 100, 100});       // drawn after Outer
    GameObject& silent = f.Panel("Silent", inner, {60, 60, 30, 30});  // 210..240
    // Silent is still drawn but takes no touches, so a point inside it falls through to Inner, its
    // parent.
    silent.GetComponent<Image>()->raycastTarget = false;

    struct Case {
        Vec2 point;
        std::string expected;
    };
    // Outer spans 100..500 and Later 450..550, so (470, 470) lies in both, and the one drawn later
    // wins. Children win over their parents in the same way.
    std::vector<Case> cases{
        {{170, 170}, "Icon"},  {{200, 200}, "Inner"}, {{120, 120}, "Outer"},
        {{470, 470}, "Later"}, {{220, 220}, "Inner"}, {{50, 50}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NameAt(f.ui, c.point), c.expected) << c.point.x;

    // RaycastAll lists everything under the point with the topmost first: Icon, Inner, then Outer.
    auto all = f.ui.RaycastAll({170, 170});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->Name(), "Outer");

    // Deactivating Inner takes its child Icon out of the test as well, so the point now reaches
    // Outer.
    inner.SetActive(false);
    EXPECT_EQ(NameAt(f.ui, {170, 170}), "Outer");
    // Disabling just the image is enough to stop an element from being hit, though its object
    // stays active.
    later.GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(NameAt(f.ui, {470, 470}), "Outer");
    // Outer still covers this point, but a disabled canvas hides its whole tree from pointers.
    f.canvas.SetEnabled(false);
    EXPECT_FALSE(f.ui.IsPointerOverUi({120, 120}));
}

TEST(UiHitTest, HigherSortingOrderWinsAndScaleFactorMapsUnits) {
    UiFixture f;
    f.Panel("Low", {0, 0, 100, 100});
    GameObject& top = f.world.CreateObject("TopCanvas");
    auto& topCanvas = top.AddComponent<Canvas>();
    topCanvas.sortingOrder = 5;
    topCanvas.scaleFactor = 2;
    // The scale factor applies to position and size alike: {10, 10, 20, 20} doubles to {20, 20,
    // 40, 40}. So (50, 50) is inside both panels and goes to the higher sorting order, while (70,
    // 70) is only in Low.
    GameObject& high = f.Panel("High", top, {10, 10, 20, 20});  // 20..60 in pixels
    EXPECT_EQ(NameAt(f.ui, {50, 50}), "High");
    EXPECT_EQ(NameAt(f.ui, {70, 70}), "Low");
    EXPECT_EQ(high.GetComponent<RectTransform>()->ScreenRect(), (Rect{20, 20, 40, 40}));
}

TEST(UiRectTransform, AnchorsFollowTheParentRectangle) {
    UiFixture f;
    GameObject& panel = f.world.CreateObject("Panel", &f.canvasObject);
    auto& rect = panel.AddComponent<RectTransform>();
    // The size is added to the span between the anchors, and the position is the offset of the
    // pivot from them. Second case: the anchor is the top left corner (0, 800), the pivot lands at
    // (10, 790), and as it is the top edge the bottom is 790 - 50 = 740. Third case: the anchors
    // span the whole canvas, so the width is 1000 - 20 = 980 and the height 800 - 20 = 780.
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // Canvas is 1000 x 800.
    std::vector<Case> cases{
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 375, 100, 50}},
        {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 740, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 980, 780}},
        {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 40}, {955, 5, 40, 40}},
    };
    // One element serves all the cases, so each round sets all five inputs and nothing carries
    // over from the one before.
    for (const auto& c : cases) {
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        EXPECT_EQ(rect.CanvasRect(), c.expected);
    }
    // Re-parenting can keep the element where it is on screen.
    GameObject& other = f.Panel("Other", {300, 300, 200, 200});
    // The element is still as the last case left it, at {955, 5, 40, 40} and well outside Other.
    // Its offset must be worked out anew for the new parent, hence the small tolerance.
    Rect before = rect.ScreenRect();
    rect.SetParentKeepingScreenRect(&other);
    EXPECT_EQ(panel.Parent(), &other);
    EXPECT_NEAR(rect.ScreenRect().x, before.x, 1e-3);
    EXPECT_NEAR(rect.ScreenRect().y, before.y, 1e-3);
}

// Records the pointer events it gets; optionally handles drags.
class Recorder : public Component, public PointerHandler {
public:
    // Returned as the set of events this component takes. A test narrows it to play a different
    // role, such as a pure drop target.
    unsigned mask = Down | Up | Click | BeginDrag | Drag | EndDrag | Drop;
    std::vector<std::string> events;
    // Sum of the drag deltas, so a test can tell how much of the movement was reported.
    Vec2 moved{0};
    GameObject* releasedOver = nullptr;
    unsigned HandledPointerEvents() const override { return mask; }
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData& e) override {
        events.push_back("up");
        // On release this names the element under the pointer, which need not be the one that was
        // pressed.
        releasedOver = e.currentTarget;
    }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override {
        events.push_back("drag");
        moved += e.delta;
    }
    void OnEndDrag(const PointerEventData&) override { events.push_back("end"); }
    void OnDrop(const PointerEventData&) override { events.push_back("drop"); }
};

TEST(UiDrag, PressDragReleaseReachesHandlersAndTheDropTarget) {
    UiFixture f;
    GameObject& slot = f.Panel("Slot", {100, 100, 100, 100});
    GameObject& icon = f.Panel("Icon", slot, {10, 10, 80, 80});
    auto& handle = icon.AddComponent<Recorder>();
    GameObject& target = f.Panel("Target", {400, 100, 100, 100});
    auto& drop = target.AddComponent<Recorder>();
    drop.mask = PointerHandler::Drop;

    f.input.TouchDown(3, {150, 150});
    f.Frame();
    f.input.TouchMove(3, {155, 150});  // within the drag threshold
    f.Frame();
    // This move passes the threshold, so it gives both "begin" and the first "drag".
    f.input.TouchMove(3, {300, 150});
    f.Frame();
    icon.GetComponent<Image>()->raycastTarget = false;  // the dragged icon lets the finger through
    f.input.TouchMove(3, {450, 150});
    f.Frame();
    f.input.TouchUp(3, {450, 150});
    f.Frame();

    // A press that became a drag ends without a click, and "up" comes before "end".
    EXPECT_EQ(handle.events,
              (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    // The finger moved 300 in total, but the 5 spent within the threshold are not reported: 450 -
    // 155 = 295.
    EXPECT_EQ(handle.moved, Vec2(295, 0));
    EXPECT_EQ(handle.releasedOver, &target);
    EXPECT_EQ(drop.events, std::vector<std::string>{"drop"});
}

TEST(UiDrag, DraggingAScrollListCancelsTheButtonPressed) {
    UiFixture f;
    GameObject& list = f.Panel("List", {0, 200, 200, 200});
    auto& scroll = list.AddComponent<ScrollList>();
    scroll.spacing = 10;
    GameObject& content = f.world.CreateObject("Content", &list);
    content.AddComponent<RectTransform>();
    int clicks = 0;
    for (int i = 0; i < 5; ++i) {
        // Templates wider than the list, placed off to the side: each spans the list anyway.
        GameObject& item = f.Panel("Item" + std::to_string(i), content, {30, 0, 600, 60});
        item.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    }
    // Called directly because no frame has run yet and the positions are checked at once.
    scroll.Layout();
    EXPECT_FLOAT_EQ(scroll.ContentHeight(), 5 * 60 + 4 * 10);
    for (GameObject* item : content.GetTransform().Children()) {
        Rect placed = item->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_FLOAT_EQ(placed.x, 0) << item->Name();
        EXPECT_FLOAT_EQ(placed.width, 200) << item->Name();
    }
    // Items are stacked from the list's top edge at y 400: Item0 spans 340..400, Item1 270..330,
    // Item2 200..260 and Item3 130..190.
    EXPECT_EQ(NameAt(f.ui, {100, 370}), "Item0");  // the top item
    EXPECT_EQ(NameAt(f.ui, {100, 160}), "");       // Item3 lies below the list: clipped

    f.input.TouchDown(0, {100, 370});
    f.Frame();
    // The press began on Item0's button, but the drag goes to the list around it. Moving up by 100
    // scrolls by 100 and the release no longer counts as a click. Item1 now starts at y 370, so
    // (100, 380) hits it.
    f.input.TouchMove(0, {100, 470});
    f.Frame();
    f.input.TouchUp(0, {100, 470});
    f.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(scroll.Offset(), 100);
    EXPECT_EQ(NameAt(f.ui, {100, 380}), "Item1");

    // Scrolling is clamped to the content height less the list height, 340 - 200 = 140. Item4 then
    // spans 200..260, so the tap at 230 shows that buttons still work after a drag.
    scroll.ScrollBy(1000);
    EXPECT_FLOAT_EQ(scroll.Offset(), scroll.MaxOffset());
    f.Tap({100, 230});
    EXPECT_EQ(clicks, 1);
}

TEST(UiDrag, DragMovesByPointerMovementOverTheScaleFactor) {
    UiFixture f;
    f.canvas.scaleFactor = 2;
    GameObject& control = f.Panel("Control", {50, 50, 50, 50});
    // Pointer deltas are in screen pixels while anchoredPosition is in canvas units, so the delta
    // has to be divided by the scale. Without that the element would run ahead of the finger.
    struct Mover : Component, PointerHandler {
        unsigned HandledPointerEvents() const override { return Drag; }
        void OnDrag(const PointerEventData& e) override {
            auto* rect = GetGameObject().GetComponent<RectTransform>();
            rect->anchoredPosition += e.delta / rect->ScaleFactor();
        }
    };
    control.AddComponent<Mover>();
    // At scale 2 the control covers pixels 100..200. The finger travels 100 pixels, which is 50
    // units, so x goes from 50 to 100.
    f.input.TouchDown(0, {150, 150});
    f.Frame();
    f.input.TouchMove(0, {200, 150});
    f.Frame();
    f.input.TouchMove(0, {250, 150});
    f.Frame();
    f.input.TouchUp(0, {250, 150});
    f.Frame();
    EXPECT_EQ(control.GetComponent<RectTransform>()->anchoredPosition, Vec2(100, 50));
}

TEST(UiPointer, TouchesRememberWhetherTheyStartedOverUi) {
    UiFixture f;
    f.Panel("Stick", {0, 0, 200, 200});
    // Both fingers land in the same frame, one on the panel and one on empty screen, so the answer
    // must be kept per finger.
    f.input.TouchDown(0, {100, 100});
    f.input.TouchDown(1, {600, 600});
    f.Frame();
    EXPECT_TRUE(f.ui.TouchStartedOverUi(0));
    EXPECT_FALSE(f.ui.TouchStartedOverUi(1));
    EXPECT_EQ(f.ui.CurrentSelected(), nullptr);  // a plain panel is not selectable
}

TEST(RichText, ColourTagsSplitRunsAndBadTagsStayAsText) {
    // The tags nest: closing the yellow one returns to the red around it, and closing that returns
    // to the base colour. This gives five runs, one per letter.
    auto runs = ParseRichText("a<color=#FF0000>b<color=yellow>c</color>d</color>e", Color::White());
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].color.r, 1);
    EXPECT_EQ(runs[3].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[4].color, Color::White());
    // A tag with an unreadable colour stays in the text together with its closing tag, and so does
    // a tag of another kind. Eight hex digits are accepted as a colour too.
    EXPECT_EQ(StripRichText("<color=#zz>x</color> <b>y"), "<color=#zz>x</color> <b>y");
    EXPECT_EQ(StripRichText("<color=#00FF0080>ok</color>"), "ok");
}

TEST(UiPainting, RecordsTextAndFillsInWindowCoordinates) {
    UiFixture f;
    f.presentation.SetRecordUi(true);
    GameObject& panel = f.Panel("Panel", {100, 600, 300, 100});
    panel.GetComponent<Image>()->color = {0, 0, 0, 0.5f};
    // The label is made without an image, so it adds text but no fill of its own.
    GameObject& label = f.Panel("Label", panel, {0, 0, 300, 100}, false);
    auto& text = label.AddComponent<Text>();
    text.text = "<color=red>5</color> kills";
    text.alignment = TextAnchor::MiddleCenter;
    f.Frame();
    const auto& commands = f.presentation.LastUiDrawList().commands;
    ASSERT_GE(commands.size(), 2u);
    // Canvas y 600..700 of 800 is window y 100..200.
    EXPECT_EQ(commands[0].kind, UiDrawCommand::Kind::Fill);
    EXPECT_EQ(commands[0].rect, (Rect{100, 100, 300, 100}));
    // The search uses the text without its tags, while the colour is kept on the run that holds
    // the "5".
    auto texts = f.presentation.LastUiDrawList().FindText("5 kills");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->runs[0].color, (Color{1, 0, 0, 1}));
    // The label fills the panel, so centred text has its middle at (250, 150) in window
    // coordinates.
    EXPECT_NEAR(texts[0]->rect.Center().x, 250, 1);
    EXPECT_NEAR(texts[0]->rect.Center().y, 150, 1);
}

}  // namespace
}  // namespace engine::test
