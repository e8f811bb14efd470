/*
 * Fetches a user's picture, decodes it and stores it as a texture under one fixed key. Download
 * refuses an address before any request is made; otherwise the response callback decodes the body
 * and reports the result through `done`.
 */
#include "game/accounts/signin/ProfilePicture.hpp"

#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/DownloadAddress.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/present/Presentation.hpp"

namespace game {

void ProfilePicture::Download(engine::Component& owner, const std::string& url,
                              std::function<void(bool)> done) {
    engine::World& world = owner.GetWorld();
    if (!engine::DownloadAddress::Allowed(url)) {
        world.GetLog().Warning("Profile picture not downloaded: " + engine::Log::PeerText(url) +
                               " is neither https nor on this phone");
        // Runs before Download returns, so a caller must be ready for the answer at once.
        return done(false);
    }
    engine::HttpClient::Of(world).GetCapped(
        url, kMaxBytes, kTimeout, owner,
        [&world, url, done = std::move(done)](const engine::HttpResponse& response) {
            // Exactly one of the two ends up filled: a reason such as "status 404", or a decoded
            // picture. The body is decoded only after a successful response.
            std::string why;
            std::optional<engine::TexturePicture> picture;
            if (!response.Succeeded())
                why = response.ok ? "status " + std::to_string(response.status) : response.error;
            else if (!(picture = engine::TexturePicture::Decode(response.body, kMaxSide)))
                why = "not a PNG or JPEG picture of at most " + std::to_string(kMaxSide) +
                      " pixels a side";
            if (!picture) {
                world.GetLog().Warning("Profile picture not downloaded from " +
                                       engine::Log::PeerText(url) + ": " + why);
                return done(false);
            }
            // Stored before `done` runs, so the callback can already use the texture.
            engine::Presentation::Of(world).Textures().SetPicture(kTextureKey, std::move(*picture));
            done(true);
        });
}

}  // namespace game
