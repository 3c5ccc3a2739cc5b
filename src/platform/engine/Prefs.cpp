#include "platform/engine/Prefs.h"

#include "platform/engine/Debug.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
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

// A file that is not a database, or one whose pages are broken, is damaged for good; every
// other failure (full, locked, read-only, an I/O error) may pass.
bool Damaging(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

// A path as an SQLite URI file name: the characters that mean something in a URI are escaped.
std::string UriPath(const std::string& path)
{
    std::string out = "file:";
    for (char c : path)
    {
        if (c == '%' || c == '?' || c == '#')
        {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        }
        else
            out += c;
    }
    return out;
}

// One statement's single text result ("ok" for a check, the journal mode), empty on failure.
std::string Scalar(sqlite3* db, const char* sql, int& rc)
{
    sqlite3_stmt* q = nullptr;
    std::string out;
    rc = sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
    if (rc == SQLITE_OK)
    {
        rc = sqlite3_step(q);
        if (rc == SQLITE_ROW)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            out = text ? text : "";
            rc = SQLITE_OK;
        }
        else if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(q);
    return out;
}

// The names of a statement's first column over all its rows.
int Names(sqlite3* db, const char* sql, std::vector<std::string>& out)
{
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        out.emplace_back(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
} // namespace

PrefStore::PrefStore() = default;
PrefStore::~PrefStore()
{
    close();
}

PrefStore& PrefStore::Global()
{
    static PrefStore store;
    if (store.path_.empty()) store.openInMemory(); // before start-up opens the real one, and in unit tests
    return store;
}

long long PrefStore::nowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int PrefStore::ReadRows(sqlite3* db, std::map<std::string, PrefEntry, std::less<>>& rows, int& skipped)
{
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &q, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(q)) == SQLITE_ROW)
    {
        rc = SQLITE_OK;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        const long long kind = sqlite3_column_int64(q, 1);
        if (!key || sqlite3_column_type(q, 1) == SQLITE_NULL || sqlite3_column_type(q, 2) == SQLITE_NULL ||
            kind < 0 || kind > 2)
        {
            ++skipped; // another program's row or a damaged one: the game cannot use it
            continue;
        }
        PrefEntry e;
        e.key.assign(key, static_cast<size_t>(sqlite3_column_bytes(q, 0)));
        e.kind = static_cast<PrefKind>(kind);
        if (e.kind == PrefKind::Int)
            e.intValue = static_cast<int>(sqlite3_column_int64(q, 2));
        else if (e.kind == PrefKind::Float)
            e.floatValue = BitsFloat(sqlite3_column_int64(q, 2));
        else
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
            if (text) e.stringValue.assign(text, static_cast<size_t>(sqlite3_column_bytes(q, 2)));
        }
        std::string k = e.key;
        rows[std::move(k)] = std::move(e);
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

PrefStore::Outcome PrefStore::openFile(std::map<std::string, PrefEntry, std::less<>>& rows, std::string& why)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, Outcome outcome)
    {
        if (why.empty()) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);
        return outcome;
    };
    auto failed = [&](int code) { return fail(code, Damaging(code) ? Outcome::Damaged : Outcome::Passing); };
    if (rc != SQLITE_OK) return failed(rc);
    // Another copy of the game on the same store waits its turn instead of failing.
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    // WAL with synchronous=FULL: a write that returned is on the disk itself, so neither the
    // process being killed nor a power cut loses it.
    Scalar(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return failed(rc);
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(rc);

    std::vector<std::string> tables;
    if ((rc = Names(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                    tables)) != SQLITE_OK)
        return failed(rc);
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end())
    {
        // another program's database is not ours to add a table to
        if (!tables.empty())
        {
            why = "it holds another program's tables";
            return fail(SQLITE_NOTADB, Outcome::Damaged);
        }
        if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return failed(rc);
    }
    else
    {
        std::vector<std::string> columns;
        if ((rc = Names(db, "SELECT name FROM pragma_table_info('prefs')", columns)) != SQLITE_OK)
            return failed(rc);
        if (columns != std::vector<std::string>{"key", "kind", "value"})
        {
            why = "its prefs table is not the game's";
            return fail(SQLITE_NOTADB, Outcome::Damaged);
        }
    }
    // Reading every row proves the file is a store we can use, not just a header that looks like one.
    int skipped = 0;
    rows.clear();
    if ((rc = ReadRows(db, rows, skipped)) != SQLITE_OK) return failed(rc);
    const std::string check = Scalar(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return failed(rc);
    if (check != "ok")
    {
        why = "it fails its integrity check";
        return fail(SQLITE_CORRUPT, Outcome::Damaged);
    }
    if (skipped > 0)
        Debug::LogWarning("preference store " + path_ + ": skipped " + std::to_string(skipped) +
                          " rows the game cannot use");
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put_,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del_, nullptr) != SQLITE_OK)
    {
        rc = sqlite3_errcode(db);
        finalize();
        return failed(rc);
    }
    file_ = db;
    return Outcome::Ok;
}

void PrefStore::finalize()
{
    sqlite3_finalize(put_);
    sqlite3_finalize(del_);
    put_ = del_ = nullptr;
}

void PrefStore::close()
{
    if (held_ && !memoryOnly_) retryNow(); // a last try, as the game quits
    if (held_ && !memoryOnly_)
        Debug::LogError("preference store " + path_ + ": " + std::to_string(heldKeys_.size()) +
                        " changes could not be saved");
    finalize();
    if (file_) sqlite3_close(file_);
    file_ = nullptr;
    path_.clear();
    rows_.clear();
    heldKeys_.clear();
    held_ = wipeHeld_ = memoryOnly_ = false;
    noticeDue_ = noticeGiven_ = false;
}

void PrefStore::openInMemory()
{
    close();
    memoryOnly_ = true;
    path_ = ":memory:";
}

bool PrefStore::moveAside(const std::string& why)
{
    const std::string aside = path_ + ".unreadable-" + TimeStamp();
    std::error_code ec;
    std::filesystem::rename(path_, aside, ec);
    if (ec)
    {
        Debug::LogError("preference store " + path_ + " is damaged (" + why +
                        ") and could not be moved aside (" + ec.message() +
                        "); progress is kept in memory for this run");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"})
    {
        std::error_code ignored;
        std::filesystem::rename(path_ + suffix, aside + suffix, ignored);
    }
    Debug::LogWarning("preference store " + path_ + " is damaged (" + why + "); moved it to " + aside +
                      " and started a fresh one");
    return true;
}

void PrefStore::readWhatCan()
{
    // Read-only first; a file locked by another process is read as it stands on the disk.
    for (const char* query : {"?mode=ro", "?immutable=1"})
    {
        sqlite3* db = nullptr;
        const std::string uri = UriPath(path_) + query;
        std::map<std::string, PrefEntry, std::less<>> rows;
        int skipped = 0;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK)
        {
            sqlite3_busy_timeout(db, std::min(busyTimeoutMs_, 200));
            rc = ReadRows(db, rows, skipped);
        }
        sqlite3_close(db);
        if (rc == SQLITE_OK)
        {
            rows_ = std::move(rows);
            return;
        }
    }
}

void PrefStore::startHolding(const std::string& why)
{
    if (!held_)
        Debug::LogWarning("preference store " + path_ + " cannot be written right now (" + why +
                          "); playing on the " + std::to_string(rows_.size()) +
                          " keys read, changes are kept in memory and saved when it works again");
    held_ = true;
    lastTryMs_ = nowMs();
    if (!noticeGiven_) noticeDue_ = true;
}

bool PrefStore::takeTroubleNotice()
{
    if (!noticeDue_) return false;
    noticeDue_ = false;
    noticeGiven_ = true;
    return true;
}

void PrefStore::setBusyTimeoutMs(int ms)
{
    busyTimeoutMs_ = ms;
    if (file_) sqlite3_busy_timeout(file_, ms);
}

bool PrefStore::open(const std::string& path)
{
    close();
    path_ = path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string why;
    Outcome outcome = openFile(rows_, why);
    if (outcome == Outcome::Damaged)
    {
        // only a file that is really damaged is moved aside; anything else stays for the next try
        if (moveAside(why))
        {
            why.clear();
            outcome = openFile(rows_, why);
        }
        else
            rows_.clear();
    }
    if (outcome == Outcome::Ok) return true;
    if (outcome == Outcome::Passing) readWhatCan();
    startHolding(why);
    return false;
}

bool PrefStore::hasKey(std::string_view key)
{
    return rows_.find(key) != rows_.end();
}

int PrefStore::getInt(std::string_view key, int fallback)
{
    auto it = rows_.find(key);
    return it != rows_.end() && it->second.kind == PrefKind::Int ? it->second.intValue : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback)
{
    auto it = rows_.find(key);
    return it != rows_.end() && it->second.kind == PrefKind::Float ? it->second.floatValue : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback)
{
    auto it = rows_.find(key);
    return it != rows_.end() && it->second.kind == PrefKind::String ? it->second.stringValue
                                                                    : std::string(fallback);
}

bool PrefStore::putRow(const PrefEntry& e)
{
    sqlite3_reset(put_);
    // an empty view may carry no pointer; SQLite would store that as NULL
    sqlite3_bind_text(put_, 1, e.key.c_str(), static_cast<int>(e.key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, static_cast<int>(e.kind));
    if (e.kind == PrefKind::String)
        sqlite3_bind_text(put_, 3, e.stringValue.c_str(), static_cast<int>(e.stringValue.size()),
                          SQLITE_STATIC);
    else
        sqlite3_bind_int64(put_, 3, e.kind == PrefKind::Int ? e.intValue : FloatBits(e.floatValue));
    const bool ok = sqlite3_step(put_) == SQLITE_DONE;
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    return ok;
}

bool PrefStore::removeRow(std::string_view key)
{
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(del_) == SQLITE_DONE;
    sqlite3_reset(del_);
    return ok;
}

// After a change to rows_: true when it is on file. A failed write is kept and tried again.
bool PrefStore::afterChange(const std::string& key, bool ok)
{
    if (ok) return true;
    if (!held_)
    {
        const std::string why = file_ ? sqlite3_errmsg(file_) : "not open";
        Debug::LogError("preference store: write failed: " + why);
        startHolding(why);
    }
    heldKeys_.insert(key);
    return false;
}

// one write path for the three kinds: kept in memory at once, then written through unless the
// store is held, in which case the key waits for the next service
bool PrefStore::set(const PrefEntry& e)
{
    rows_[e.key] = e;
    if (memoryOnly_) return true;
    if (held_)
    {
        heldKeys_.insert(e.key);
        service();
        return !held_;
    }
    return afterChange(e.key, putRow(e));
}

bool PrefStore::setInt(std::string_view key, int value)
{
    return set({std::string(key), PrefKind::Int, value, 0.0f, {}});
}

bool PrefStore::setFloat(std::string_view key, float value)
{
    return set({std::string(key), PrefKind::Float, 0, value, {}});
}

bool PrefStore::setString(std::string_view key, std::string_view value)
{
    return set({std::string(key), PrefKind::String, 0, 0.0f, std::string(value)});
}

bool PrefStore::deleteKey(std::string_view key)
{
    auto it = rows_.find(key);
    if (it != rows_.end()) rows_.erase(it);
    if (memoryOnly_) return true;
    if (held_)
    {
        heldKeys_.insert(std::string(key));
        service();
        return !held_;
    }
    return afterChange(std::string(key), removeRow(key));
}

bool PrefStore::deleteAll()
{
    rows_.clear();
    if (memoryOnly_) return true;
    if (!held_ && sqlite3_exec(file_, "BEGIN IMMEDIATE; DELETE FROM prefs; COMMIT;", nullptr, nullptr,
                               nullptr) == SQLITE_OK)
        return true;
    if (!held_)
    {
        const std::string why = sqlite3_errmsg(file_);
        sqlite3_exec(file_, "ROLLBACK", nullptr, nullptr, nullptr);
        Debug::LogError("preference store: delete-all failed: " + why);
        startHolding(why);
    }
    wipeHeld_ = true;
    heldKeys_.clear();
    service();
    return !held_;
}

void PrefStore::service()
{
    if (held_ && !memoryOnly_ && nowMs() - lastTryMs_ >= retryIntervalMs_) retryNow();
}

bool PrefStore::retryNow()
{
    if (!held_ || memoryOnly_) return true;
    lastTryMs_ = nowMs();
    const int patience = busyTimeoutMs_;
    busyTimeoutMs_ = std::min(patience, 100); // a retry in the middle of play does not freeze the game
    if (!file_)
    {
        std::map<std::string, PrefEntry, std::less<>> fileRows;
        std::string why;
        Outcome outcome = openFile(fileRows, why);
        if (outcome == Outcome::Damaged && moveAside(why))
        {
            why.clear();
            outcome = openFile(fileRows, why);
        }
        if (outcome != Outcome::Ok)
        {
            busyTimeoutMs_ = patience;
            return false;
        }
        // the file is the truth for every key this run has not changed
        if (!wipeHeld_)
            for (auto& [key, entry] : fileRows)
                if (!heldKeys_.count(key)) rows_[key] = entry;
    }
    sqlite3_busy_timeout(file_, busyTimeoutMs_);
    bool ok = sqlite3_exec(file_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && wipeHeld_)
        ok = sqlite3_exec(file_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = heldKeys_.begin(); ok && it != heldKeys_.end(); ++it)
    {
        auto row = rows_.find(*it);
        ok = row != rows_.end() ? putRow(row->second) : removeRow(*it);
    }
    ok = ok && sqlite3_exec(file_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    busyTimeoutMs_ = patience;
    sqlite3_busy_timeout(file_, busyTimeoutMs_);
    if (!ok)
    {
        const int rc = sqlite3_errcode(file_);
        sqlite3_exec(file_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (Damaging(rc))
        {
            // the file went bad under us: the next try opens it afresh and moves it aside
            finalize();
            sqlite3_close(file_);
            file_ = nullptr;
        }
        return false;
    }
    Debug::Log("preference store " + path_ + " takes writes again; saved " +
               std::to_string(heldKeys_.size()) + " held changes");
    heldKeys_.clear();
    held_ = wipeHeld_ = false;
    return true;
}

std::vector<PrefEntry> PrefStore::entries()
{
    std::vector<PrefEntry> out;
    out.reserve(rows_.size());
    for (const auto& [key, entry] : rows_)
        out.push_back(entry);
    return out;
}

} // namespace engine
