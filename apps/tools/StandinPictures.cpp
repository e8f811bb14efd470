#include "apps/tools/StandinPictures.hpp"

#include <iterator>

#include "apps/standin/ProviderStandin.hpp"

namespace game {

namespace {
using Colour = IconPainter::Colour;

// A backdrop per identity, so that each card looks its own.
constexpr Colour kBackdrops[] = {{0.85f, 0.45f, 0.2f, 1},
                                 {0.25f, 0.55f, 0.85f, 1},
                                 {0.35f, 0.7f, 0.3f, 1},
                                 {0.7f, 0.35f, 0.75f, 1}};

// Head and shoulders on a square backdrop.
void Portrait(IconPainter& p, Colour backdrop) {
    p.Box({0, 0}, {1, 1}, backdrop);
    const Colour person{0.96f, 0.9f, 0.8f, 1};
    p.Circle({0.5f, 0.4f}, 0.19f, person);
    // The shoulders are a circle centred below the lower edge, so only its top shows, from y 0.62
    // down, just under the head, which ends at 0.59.
    p.Circle({0.5f, 1.02f}, 0.4f, person);
    p.Ring({0.5f, 0.4f}, 0.19f, 0.02f, {0.2f, 0.15f, 0.1f, 0.6f});
}
}  // namespace

std::vector<IconSet::Icon> StandinPictures::All() {
    std::vector<IconSet::Icon> pictures;
    const auto& identities = ProviderStandin::TestIdentities();
    for (std::size_t i = 0; i < identities.size(); ++i) {
        // The backdrops repeat after the fourth, so a fifth identity gets the first one's colour.
        const Colour backdrop = kBackdrops[i % std::size(kBackdrops)];
        pictures.push_back({identities[i].subject, 128, 128,
                            [backdrop](IconPainter& p) { Portrait(p, backdrop); }});
    }
    return pictures;
}

}  // namespace game
