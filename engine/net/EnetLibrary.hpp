#pragma once

namespace engine {

// Initialises libenet once per process (before the first host is made).
void EnsureEnetInitialised();

}  // namespace engine
