// The mark of a cleared stage: beside a stage file, "NAME.cleared" holds the checksum (CRC-32) of the
// stage's text as its maker cleared it in test play. A stage whose text still has that checksum is the
// one cleared, and may be shared.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace Project::Editor {

// The checksum of a stage's text (never 0, which stands for "not cleared").
uint32_t TextCrc(const std::string& text);
std::filesystem::path ClearedMarkPath(const std::filesystem::path& file);
// The checksum in a file's mark; 0 without one.
uint32_t ReadClearedMark(const std::filesystem::path& file);
// Writes the mark (0: removes it).
void WriteClearedMark(const std::filesystem::path& file, uint32_t crc);

}  // namespace Project::Editor
