// The preference store on an arbitrary file: it always opens (empty when the file is malformed),
// answers every query and writes a file it reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/platform/Preferences.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once per process. The process id in the name keeps fuzzers running side by side from
    // overwriting each other's file.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("farhollow-fuzz-preferences-" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the stream, so the bytes are flushed before Preferences opens the
        // same path. Truncation drops the tail of a longer earlier input.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log log;
    log.SetEcho(false);
    engine::Preferences preferences(file, log);
    // The results are not needed: each getter only has to return, whatever type the file stores
    // under the key.
    for (const char* key : {"Sensitivity", "QualityLevel", "GrassRendering", "email"}) {
        (void)preferences.HasKey(key);
        (void)preferences.GetInt(key);
        (void)preferences.GetFloat(key);
        (void)preferences.GetString(key);
    }
    // A save that reports failure leaves nothing to compare.
    if (!preferences.Save()) return 0;
    engine::Preferences again(file, log);
    for (const char* key : {"Sensitivity", "QualityLevel", "GrassRendering", "email"})
        if (again.HasKey(key) != preferences.HasKey(key) ||
            again.GetInt(key) != preferences.GetInt(key) ||
            again.GetFloat(key) != preferences.GetFloat(key) ||
            again.GetString(key) != preferences.GetString(key))
            std::abort();
    return 0;
}
