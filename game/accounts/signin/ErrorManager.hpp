#pragma once

#include <string>

#include "backend/client/BackendError.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace game {

// The older sign-in screen's error line: a failed sign-in's code picks one of 80 messages
// (codes -1 to 78), every other code the default message.
//   {"type": "ErrorManager", "error": "Error"} (the child that carries the text)
class ErrorManager : public engine::Component {
public:
    static constexpr int kMessageCount = 80;

    engine::Ref<engine::Text> error;

    // The message for an error code.
    static const std::string& MessageFor(int code);

    void Configure(const engine::FieldReader& fields) override;

    void WhatErrorOut(const backend::BackendError& exception);
    void UpdateTextError(const std::string& text);

protected:
    void Awake() override;

private:
    std::string errorPath;
};

}  // namespace game
