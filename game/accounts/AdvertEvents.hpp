#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

// What a shown advert reports, each on the main loop; an unset handler ignores its event.
struct AdvertEvents {
    // The value in the service's micro-units and the currency code.
    std::function<void(std::int64_t value, const std::string& currency)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const std::string& error)> failedToOpen;
};

}  // namespace game
