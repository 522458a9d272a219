#include "engine/assets/FileRead.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::FileRead {
namespace {
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// One read(2), tried again when a signal interrupts it: the bytes read (0 at the end of the file), or
// -1 with errno set.
ssize_t ReadSome(int fd, char* into, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(fd, into, count);
        if (n >= 0 || errno != EINTR) return n;
    }
}

Result Failed(std::string what, int code) {
    Result r;
    r.error = std::move(what);
    r.code = code;
    return r;
}
}  // namespace

Result Read(const std::filesystem::path& path, std::size_t maxBytes) {
    const std::string name = path.string();
    // Not blocking: opening a FIFO waits for a writer otherwise.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Failed("cannot open " + name + ": " + std::strerror(errno), errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return Failed("cannot read " + name + ": " + std::strerror(code), code);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failed(name + " is " + KindOf(st.st_mode) + ", not a regular file", EINVAL);
    }
    auto tooLarge = [&] {
        return Failed(name + " is larger than " + std::to_string(maxBytes) + " bytes", EFBIG);
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // Once the bytes the size promised are in: whether the file grew while being read, read into a
        // buffer of its own, so that the text of a file that did not (nearly every one) keeps the
        // capacity of its size (growing a string doubles its capacity).
        const bool full = have == out.size();
        if (full && have > maxBytes) break;
        char more[4096];
        const ssize_t n = full ? ReadSome(fd, more, sizeof more) : ReadSome(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return Failed("cannot read " + name + ": " + std::strerror(code), code);
        }
        if (n == 0) break;
        if (full) out.append(more, static_cast<std::size_t>(n));
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) return tooLarge();
    out.resize(have);
    Result r;
    r.text = std::move(out);
    return r;
}

}  // namespace Engine::FileRead
