// One preference write (WAL, synchronous=FULL: each write is on the disk when it returns)
// against bare SQLite autocommit inserts into the same table, with synchronous=FULL (the same
// promise) and with synchronous=NORMAL (which a power cut may undo): the difference is what
// the promise costs per write, against the wallet's 2 s save and one save per pick-up.
#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"

#include "support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{
std::string FreshPath(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / ("kelmirad-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    std::filesystem::remove(p);
    std::filesystem::remove(p.string() + "-wal");
    std::filesystem::remove(p.string() + "-shm");
    return p.string();
}

void PreferenceWrite(benchmark::State& state)
{
    engine::Debug::SetEcho(false);
    engine::PrefStore store;
    store.open(FreshPath("prefs.sqlite"));
    int i = 0;
    for (auto _ : state)
        store.setInt("moneys_save", ++i);
    store.close();
}

void BareSqliteInsert(benchmark::State& state)
{
    const bool full = state.range(0) != 0;
    sqlite3* db = nullptr;
    sqlite3_open(FreshPath(full ? "bare-full.sqlite" : "bare.sqlite").c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db,
                 full ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                      : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put,
                       nullptr);
    int i = 0;
    for (auto _ : state)
    {
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, "moneys_save", -1, SQLITE_STATIC);
        sqlite3_bind_int(put, 2, 0);
        sqlite3_bind_int64(put, 3, ++i);
        if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError("insert failed");
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}
} // namespace

BENCHMARK(PreferenceWrite)->MinTime(1.0);
BENCHMARK(BareSqliteInsert)->ArgName("full")->Arg(1)->Arg(0)->MinTime(1.0);
KEL_BENCHMARK_MAIN()
