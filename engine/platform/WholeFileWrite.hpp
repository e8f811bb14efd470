#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace engine {

// Replaces `target` with `data` through `temporary` (same folder): written, synced, then renamed
// over the target, so a crash leaves the old or the new content, never a mix. The temporary file
// gets `mode` whatever the process's umask; a symbolic link in its place is refused. False (and
// no temporary file left) when any step fails.
bool WriteWholeFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                    std::string_view data, mode_t mode);

}  // namespace engine
