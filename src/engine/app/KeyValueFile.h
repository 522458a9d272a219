// KeyValueFile: a small key → text store kept whole in one file, replaced atomically at every write
// (written beside it, flushed, renamed over it), so a crash mid-write leaves the old store or the new
// one, never a torn one. Keys and values may hold any bytes. The file carries a checksum of its
// content: a damaged store (cut short, overwritten, not a store at all) reads as empty, is logged
// once, and is moved aside as "<file>.damaged-YYYYMMDD-HHMMSS" by the next write, which starts a fresh
// store. Meant for stores of a few hundred kilobytes at most: every write rewrites the whole file.
#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Engine {

class KeyValueFile {
public:
    // Loads the store at `file` (none there yet: an empty store, created by the first write).
    explicit KeyValueFile(std::filesystem::path file);

    std::optional<std::string> Get(const std::string& key) const;
    // Each returns false (and logs a warning) when the store on disk could not be replaced; the store
    // is then as it was before the call.
    bool Set(const std::string& key, const std::string& value);
    bool Delete(const std::string& key);
    bool Clear();
    // Sets every entry of `entries` in one write (a store moved over from elsewhere).
    bool SetAll(const std::map<std::string, std::string>& entries);

    bool IsDamaged() const { return damaged; }
    const std::filesystem::path& File() const { return path; }
    // Whether a write is flushed to the disk before it returns (the default).
    void SetDurable(bool on) { durable = on; }

    // The file's content for `entries`, and the entries of a content (nullopt: not a whole store).
    static std::string Encode(const std::map<std::string, std::string>& entries);
    static std::optional<std::map<std::string, std::string>> Decode(const std::string& content);
    // Far above what the game keeps (backups of a few kilobytes each), far below what strains memory.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

private:
    bool Write(const std::map<std::string, std::string>& next);
    bool MoveDamagedAside();
    std::filesystem::path path;
    std::map<std::string, std::string> entries;
    bool damaged = false;
    bool durable = true;
};

}  // namespace Engine
