// The preference store's reader on generated rows: keys, kinds and values of every SQLite type,
// NULLs included, in a table of the store's shape but without its constraints.
#include "platform/engine/Prefs.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace
{
// A cursor over the input. Once the bytes run out, byte() gives 0 and text() gives an empty
// string, so input of any length decodes to something.
struct Bytes
{
    const uint8_t* data;
    size_t size;
    uint8_t byte() { return size ? (--size, *data++) : 0; }
    std::string text()
    {
        // min takes size by reference and compares after byte() has used up the length byte, so
        // the clamp sees what is really left: 9, 'a', 'b' gives "ab".
        const size_t n = std::min<size_t>(byte(), size);
        std::string s(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return s;
    }
};

void Bind(sqlite3_stmt* q, int column, Bytes& in)
{
    // A type byte of 7 gives 7 % 5 = 2, a double; exhausted input gives 0, a NULL.
    switch (in.byte() % 5)
    {
    case 0:
        sqlite3_bind_null(q, column);
        break;
    case 1:
    {
        long long v = 0;
        for (int i = 0; i < 8; ++i)
            v = (v << 8) | in.byte();
        sqlite3_bind_int64(q, column, v);
        break;
    }
    case 2:
        // The byte is read as signed, so 0xff becomes -1e30; any value but zero is far outside the
        // 64-bit integer range.
        sqlite3_bind_double(q, column, static_cast<double>(static_cast<int8_t>(in.byte())) * 1e30);
        break;
    case 3:
    {
        const std::string s = in.text();
        // SQLITE_TRANSIENT makes SQLite take its own copy, needed because s is gone before the row
        // is stepped.
        sqlite3_bind_text(q, column, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
    {
        const std::string s = in.text();
        sqlite3_bind_blob(q, column, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // Columns with no declared type convert nothing, so the reader meets each value in the type it
    // was bound with.
    sqlite3_exec(db, "CREATE TABLE prefs(key, kind, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO prefs VALUES(?1, ?2, ?3)", -1, &put, nullptr);
    Bytes in{data, size};
    for (int row = 0; row < 64 && in.size > 0; ++row)
    {
        for (int column = 1; column <= 3; ++column)
            Bind(put, column, in);
        sqlite3_step(put);
        // A statement must be reset before it can be bound again for the next row.
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    std::map<std::string, engine::PrefEntry, std::less<>> rows;
    int skipped = 0;
    engine::PrefStore::ReadRows(db, rows, skipped);
    // Each entry read must sit under its own key and have a kind from 0 to 2.
    for (const auto& [key, e] : rows)
        if (key != e.key || static_cast<int>(e.kind) < 0 || static_cast<int>(e.kind) > 2) __builtin_trap();
    sqlite3_close(db);
    return 0;
}
