/*
 * Splits a wall-clock time into calendar fields and prints them as zero-padded text.
 */
#include "game/world/LocalTime.hpp"

#include <chrono>
#include <cstdio>

namespace game {

LocalTime LocalTime::From(engine::Clock::WallTime local) {
    using namespace std::chrono;
    // Flooring to the day keeps the remainder non-negative even before the epoch: one hour before
    // it becomes 23:00 of the previous day, where truncation would give the wrong date.
    auto day = floor<days>(local);
    year_month_day date{day};
    hh_mm_ss time{floor<seconds>(local - day)};
    LocalTime result;
    result.year = static_cast<int>(date.year());
    result.month = static_cast<int>(static_cast<unsigned>(date.month()));
    result.day = static_cast<int>(static_cast<unsigned>(date.day()));
    result.hour = static_cast<int>(time.hours().count());
    result.minute = static_cast<int>(time.minutes().count());
    result.second = static_cast<int>(time.seconds().count());
    return result;
}

std::string LocalTime::Text() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

}  // namespace game
