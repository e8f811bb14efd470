/*
 * Finds text commands by their exact joined text. The returned pointers point into `commands` and
 * last only until that vector is changed.
 */
#include "engine/present/ui/UiDrawList.hpp"

namespace engine {

std::vector<const UiDrawCommand*> UiDrawList::FindText(const std::string& text) const {
    std::vector<const UiDrawCommand*> found;
    for (const auto& command : commands) {
        if (command.kind != UiDrawCommand::Kind::Text) continue;
        std::string joined;
        for (const auto& run : command.runs) joined += run.text;
        if (joined == text) found.push_back(&command);
    }
    return found;
}

}  // namespace engine
