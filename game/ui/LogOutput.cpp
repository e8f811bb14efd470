/*
 * Copies log entries into a text label through a sink that exists only between enable and disable.
 * OnEnable keeps the sink's id because OnDisable needs it to remove the sink. Without a label,
 * Append drops the entries.
 */
#include "game/ui/LogOutput.hpp"

#include <algorithm>

#include "engine/assets/FieldReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/present/ui/Text.hpp"

namespace game {

void LogOutput::Configure(const engine::FieldReader& fields) {
    fields.Read("logText", logTextPath);
    fields.Read("maxLines", maxLines);
}

void LogOutput::Awake() {
    engine::GameObject* object =
        logTextPath.empty() ? &GetGameObject() : GetGameObject().FindChild(logTextPath);
    if (object) logText = object->GetComponent<engine::Text>();
}

void LogOutput::OnEnable() {
    sinkId = GetWorld().GetLog().AddSink(
        [this](const engine::Log::Entry& entry) { Append(entry.text); });
}

void LogOutput::OnDisable() {
    GetWorld().GetLog().RemoveSink(sinkId);
    sinkId = 0;
}

void LogOutput::Append(const std::string& message) {
    if (!logText) return;
    std::string& text = logText->text;
    text += message;
    text += '\n';
    // Every line ends in '\n'; drop the oldest ones beyond the cap.
    const auto limit = static_cast<std::ptrdiff_t>(std::max(maxLines, 0));
    // Counts line ends, not messages, since one message can hold several lines. With a cap of 2,
    // three one-letter lines a, b and c give a surplus of 1; cut becomes 2, just past the first
    // line end, and b and c stay. The count is signed, so below the cap the loop does not run.
    std::ptrdiff_t surplus = std::count(text.begin(), text.end(), '\n') - limit;
    std::size_t cut = 0;
    while (surplus-- > 0) cut = text.find('\n', cut) + 1;
    text.erase(0, cut);
}

}  // namespace game
