#pragma once

#include <string>

#include "engine/core/Clock.hpp"

namespace game {

// A civil date and time read from a clock's local time.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static LocalTime From(engine::Clock::WallTime local);
    std::string Text() const;  // "yyyy-MM-dd HH:mm:ss"
};

}  // namespace game
