// Session tokens arrive from the network (every request, every game-server handshake).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/shared/Ed25519SessionVerifier.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const backend::Ed25519SessionVerifier verifier(backend::Ed25519PublicKey{}, "farhollow");
    std::string_view token(reinterpret_cast<const char*>(data), size);
    verifier.Verify(token, std::chrono::system_clock::now());
    backend::SignedToken::Open(token, backend::Ed25519PublicKey{});
    return 0;
}
