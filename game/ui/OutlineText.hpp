#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/present/Color.hpp"

namespace engine {
class Text;
}

namespace game {

// Gives a label its outline when it starts and each time it is enabled.
//   {"type": "OutlineText", "text": "Path/To/Label", "outlineColor": "#000000FF",
//    "outlineWidth": 0.1}
class OutlineText : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::Text> text;
    engine::Color outlineColor = engine::Color::Black();
    // A share of the font size, as the outline of a font's glyphs is measured.
    float outlineWidth = 0.1f;

protected:
    void Awake() override;
    void OnEnable() override { Apply(); }
    void Start() override { Apply(); }

private:
    void Apply();

    std::string textPath;
};

}  // namespace game
