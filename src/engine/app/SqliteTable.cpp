/*
 * Reads a table out of the raw bytes of an SQLite file and moves its rows into a KeyValueFile.
 * ReadTwoColumns walks the schema on page 1 to find the table's root page, then walks that b-tree;
 * Walk hands over each row's payload and Fields splits it into columns. Malformed input throws
 * Bad, which ReadTwoColumns turns into an error text. CarryOver adds the rows the store lacks and
 * renames the database afterwards, so that the next start finds nothing to do.
 */
#include "engine/app/SqliteTable.h"

#include "engine/app/KeyValueFile.h"
#include "engine/app/Log.h"
#include "engine/assets/FileRead.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace Engine::SqliteTable {
namespace {
// The file format: a header of 100 bytes on page 1, then b-tree pages. A table is a b-tree keyed by
// row id: interior pages (type 5) point down, leaf pages (type 13) hold the rows as records, each
// record's tail on a chain of overflow pages when it does not fit its page.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Reader {
public:
    // Keeps a reference to `file`, not a copy, so the string must outlive the reader.
    explicit Reader(const std::string& file) : data(file) {
        if (data.size() < 100 || data.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0)
            throw Bad("not an SQLite database");
        // The two-byte field cannot hold 65536, so the format writes that size as 1. The test
        // below accepts powers of two only: 4096 & 4095 is 0.
        pageSize = Be(16, 2);
        if (pageSize == 1) pageSize = 65536;
        if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) throw Bad("a bad page size");
        const uint32_t reserved = Byte(20);
        // Keeps usable at 480 or more, so the subtractions in Payload cannot wrap around. A
        // 512-byte page may reserve 32 bytes, but not 33.
        if (pageSize - reserved < 480) throw Bad("a bad reserved size");
        usable = pageSize - reserved;
        // In this mode committed rows may still sit in the log, so the main file alone could give
        // old content.
        if (Byte(18) == 2 || Byte(19) == 2) throw Bad("a database in write-ahead-log mode");
        // Rounds down: a partial page at the end of the file has no valid number, so PageStart's
        // result always has a full page behind it.
        pages = static_cast<uint32_t>(data.size() / pageSize);
    }

    // Calls `row(payload)` for every row of the table whose b-tree starts at `root`.
    template <typename F>
    void Walk(uint32_t root, F&& row) {
        // Pages are tracked per walk, so the schema walk does not block pages for the table walk.
        visited.clear();
        WalkPage(root, row, 0);
    }

    struct Field {
        std::string bytes;   // a text or a blob
        int64_t number = 0;  // an integer
    };
    // The fields of a record.
    std::vector<Field> Fields(const std::string& record) const {
        std::size_t at = 0;
        const uint64_t headerSize = Varint(record, at);
        // The header size counts its own varint, so it can never be less than the bytes just read.
        if (headerSize > record.size() || headerSize < at) throw Bad("a bad record header");
        std::size_t body = static_cast<std::size_t>(headerSize);
        std::vector<Field> out;
        while (at < headerSize) {
            const uint64_t type = Varint(record, at);
            if (at > headerSize) throw Bad("a bad record header");
            uint64_t size = 0;
            bool bytes = false;
            if (type >= 12) {
                // Even types are blobs and odd ones texts; integer division serves both: 16 and 17
                // each give 2 bytes.
                size = (type - 12) / 2;
                bytes = true;
            } else if (type >= 1 && type <= 4) {
                size = type;
            } else if (type == 5) {
                size = 6;
            } else if (type == 6 || type == 7) {
                size = 8;
            } else if (type == 10 || type == 11) {
                throw Bad("a reserved field type");
            }
            // body never exceeds the record's size, so the subtraction cannot wrap. Types 0, 8 and
            // 9 (NULL, 0 and 1) take no bytes in the body.
            if (size > record.size() - body) throw Bad("a record longer than its cell");
            Field field;
            if (bytes) {
                field.bytes = record.substr(body, static_cast<std::size_t>(size));
            } else if (type == 9) {
                field.number = 1;
            } else if (type >= 1 && type <= 6) {
                // A big-endian two's complement integer of `size` bytes.
                uint64_t v = static_cast<unsigned char>(record[body]) & 0x80 ? ~uint64_t{0} : 0;
                // v starts as all ones for a negative number, which extends the sign: the single
                // byte 0xFE gives -2.
                for (uint64_t i = 0; i < size; ++i) v = (v << 8) | static_cast<unsigned char>(record[body + i]);
                field.number = static_cast<int64_t>(v);
            }
            out.push_back(std::move(field));
            body += static_cast<std::size_t>(size);
        }
        return out;
    }

private:
    uint32_t Byte(std::size_t at) const {
        if (at >= data.size()) throw Bad("a page beyond the end of the file");
        return static_cast<unsigned char>(data[at]);
    }
    uint32_t Be(std::size_t at, int n) const {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | Byte(at + static_cast<std::size_t>(i));
        return v;
    }
    // Seven bits per byte, high bit set while more follow; a ninth byte gives all eight, making 64
    // bits. The bytes 0x81 0x00 read as 1 << 7, which is 128. `at` ends up just past the number.
    static uint64_t Varint(std::string_view s, std::size_t& at) {
        uint64_t v = 0;
        for (int i = 0; i < 9; ++i) {
            if (at >= s.size()) throw Bad("a number cut short");
            const auto b = static_cast<unsigned char>(s[at++]);
            if (i == 8) return (v << 8) | b;
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        return v;
    }
    // The view starts at the beginning of the file, so `at` stays a file offset while `end` stops
    // the read at the page's usable end.
    uint64_t VarintAt(std::size_t& at, std::size_t end) const {
        if (end > data.size()) throw Bad("a cell beyond the end of the file");
        return Varint(std::string_view(data.data(), end), at);
    }
    std::size_t PageStart(uint32_t page) const {
        if (page < 1 || page > pages) throw Bad("a page number out of range");
        return static_cast<std::size_t>(page - 1) * pageSize;
    }

    template <typename F>
    void WalkPage(uint32_t page, F& row, int depth) {
        // A page may appear once per walk, so a loop of child pointers ends here; the depth limit
        // bounds the recursion.
        if (depth > 40 || !visited.insert(page).second) throw Bad("a page reached twice");
        const std::size_t start = PageStart(page);
        // Page 1 begins with the 100-byte file header, yet its cell offsets still count from the
        // start of the page.
        const std::size_t header = start + (page == 1 ? 100 : 0);
        const std::size_t end = start + usable;
        const uint32_t type = Byte(header);
        const uint32_t cells = Be(header + 3, 2);
        // An interior page's header is four bytes longer, since it also holds the rightmost child.
        const std::size_t pointers = header + (type == 5 ? 12 : 8);
        if (type != 5 && type != 13) throw Bad("a page that is not part of a table");
        if (pointers + 2 * static_cast<std::size_t>(cells) > end) throw Bad("too many cells for a page");
        for (uint32_t i = 0; i < cells; ++i) {
            std::size_t cell = start + Be(pointers + 2 * i, 2);
            if (cell < pointers || cell >= end) throw Bad("a cell outside its page");
            if (type == 5) {
                // An interior cell begins with its child's page number; the row id key after it is
                // not needed for a full walk.
                WalkPage(Be(cell, 4), row, depth + 1);
                continue;
            }
            // Each call moves `cell` past the number it read, so Payload starts at the record
            // itself.
            const uint64_t payload = VarintAt(cell, end);
            VarintAt(cell, end);  // the row id
            row(Payload(cell, end, payload));
        }
        // The rightmost child has no cell of its own; without this step the rows with the highest
        // ids would be lost.
        if (type == 5) WalkPage(Be(header + 8, 4), row, depth + 1);
    }

    // A leaf cell's payload of `size` bytes starting at `at`, with its overflow pages.
    std::string Payload(std::size_t at, std::size_t end, uint64_t size) {
        if (size > (64u << 20)) throw Bad("a row larger than any store");
        const uint64_t maxLocal = usable - 35;
        uint64_t local = size;
        // The format's split between page and overflow. With 4096 usable bytes, maxLocal is 4061
        // and minLocal 489. A payload of 5000 gives k = 489 + 4511 % 4092 = 908, so 908 bytes stay
        // and 4092 fill one overflow page. For 4100, k is 4100, above maxLocal, so only 489 stay.
        if (size > maxLocal) {
            const uint64_t minLocal = (static_cast<uint64_t>(usable - 12) * 32 / 255) - 23;
            const uint64_t k = minLocal + (size - minLocal) % (usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (at + local > end) throw Bad("a cell beyond its page");
        std::string out = data.substr(at, static_cast<std::size_t>(local));
        if (local == size) return out;
        uint32_t next = Be(at + static_cast<std::size_t>(local), 4);
        while (out.size() < size) {
            // Page 0 ends a chain, so it is an error while bytes are missing. Sharing `visited`
            // with the b-tree also rejects an overflow page used by two rows.
            if (next == 0 || !visited.insert(next).second) throw Bad("an overflow chain cut short or looping");
            const std::size_t page = PageStart(next);
            next = Be(page, 4);
            // Each overflow page starts with the four-byte number of the next; the last one may be
            // only partly filled.
            const std::size_t take = std::min<std::size_t>(usable - 4, static_cast<std::size_t>(size) - out.size());
            out.append(data, page + 4, take);
        }
        return out;
    }

    const std::string& data;
    uint32_t pageSize = 0, usable = 0, pages = 0;
    std::unordered_set<uint32_t> visited;
};
}  // namespace

Rows ReadTwoColumns(const std::string& database, const std::string& table) {
    Rows out;
    try {
        Reader reader(database);
        // The schema table: type, name, table name, root page, SQL.
        uint32_t root = 0;
        reader.Walk(1, [&](const std::string& record) {
            const auto f = reader.Fields(record);
            if (f.size() >= 4 && f[0].bytes == "table" && f[1].bytes == table && f[3].number > 0 &&
                f[3].number <= UINT32_MAX)
                root = static_cast<uint32_t>(f[3].number);
        });
        // 0 is never a valid page number, so it can stand for "not found".
        if (root == 0) throw Bad("no table " + table);
        reader.Walk(root, [&](const std::string& record) {
            auto f = reader.Fields(record);
            // A record with fewer than two fields is filled up with empty ones.
            f.resize(2);
            out.rows.emplace_back(std::move(f[0].bytes), std::move(f[1].bytes));
        });
    } catch (const Bad& e) {
        // Drops the rows read before the damage: the caller gets the whole table or an error,
        // never a part.
        out.rows.clear();
        out.error = e.what();
    }
    return out;
}

void CarryOver(const std::filesystem::path& database, const std::string& table, KeyValueFile& store) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is moved
    // aside like an unreadable file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(database, ec))) return;
    FileRead::Result read = FileRead::Read(database, KeyValueFile::kMaxFileBytes);
    Rows found;
    if (read.text) found = ReadTwoColumns(*read.text, table);
    else found.error = read.error;
    if (found.error.empty()) {
        std::map<std::string, std::string> rows;
        for (auto& [key, value] : found.rows)
            if (!store.Get(key)) rows[key] = std::move(value);
        // Returning before the rename leaves the database for another try. With no rows to add the
        // store is not written, but the file is still moved.
        if (!rows.empty() && !store.SetAll(rows)) return;
        Log::Info("preferences: carried " + std::to_string(rows.size()) + " keys over from " + database.string());
    } else {
        Log::Warning("preferences: the earlier store " + database.string() + " cannot be read (" + found.error +
                     "); it is kept aside");
    }
    std::filesystem::path kept = database;
    kept += ".moved";
    std::filesystem::rename(database, kept, ec);
    if (ec) Log::Warning("preferences: cannot move " + database.string() + " aside: " + ec.message());
}

}  // namespace Engine::SqliteTable
