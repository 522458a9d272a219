/*
 * Keeps a stage's checksum as a decimal number in a small text file beside it, where a missing or
 * unreadable mark reads as 0.
 */
#include "editor/ClearedMark.h"

#include <zlib.h>

#include <fstream>

namespace Project::Editor {

uint32_t TextCrc(const std::string& text) {
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // Empty text has a CRC of 0; it becomes 1 here, so no text's checksum can be taken for a
    // missing mark.
    return static_cast<uint32_t>(crc == 0 ? 1 : crc);
}

std::filesystem::path ClearedMarkPath(const std::filesystem::path& file) {
    auto mark = file;
    mark.replace_extension(".cleared");
    return mark;
}

uint32_t ReadClearedMark(const std::filesystem::path& file) {
    if (file.empty()) return 0;
    std::ifstream in(ClearedMarkPath(file));
    unsigned long value = 0;
    if (!(in >> value)) return 0;
    return static_cast<uint32_t>(value);
}

void WriteClearedMark(const std::filesystem::path& file, uint32_t crc) {
    std::error_code ec;
    if (crc == 0) {
        // With the error code given, removing a mark that does not exist passes quietly.
        std::filesystem::remove(ClearedMarkPath(file), ec);
        return;
    }
    std::ofstream out(ClearedMarkPath(file), std::ios::trunc);
    out << crc << "\n";
}

}  // namespace Project::Editor
