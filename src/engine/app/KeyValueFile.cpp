/*
 * Keeps the whole store in memory as a sorted map and mirrors it to one checksummed file. The
 * constructor decodes the file once, and reads are then answered from the map. Each change edits a
 * copy of the map and hands it to Write, which encodes it, writes a temporary file and renames
 * that over the store. The copy becomes the current map only after the rename succeeds, so a
 * failed file write leaves memory at the old entries. A damaged file has to be moved aside before
 * anything is written.
 */
#include "engine/app/KeyValueFile.h"

#include "engine/app/Log.h"
#include "engine/app/Storage.h"
#include "engine/assets/FileRead.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {
namespace {
// First line: "stretchcar-prefs 1 <entries> <crc32 of the body, 8 hex digits> <body bytes>\n".
// The body: for each entry "<key bytes> <value bytes>\n", the key, the value.
constexpr std::string_view kMagic = "stretchcar-prefs 1 ";

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

uint32_t Checksum(std::string_view body) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // (zlib takes at most 4 GiB at a time; a store is far smaller, see kMaxFileBytes.)
    return static_cast<uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

// Reads one decimal number ending with `end` at `at`; advances past `end`.
template <typename T>
bool Number(std::string_view text, std::size_t& at, char end, T& out, int base = 10) {
    // With "12 5\n" and `at` 0, an `end` of ' ' gives 12 and moves `at` to 3, the start of the
    // next number.
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    // A sign is refused here, so a size can only be plain digits.
    if (first == last || *first == '-' || *first == '+') return false;
    auto [p, ec] = std::from_chars(first, last, out, base);
    // A number that runs to the end of the text has no terminator and fails; this check also keeps
    // `*p` inside the text. Values too large for T fail through `ec`.
    if (ec != std::errc() || p == first || p == last || *p != end) return false;
    at = static_cast<std::size_t>(p - text.data()) + 1;
    return true;
}

bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write may take only part of the bytes, or be interrupted by a signal before taking any;
        // the loop resumes from the first unwritten byte in both cases.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

// A map holding only "a" → "xy" has the body "1 2\naxy", so the header ends with a count of 1, the
// checksum and a body size of 7. Sizes come before the bytes, so keys and values need no escaping
// even when they hold spaces or newlines.
std::string KeyValueFile::Encode(const std::map<std::string, std::string>& map) {
    std::string body;
    for (const auto& [key, value] : map) {
        body += std::to_string(key.size()) + " " + std::to_string(value.size()) + "\n";
        body += key;
        body += value;
    }
    // Eight hex digits and the terminating zero.
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", Checksum(body));
    return std::string(kMagic) + std::to_string(map.size()) + " " + crc + " " + std::to_string(body.size()) + "\n" +
           body;
}

std::optional<std::map<std::string, std::string>> KeyValueFile::Decode(const std::string& content) {
    const std::string_view text = content;
    if (text.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    std::size_t at = kMagic.size();
    std::size_t count = 0, bodySize = 0;
    uint32_t crc = 0;
    if (!Number(text, at, ' ', count) || !Number(text, at, ' ', crc, 16) || !Number(text, at, '\n', bodySize))
        return std::nullopt;
    // The size must match exactly, so both a truncated file and one with bytes appended are
    // refused before any entry is read.
    if (text.size() - at != bodySize || Checksum(text.substr(at)) != crc) return std::nullopt;
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t keySize = 0, valueSize = 0;
        if (!Number(text, at, ' ', keySize) || !Number(text, at, '\n', valueSize)) return std::nullopt;
        // The key is checked first, so the subtraction in the second test can't wrap below zero,
        // and huge sizes can't overflow a sum.
        if (keySize > text.size() - at || valueSize > text.size() - at - keySize) return std::nullopt;
        std::string key(text.substr(at, keySize));
        at += keySize;
        // A key that appears twice makes the whole content invalid, rather than letting one value
        // win.
        if (!out.emplace(std::move(key), std::string(text.substr(at, valueSize))).second) return std::nullopt;
        at += valueSize;
    }
    // Bytes left over after the announced number of entries mean the count and the body disagree.
    if (at != text.size()) return std::nullopt;
    return out;
}

KeyValueFile::KeyValueFile(std::filesystem::path file) : path(std::move(file)) {
    std::error_code ec;
    // symlink_status doesn't follow links, so a link whose target is gone still counts as present
    // and goes on to the read instead of passing for a new store.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    FileRead::Result read = FileRead::Read(path, kMaxFileBytes);
    std::optional<std::map<std::string, std::string>> decoded;
    if (read.text) decoded = Decode(*read.text);
    if (decoded) {
        entries = std::move(*decoded);
        return;
    }
    damaged = true;
    Log::Warning("preferences: " + path.string() + " is damaged (" + (read.text ? "not a whole store" : read.error) +
                 "); the next write replaces it with a fresh store");
}

std::optional<std::string> KeyValueFile::Get(const std::string& key) const {
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

bool KeyValueFile::Set(const std::string& key, const std::string& value) {
    auto next = entries;
    next[key] = value;
    return Write(next);
}

bool KeyValueFile::Delete(const std::string& key) {
    // Deleting an absent key succeeds without touching the disk, except on a damaged store, where
    // the write goes ahead and replaces the file.
    if (!damaged && entries.find(key) == entries.end()) return true;
    auto next = entries;
    next.erase(key);
    return Write(next);
}

bool KeyValueFile::Clear() { return Write({}); }

bool KeyValueFile::SetAll(const std::map<std::string, std::string>& more) {
    auto next = entries;
    for (const auto& [key, value] : more) next[key] = value;
    return Write(next);
}

bool KeyValueFile::MoveDamagedAside() {
    std::filesystem::path aside = path;
    aside += ".damaged-" + Timestamp();
    // Two moves within the same second would get the same name, so a taken name gets "-2", "-3"
    // and so on.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Log::Warning("preferences: cannot move the damaged " + path.string() + " aside: " + ec.message());
        return false;
    }
    Log::Warning("preferences: the damaged store is kept as " + aside.string() + "; a fresh one replaces it");
    damaged = false;
    return true;
}

bool KeyValueFile::Write(const std::map<std::string, std::string>& next) {
    if (damaged && !MoveDamagedAside()) return false;
    const std::string content = Encode(next);
    // Placed in the same folder as the store, since a rename is atomic only within one file
    // system.
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const auto fail = [&](const char* what) {
        Log::Warning("preferences: cannot " + std::string(what) + " " + temp.string() + ": " + std::strerror(errno));
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create");
    // The data must be flushed before the rename; otherwise a power cut could leave the new name
    // pointing at incomplete content.
    const bool written = WriteAll(fd, content) && (!durable || ::fsync(fd) == 0);
    // close can overwrite errno, so the write's own error is kept and restored for the message.
    const int code = errno;
    if (::close(fd) != 0 || !written) {
        errno = written ? errno : code;
        fail("write");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameCode = errno;
        ::unlink(temp.c_str());
        errno = renameCode;
        Log::Warning("preferences: cannot replace " + path.string() + ": " + std::strerror(renameCode));
        return false;
    }
    // The rename is a change to the folder, so the folder is flushed as well for the new file to
    // survive a power cut. A failure here isn't reported, as the store has already been replaced.
    if (durable) {
        int dir = ::open(path.has_parent_path() ? path.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    entries = next;
    // In the browser the folder is copied to IndexedDB after the frame.
    Storage::Sync([](bool, const std::string&) {});
    return true;
}

}  // namespace Engine
