// The preference store: int, float and string values by key, on SQLite in the player's data
// directory. A write that returns true is on file; delete-all is one transaction.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine
{

enum class PrefKind
{
    Int = 0,
    Float = 1,
    String = 2
};

struct PrefEntry
{
    std::string key;
    PrefKind kind;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class PrefStore
{
public:
    PrefStore();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Opens the store at path. A file that is really damaged (not a database, failing its
    // integrity check, or another program's database) is moved aside and a fresh one begins. A
    // passing failure (a full disk, a store locked by another process, a read-only directory)
    // leaves the file where it is: the game plays on what could be read, holds its changes in
    // memory and keeps trying to write them. True when the file takes writes.
    bool open(const std::string& path);
    void openInMemory(); // a store that lives until close (tests, and before start-up)
    void close();
    const std::string& path() const { return path_; }

    bool hasKey(std::string_view key);
    int getInt(std::string_view key, int fallback = 0);
    float getFloat(std::string_view key, float fallback = 0.0f);
    std::string getString(std::string_view key, std::string_view fallback = {});
    // Writes return true once the change is on file; false when it is held in memory for a retry.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);
    bool deleteAll();
    std::vector<PrefEntry> entries(); // every key, sorted

    // While changes are held in memory: at most once per retry interval, try to write them.
    void service();
    bool retryNow();                       // one attempt at once; true when nothing is held any more
    bool saving() const { return !held_; } // false while changes wait in memory
    // True once after saving stopped working: the game tells the player, once per run.
    bool takeTroubleNotice();

    void setBusyTimeoutMs(int ms); // how long a write waits for another process (5 s)
    void setRetryIntervalMs(int ms) { retryIntervalMs_ = ms; }

    static PrefStore& Global(); // the game's store

    // The rows of an open database's preferences table; rows the game cannot use (a NULL key or
    // value, an unknown kind) are skipped. Returns the SQLite status of the read.
    static int ReadRows(sqlite3* db, std::map<std::string, PrefEntry, std::less<>>& rows, int& skipped);

private:
    enum class Outcome
    {
        Ok,
        Damaged, // the file is not a store we can use
        Passing, // it could not be used right now
    };
    Outcome openFile(std::map<std::string, PrefEntry, std::less<>>& rows, std::string& why);
    bool moveAside(const std::string& why);
    bool putRow(const PrefEntry& e);
    bool removeRow(std::string_view key);
    bool set(const PrefEntry& e);
    bool afterChange(const std::string& key, bool ok);
    void startHolding(const std::string& why);
    void readWhatCan(); // with the file unwritable: its rows through a read-only connection
    void finalize();
    long long nowMs() const;

    sqlite3* file_ = nullptr; // the store's file, when it takes writes
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::string path_;
    std::map<std::string, PrefEntry, std::less<>> rows_; // what the game plays on
    bool held_ = false;                                  // changes wait in memory
    bool wipeHeld_ = false;                              // a delete-all waits
    std::set<std::string, std::less<>> heldKeys_;        // keys to write (or, absent from rows_, to delete)
    bool memoryOnly_ = false;                            // openInMemory: nothing to write to
    bool noticeDue_ = false;
    bool noticeGiven_ = false;
    int busyTimeoutMs_ = 5000;
    int retryIntervalMs_ = 2000;
    long long lastTryMs_ = 0;
};

// The six operations as the game calls them, on the game's store.
class PlayerPrefs
{
public:
    static bool HasKey(std::string_view key) { return PrefStore::Global().hasKey(key); }
    static int GetInt(std::string_view key, int fallback = 0)
    {
        return PrefStore::Global().getInt(key, fallback);
    }
    static float GetFloat(std::string_view key, float fallback = 0.0f)
    {
        return PrefStore::Global().getFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = {})
    {
        return PrefStore::Global().getString(key, fallback);
    }
    // false: the change is kept in memory and written when the store takes writes again
    static bool SetInt(std::string_view key, int v) { return PrefStore::Global().setInt(key, v); }
    static bool SetFloat(std::string_view key, float v) { return PrefStore::Global().setFloat(key, v); }
    static bool SetString(std::string_view key, std::string_view v)
    {
        return PrefStore::Global().setString(key, v);
    }
    static bool DeleteKey(std::string_view key) { return PrefStore::Global().deleteKey(key); }
    static bool DeleteAll() { return PrefStore::Global().deleteAll(); }
};

} // namespace engine
