#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

// The character's kill feed, in its first form: it keeps the lines it is handed.
class KillChatManager : public engine::Component {
public:
    void AddNewKillMassage(const std::string& text);

    std::vector<std::string> killLines;
};

}  // namespace game
