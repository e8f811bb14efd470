#pragma once

namespace game {

// The application's version string: compared with the version record by the menu and with the
// server's at the connection handshake.
inline constexpr const char* kBuildVersion = "0.1.0";

}  // namespace game
