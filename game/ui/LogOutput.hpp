#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace game {

// The in-game log console: while enabled, every line of the world's log is appended to
// `logText`. Only the last `maxLines` lines are kept, so a long session cannot grow the label
// without bound. Disabling it detaches it from the log; the text stays.
//   {"type": "LogOutput", "logText": "Path/To/Label", "maxLines": 200}
class LogOutput : public engine::Component {
public:
    void Configure(const engine::FieldReader& fields) override;

    engine::Ref<engine::Text> logText;
    int maxLines = 200;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Append(const std::string& message);

    std::string logTextPath;
    std::size_t sinkId = 0;
};

}  // namespace game
