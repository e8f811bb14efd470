#pragma once

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/Presentation.hpp"
#include "engine/present/ui/Canvas.hpp"
#include "engine/present/ui/Image.hpp"
#include "engine/present/ui/RectTransform.hpp"

namespace engine::test {

// A client world with a 1000 x 800 screen and a canvas; touches go in through the input queue.
struct UiFixture {
    World world{World::Role::Client, {.name = "client", .logEcho = false, .logCapture = true}};
    Presentation& presentation = Presentation::Of(world);
    Input& input = presentation.GetInput();
    UiEventSystem& ui = presentation.GetUi();
    GameObject& canvasObject = world.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    UiFixture() { presentation.GetScreen().SetResolution(1000, 800, false); }

    // A panel with an image at `rect` (canvas units, bottom-left origin) inside `parent`.
    GameObject& Panel(const std::string& name, GameObject& parent, Rect rect,
                      bool withImage = true) {
        GameObject& object = world.CreateObject(name, &parent);
        auto& transform = object.AddComponent<RectTransform>();
        transform.anchorMin = transform.anchorMax = {0, 0};
        transform.pivot = {0, 0};
        transform.anchoredPosition = rect.Min();
        transform.sizeDelta = rect.Size();
        if (withImage) object.AddComponent<Image>();
        return object;
    }
    GameObject& Panel(const std::string& name, Rect rect) {
        return Panel(name, canvasObject, rect);
    }

    void Frame() { world.Step(1.0 / 60); }
    void Tap(Vec2 at, int finger = 0) {
        input.TouchDown(finger, at);
        Frame();
        input.TouchUp(finger, at);
        Frame();
    }
};

}  // namespace engine::test
