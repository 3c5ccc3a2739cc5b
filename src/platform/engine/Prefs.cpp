#include "platform/engine/Prefs.h"

#include "platform/engine/Debug.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine
{
namespace
{
// Floats are kept as their 32-bit pattern so that every value, -0 and NaN included, reads back
// bit-identical (SQLite folds integral REALs and turns NaN into NULL).
long long FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return static_cast<long long>(bits);
}

float BitsFloat(long long v)
{
    const uint32_t bits = static_cast<uint32_t>(v);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value NOT NULL) WITHOUT ROWID";
} // namespace

PrefStore::PrefStore() = default;
PrefStore::~PrefStore()
{
    close();
}

PrefStore& PrefStore::Global()
{
    static PrefStore store;
    if (!store.db_) store.openInMemory(); // before start-up opens the real one, and in unit tests
    return store;
}

void PrefStore::report(const char* what)
{
    Debug::LogError(std::string("preference store: ") + what + ": " +
                    (db_ ? sqlite3_errmsg(db_) : "not open"));
}

bool PrefStore::prepare()
{
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    if (sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &get_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                           &put_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK)
        return false;
    // Reading every row proves the file is a store we can use, not just a header that looks like one.
    sqlite3_stmt* check = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &check, nullptr) == SQLITE_OK;
    int rc = SQLITE_ROW;
    while (ok && (rc = sqlite3_step(check)) == SQLITE_ROW)
    {
    }
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(check);
    if (ok)
    {
        sqlite3_stmt* qc = nullptr;
        ok = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &qc, nullptr) == SQLITE_OK &&
             sqlite3_step(qc) == SQLITE_ROW &&
             std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(qc, 0)), "ok") == 0;
        sqlite3_finalize(qc);
    }
    return ok;
}

void PrefStore::finalize()
{
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    get_ = put_ = del_ = nullptr;
}

void PrefStore::close()
{
    finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
}

void PrefStore::openInMemory()
{
    close();
    sqlite3_open(":memory:", &db_);
    prepare();
    path_ = ":memory:";
}

bool PrefStore::open(const std::string& path)
{
    close();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK)
        {
            // Another copy of the game on the same store waits its turn instead of failing.
            sqlite3_busy_timeout(db_, 5000);
            // WAL with synchronous=NORMAL: a write that returned survives the process being killed.
            rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                              nullptr);
        }
        if (rc == SQLITE_OK && prepare())
        {
            path_ = path;
            return true;
        }
        const std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
        finalize();
        sqlite3_close(db_);
        db_ = nullptr;
        if (attempt == 1) break;
        const std::string aside = path + ".unreadable-" + TimeStamp();
        std::filesystem::rename(path, aside, ec);
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::rename(path + suffix, aside + suffix, ec);
        Debug::LogWarning("preference store " + path + " could not be read (" + why + "); moved it to " +
                          aside + " and started a fresh one");
    }
    Debug::LogError("preference store " + path +
                    " cannot be opened; progress is kept in memory for this run");
    openInMemory();
    return false;
}

bool PrefStore::lookup(std::string_view key, PrefKind& kind, sqlite3_stmt*& row)
{
    if (!get_) return false;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(get_);
    if (rc != SQLITE_ROW)
    {
        if (rc != SQLITE_DONE) report("read failed");
        sqlite3_reset(get_);
        return false;
    }
    kind = static_cast<PrefKind>(sqlite3_column_int(get_, 0));
    row = get_;
    return true;
}

bool PrefStore::hasKey(std::string_view key)
{
    PrefKind kind;
    sqlite3_stmt* row = nullptr;
    const bool found = lookup(key, kind, row);
    if (row) sqlite3_reset(row);
    return found;
}

int PrefStore::getInt(std::string_view key, int fallback)
{
    PrefKind kind;
    sqlite3_stmt* row = nullptr;
    int out = fallback;
    if (lookup(key, kind, row) && kind == PrefKind::Int) out = static_cast<int>(sqlite3_column_int64(row, 1));
    if (row) sqlite3_reset(row);
    return out;
}

float PrefStore::getFloat(std::string_view key, float fallback)
{
    PrefKind kind;
    sqlite3_stmt* row = nullptr;
    float out = fallback;
    if (lookup(key, kind, row) && kind == PrefKind::Float) out = BitsFloat(sqlite3_column_int64(row, 1));
    if (row) sqlite3_reset(row);
    return out;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback)
{
    PrefKind kind;
    sqlite3_stmt* row = nullptr;
    std::string out(fallback);
    if (lookup(key, kind, row) && kind == PrefKind::String)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        out.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
    }
    if (row) sqlite3_reset(row);
    return out;
}

void PrefStore::write(std::string_view key, PrefKind kind, long long intValue, std::string_view text)
{
    if (!put_) return;
    sqlite3_reset(put_);
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, static_cast<int>(kind));
    if (kind == PrefKind::String)
        sqlite3_bind_text(put_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    else
        sqlite3_bind_int64(put_, 3, intValue);
    if (sqlite3_step(put_) != SQLITE_DONE) report("write failed");
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
}

void PrefStore::setInt(std::string_view key, int value)
{
    write(key, PrefKind::Int, value, {});
}
void PrefStore::setFloat(std::string_view key, float value)
{
    write(key, PrefKind::Float, FloatBits(value), {});
}
void PrefStore::setString(std::string_view key, std::string_view value)
{
    write(key, PrefKind::String, 0, value);
}

void PrefStore::deleteKey(std::string_view key)
{
    if (!del_) return;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(del_) != SQLITE_DONE) report("delete failed");
    sqlite3_reset(del_);
}

void PrefStore::deleteAll()
{
    if (db_ && sqlite3_exec(db_, "BEGIN IMMEDIATE; DELETE FROM prefs; COMMIT;", nullptr, nullptr, nullptr) !=
                   SQLITE_OK)
    {
        report("delete-all failed");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::vector<PrefEntry> PrefStore::entries()
{
    std::vector<PrefEntry> out;
    sqlite3_stmt* q = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &q, nullptr) !=
                    SQLITE_OK)
        return out;
    while (sqlite3_step(q) == SQLITE_ROW)
    {
        PrefEntry e;
        e.key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        e.kind = static_cast<PrefKind>(sqlite3_column_int(q, 1));
        if (e.kind == PrefKind::Int)
            e.intValue = static_cast<int>(sqlite3_column_int64(q, 2));
        else if (e.kind == PrefKind::Float)
            e.floatValue = BitsFloat(sqlite3_column_int64(q, 2));
        else
            e.stringValue = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
        out.push_back(std::move(e));
    }
    sqlite3_finalize(q);
    return out;
}

} // namespace engine
