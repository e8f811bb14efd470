#include "game/ui/MediaLinks.hpp"

#include "engine/assets/FieldReader.hpp"
#include "engine/platform/UrlOpener.hpp"

namespace game {

void MediaLinks::Configure(const engine::FieldReader& fields) {
    fields.Read("telegramURL", telegramURL);
    fields.Read("discordURL", discordURL);
}

// The opener refuses anything but an https address and starts the browser without a shell.
void MediaLinks::OpenTelegramURL() {
    engine::OpenUrl(GetWorld(), telegramURL);
}

void MediaLinks::OpenDiscordURL() {
    engine::OpenUrl(GetWorld(), discordURL);
}

}  // namespace game
