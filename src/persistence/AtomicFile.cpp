#include "persistence/AtomicFile.h"

#include "engine/app/Storage.h"
#include "engine/assets/FileRead.h"
#include "persistence/StorageError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Tavik {
namespace {
bool gDurable = true;

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int code) {
    throw StorageError(what + " " + path.string() + ": " + std::strerror(code), code);
}

// A write may take only part of the data: if 4096 of 10000 bytes go out, the next turn sends the
// remaining 5904. An interrupted call is simply repeated.
void WriteAll(int fd, std::string_view content, const std::filesystem::path& path) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", path, errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename happened; a folder we cannot open cannot be flushed either
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

void AtomicFile::SetDurable(bool durable) { gDurable = durable; }
bool AtomicFile::IsDurable() { return gDurable; }

void AtomicFile::Write(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path temp = path;
    // The same folder keeps both names on one file system, which rename requires.
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot create", temp, errno);
    try {
        WriteAll(fd, content, temp);
        if (gDurable && ::fsync(fd) != 0) Fail("cannot flush", temp, errno);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        // Saved first, because unlink may overwrite errno.
        int code = errno;
        ::unlink(temp.c_str());
        Fail("cannot close", temp, code);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        Fail("cannot replace", path, code);
    }
    // Done after the rename, since it is the renamed entry that must reach the disk.
    if (gDurable) SyncFolder(path.parent_path());
    // In the browser the folder is copied to IndexedDB after the frame (failures are logged there).
    Engine::Storage::Sync([](bool, const std::string&) {});
}

std::string AtomicFile::Read(const std::filesystem::path& path) {
    // Only a regular file of a sane size holds a save: a FIFO, a device or a socket in its place would
    // block or stream without end, and a huge file would take the memory; all of them count as damaged.
    Engine::FileRead::Result read = Engine::FileRead::Read(path, kMaxReadBytes);
    if (!read.text) throw StorageError(read.error, read.code);
    return std::move(*read.text);
}

}  // namespace Tavik
