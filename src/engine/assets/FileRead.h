// FileRead: the whole of a file that may come from outside the game (a stage file, a recording, a
// save), read only when it is a regular file no larger than a cap. A FIFO, a device or a socket in its
// place is refused at once instead of blocking or streaming without end; so is a file larger than the
// cap, before any of it is read.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine::FileRead {

struct Result {
    std::optional<std::string> text;  // the content, when it could be read
    std::string error;                // otherwise why not: "cannot open X: No such file or directory"
    int code = 0;                     // errno of the failure (EFBIG: too large, EINVAL: not a regular file)
};

Result Read(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace Engine::FileRead
