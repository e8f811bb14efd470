#pragma once

#include <array>

namespace backend {

// The store's donation products and the coins each grants. The backend grants by this table;
// the lobby's buttons name the same products in the same order.
struct DonationProduct {
    const char* id;
    int coins;
};
inline constexpr std::array<DonationProduct, 4> kDonationProducts = {
    {{"com.quellmark.farhollow.donate1d", 80},
     {"com.quellmark.farhollow.donate5d", 440},
     {"com.quellmark.farhollow.donate10d", 960},
     {"com.quellmark.farhollow.donate20d", 2200}}};

}  // namespace backend
