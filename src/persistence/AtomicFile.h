// AtomicFile: whole-file reads and crash-safe whole-file writes. A write goes to a temporary file
// beside the target, is flushed to the disk, and is renamed over the target (then the folder entry is
// flushed too), so a crash or power cut mid-save leaves either the old or the new file, never a torn
// one.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tavik {

class AtomicFile {
public:
    // Replaces the content of `path` with `content`. Throws StorageError (with errno) on failure; the
    // old file is then untouched and no temporary file is left behind.
    static void Write(const std::filesystem::path& path, std::string_view content);
    // The whole content of `path`. Throws StorageError when it cannot be read, is not a regular file
    // (EINVAL) or holds more than kMaxReadBytes (EFBIG).
    static std::string Read(const std::filesystem::path& path);
    // Far above any real save (a few kilobytes), far below what would strain the memory.
    static constexpr std::size_t kMaxReadBytes = 4u << 20;

    // Whether writes are flushed to the disk before they count as done (on by default). Off only for
    // measuring what the flush costs.
    static void SetDurable(bool durable);
    static bool IsDurable();
};

}  // namespace Tavik
