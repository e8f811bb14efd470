#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

// The character's chat, in its first form: it keeps the lines it is handed.
class ChatManager : public engine::Component {
public:
    void NewMessage(const std::string& username, const std::string& message);

    std::vector<std::string> lines;
};

}  // namespace game
