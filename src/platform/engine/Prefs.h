// The preference store: int, float and string values by key, on SQLite in the player's data
// directory. Every write is committed when it returns; delete-all is one transaction.
#pragma once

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

    bool open(const std::string& path); // an unreadable file is moved aside and a fresh store begins
    void openInMemory();                // a store that lives until close (tests, and before start-up)
    void close();
    const std::string& path() const { return path_; }

    bool hasKey(std::string_view key);
    int getInt(std::string_view key, int fallback = 0);
    float getFloat(std::string_view key, float fallback = 0.0f);
    std::string getString(std::string_view key, std::string_view fallback = {});
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();
    std::vector<PrefEntry> entries(); // every key, sorted

    static PrefStore& Global(); // the game's store

private:
    bool prepare();
    void finalize();
    bool lookup(std::string_view key, PrefKind& kind, sqlite3_stmt*& row);
    void write(std::string_view key, PrefKind kind, long long intValue, std::string_view text);
    void report(const char* what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    std::string path_;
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
    static void SetInt(std::string_view key, int v) { PrefStore::Global().setInt(key, v); }
    static void SetFloat(std::string_view key, float v) { PrefStore::Global().setFloat(key, v); }
    static void SetString(std::string_view key, std::string_view v) { PrefStore::Global().setString(key, v); }
    static void DeleteKey(std::string_view key) { PrefStore::Global().deleteKey(key); }
    static void DeleteAll() { PrefStore::Global().deleteAll(); }
};

} // namespace engine
