// The preference store: values, defaults, durability, damaged files, two processes.
#include "support/TestApp.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

using engine::PrefKind;
using engine::PrefStore;
using testing_support::FreshDir;

namespace
{
// Tests the preference store against real SQLite files, usually closing it and opening it again so
// that values come from the disk and not from memory. Setters return whether the write reached the
// file; a value that did not is still readable at once, and goes to disk with retryNow or a later
// write. Disturbances that would upset the test program itself, such as file-size limits, a
// changed user or a kill, happen in forked children. Those that run through InChild report back by
// exit status, with a different number for each step that can fail.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

struct StoreTest : ::testing::Test
{
    // path is built from dir, so dir must stay declared first. GoogleTest makes a new fixture for
    // each test, which gives each its own call to FreshDir.
    std::string dir = FreshDir("prefs");
    std::string path = dir + "/prefs.sqlite";
    void SetUp() override { engine::Debug::SetEcho(false); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};
} // namespace

TEST_F(StoreTest, FloatsReadBackBitIdentical)
{
    const std::vector<float> values{0.1f,
                                    -0.0f,
                                    648.2f,
                                    782.56f,
                                    1e-42f, // a denormal
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::lowest(),
                                    std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN()};
    {
        // This scope closes the first store, so the second one below has to read the values from
        // the file.
        PrefStore s;
        ASSERT_TRUE(s.open(path));
        for (size_t i = 0; i < values.size(); ++i)
            s.setFloat("f" + std::to_string(i), values[i]);
    }
    PrefStore s;
    ASSERT_TRUE(s.open(path));
    // The bits are compared because NaN is unequal to itself, which would fail a float comparison,
    // while -0.0f equals 0.0f, which would hide a lost sign.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(Bits(s.getFloat("f" + std::to_string(i))), Bits(values[i])) << values[i];
}

TEST_F(StoreTest, MissingKeysReadTheirDefaultsAndKindsStayApart)
{
    PrefStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_FALSE(s.hasKey("moneys_save"));
    EXPECT_EQ(s.getInt("moneys_save"), 0);
    EXPECT_EQ(s.getFloat("language"), 0.0f);
    EXPECT_EQ(s.getString("playername_save"), "");
    s.setInt("moneys_save", -50);
    s.setString("playername_save", "Алексей");
    // The quote and the SQL inside the text must come back character for character, which fails if
    // values are pasted into a statement.
    s.setString("quote", "it's; DROP TABLE prefs; --");
    s.setFloat("ads_ru_region", 1.0f);
    EXPECT_EQ(s.getInt("moneys_save"), -50);
    EXPECT_EQ(s.getString("playername_save"), "Алексей");
    EXPECT_EQ(s.getString("quote"), "it's; DROP TABLE prefs; --");
    // hasKey asks only for the name, whatever the kind. getInt on the same key finds a float and
    // gives its default of 0.
    EXPECT_TRUE(s.hasKey("ads_ru_region"));
    EXPECT_EQ(s.getInt("ads_ru_region"), 0) << "a float key does not read as an int";
    s.setInt("moneys_save", 7); // replaces
    EXPECT_EQ(s.getInt("moneys_save"), 7);
    s.deleteKey("moneys_save");
    EXPECT_FALSE(s.hasKey("moneys_save"));
    s.deleteAll();
    EXPECT_TRUE(s.entries().empty());
}

TEST_F(StoreTest, EveryReturnedWriteSurvivesSigkill)
{
    // The child sends each number only after setInt has returned, so every number the parent reads
    // stands for a write that must survive the kill.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pipeFds[0]);
        PrefStore s;
        s.open(path);
        for (int i = 0;; ++i)
        {
            s.setInt("key" + std::to_string(i), i);
            if (write(pipeFds[1], &i, sizeof i) != sizeof i) // the write has returned
                _exit(1);
        }
    }
    // The parent has to drop its own copy of the write end. Otherwise the draining loop below
    // would never see the end of the pipe after the child dies, and would block.
    close(pipeFds[1]);
    int last = -1;
    // Stops at 300 while the child is still writing, so the kill can fall in the middle of a
    // write. Each number is far smaller than the size up to which pipe writes are atomic, so none
    // arrives in halves.
    while (last < 300 && read(pipeFds[0], &last, sizeof last) == sizeof last)
    {
    }
    kill(child, SIGKILL);
    int got;
    while (read(pipeFds[0], &got, sizeof got) == sizeof got)
        last = got; // confirmations already in the pipe count too
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);

    PrefStore s;
    ASSERT_TRUE(s.open(path));
    // Only confirmed keys are checked; the write under way at the kill may be there or not. The
    // default of -1 differs from every i, so a lost key0 cannot pass as the value 0.
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(s.getInt("key" + std::to_string(i), -1), i) << "lost key" << i << " of " << last;
}

TEST_F(StoreTest, UnreadableFilesAreMovedAsideAndAFreshStoreBegins)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> spoil;
    };
    const std::vector<Case> cases{
        {"garbage", [](const std::string& p) { std::ofstream(p) << std::string(5000, '\x7f'); }},
        {"truncated header", [](const std::string& p) { std::ofstream(p) << "SQLite format 3"; }},
        {"another program's database",
         [](const std::string& p)
         {
             // A valid database whose table even has the expected name, but with columns a and b.
             // It must be turned away for its columns, not for its name.
             sqlite3* db;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"damaged pages",
         [](const std::string& p)
         {
             {
                 // 400 values of 200 bytes are at least 80000 bytes, so the data spreads over many
                 // pages. The store is closed before the size is taken and the pages are
                 // overwritten.
                 PrefStore s;
                 s.open(p);
                 for (int i = 0; i < 400; ++i)
                     s.setString("k" + std::to_string(i), std::string(200, 'x'));
             }
             const auto size = std::filesystem::file_size(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // The first 4096 bytes stay intact, so the file still begins like a proper database
             // and the damage shows only when later pages are read.
             f.seekp(4096); // every page after the header page
             f << std::string(size - 4096, '\x55');
         }},
    };
    for (const auto& c : cases)
    {
        const std::string d = FreshDir("spoilt");
        const std::string p = d + "/prefs.sqlite";
        c.spoil(p);
        // Clears the messages of the previous case, which would otherwise satisfy the check for
        // "moved it to".
        engine::Debug::Clear();
        PrefStore s;
        EXPECT_TRUE(s.open(p)) << c.name;
        EXPECT_TRUE(engine::Debug::Contains("moved it to")) << c.name;
        bool aside = false;
        for (const auto& e : std::filesystem::directory_iterator(d))
            aside |= e.path().filename().string().find("prefs.sqlite.unreadable-") == 0;
        EXPECT_TRUE(aside) << c.name;
        s.setInt("moneys_save", 10);
        EXPECT_EQ(s.getInt("moneys_save"), 10) << c.name;
        std::filesystem::remove_all(d);
    }
}

TEST_F(StoreTest, TwoProcessesOnOneStoreNeitherCorruptNorFail)
{
    {
        // Creates the file and closes it before the fork. An SQLite connection must not be carried
        // into a child process, so each side opens its own afterwards.
        PrefStore s;
        ASSERT_TRUE(s.open(path));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child inherits a copy of the parent's log, so it is emptied here: only failures of
        // the child's own writes may count.
        engine::Debug::Clear();
        PrefStore s;
        s.open(path);
        for (int i = 0; i < 300; ++i)
            s.setInt("child" + std::to_string(i), i);
        _exit(engine::Debug::Contains("failed") ? 3 : 0);
    }
    engine::Debug::Clear();
    {
        PrefStore s;
        ASSERT_TRUE(s.open(path));
        for (int i = 0; i < 300; ++i)
            s.setInt("parent" + std::to_string(i), i);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process saw a failed write";
    EXPECT_FALSE(engine::Debug::Contains("failed"));
    PrefStore s;
    ASSERT_TRUE(s.open(path));
    // 300 keys from each side with different prefixes make 600, so a write lost to the other
    // process shows as a smaller count.
    EXPECT_EQ(s.entries().size(), 600u);
}

TEST(PlayerPrefs, TheGamesStoreLivesInTheDataDirectory)
{
    std::string dir;
    {
        testing_support::TestApp app;
        dir = app.dataDir;
        engine::PlayerPrefs::SetInt("continue_save", 1);
        EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.sqlite"));
        EXPECT_TRUE(std::filesystem::exists(dir + "/kelmirad.log"));
        // A second store opens the same file while the game's own is still open, which shows that
        // SetInt has reached the file without waiting for shutdown.
        PrefStore other;
        other.open(dir + "/prefs.sqlite");
        EXPECT_TRUE(other.hasKey("continue_save"));
    }
}

namespace
{
// Runs body in a child process (limits and users change there only); its exit status, or -1
// when it died.
int InChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
    {
        engine::Debug::SetEcho(false);
        // _exit leaves at once, without running the exit handlers and static destructors the child
        // inherited from the test program. What the body changes in captured variables stays in
        // the child's copy of memory.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The disk is full for this process once a file would grow past bytes: writes fail the way
// they fail on a full disk, then the space comes back.
void DiskFull(rlim_t bytes = 0)
{
    // By default this signal kills the process when a file passes the limit. Ignored, it lets the
    // write fail with an error the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}
// Raises the soft limit back to the hard one. DiskFull leaves the hard limit alone, because a
// process without privileges could not raise it again.
void DiskFreed()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}

bool MovedAside(const std::string& dir)
{
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.sqlite.unreadable-") == 0) return true;
    return false;
}

// The store closes on return, so the wallet is on disk before a caller limits, locks or forks
// anything. The ASSERT macros need a void function, and a failure leaves only this helper, not the
// calling test.
void SaveWallet(const std::string& path, int moneys)
{
    PrefStore s;
    ASSERT_TRUE(s.open(path));
    ASSERT_TRUE(s.setInt("moneys_save", moneys));
    ASSERT_TRUE(s.setString("playername_save", "Алексей"));
}
} // namespace

TEST_F(StoreTest, AFullDiskAtStartKeepsTheStoreAndSavesOnceThereIsRoom)
{
    SaveWallet(path, 1234);
    const int status = InChild(
        [&]
        {
            DiskFull();
            PrefStore s;
            s.setRetryIntervalMs(0);
            // False means that nothing can be saved at present, not that the store is useless: the
            // next line still reads both saved values.
            if (s.open(path)) return 10; // the full disk cannot take the journal
            if (s.getInt("moneys_save") != 1234 || s.getString("playername_save") != "Алексей") return 11;
            if (s.setInt("moneys_save", 1300)) return 12;   // a write that did not reach the file says so
            if (s.getInt("moneys_save") != 1300) return 13; // the game plays on the new value
            // The first call must say yes and the second no, so asking for the notice also uses it
            // up.
            if (!s.takeTroubleNotice() || s.takeTroubleNotice()) return 14; // told once
            DiskFreed();
            // The held value 1300 goes to disk here. The parent opens the file afterwards and
            // looks for it, which memory in the child could not fake.
            if (!s.retryNow() || !s.saving()) return 15;
            return 0;
        });
    EXPECT_EQ(status, 0);
    // A full disk must not be taken for a damaged file, or the player's good save would be put
    // aside.
    EXPECT_FALSE(MovedAside(dir));
    PrefStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt("moneys_save"), 1300);
    EXPECT_EQ(s.getString("playername_save"), "Алексей");
}

TEST_F(StoreTest, WritesOnAFullDiskReportFailureAndAreSavedLater)
{
    SaveWallet(path, 0);
    const int status = InChild(
        [&]
        {
            PrefStore s;
            s.setRetryIntervalMs(0);
            if (!s.open(path)) return 10;
            // 64 KiB hold at most 21 values of 3000 bytes (63000 of 65536), and fewer with the
            // database's own overhead, so the 400 rounds are more than enough to meet the limit.
            DiskFull(64 * 1024);
            int failedAt = -1;
            for (int i = 0; i < 400 && failedAt < 0; ++i)
                if (!s.setString("page" + std::to_string(i), std::string(3000, 'x'))) failedAt = i;
            // page0 and page1 must have been saved before the first failure, since one is deleted
            // below and the other has to be found again at the end.
            if (failedAt < 2) return 11;
            if (s.setInt("moneys_save", 77)) return 12;
            // The deletion may fail to reach the file, but then the key must at least be gone for
            // the game. Only a failed call with the key still visible is an error.
            if (!s.deleteKey("page0") && s.hasKey("page0")) return 13;
            DiskFreed();
            // True here covers the backlog too: the parent expects page0 to be gone from the file,
            // a deletion made while the disk was full.
            if (!s.setInt("moneys_save", 78)) return 14; // the next write takes the held ones along
            return 0;
        });
    EXPECT_EQ(status, 0);
    PrefStore s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt("moneys_save"), 78);
    EXPECT_FALSE(s.hasKey("page0"));
    EXPECT_TRUE(s.hasKey("page1"));
}

TEST_F(StoreTest, AStoreLockedByAnotherProcessIsReadAndLeftInPlace)
{
    SaveWallet(path, 500);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The row for x stays uncommitted while the lock is held. The INSERT names no columns, so it
    // relies on the table having exactly three, in the order key, kind, value.
    ASSERT_EQ(
        sqlite3_exec(other,
                     "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('x', 0, 1)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    PrefStore s;
    // A short wait makes the open below give up on the lock quickly.
    s.setBusyTimeoutMs(100);
    s.setRetryIntervalMs(0);
    EXPECT_FALSE(s.open(path));
    EXPECT_FALSE(MovedAside(dir));
    EXPECT_EQ(s.getInt("moneys_save"), 500);
    EXPECT_FALSE(s.setInt("moneys_save", 600));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // The commit alone is not enough: in exclusive locking mode SQLite keeps its lock until the
    // connection closes, so this must come before retryNow.
    sqlite3_close(other);
    EXPECT_TRUE(s.retryNow());
    EXPECT_EQ(s.getInt("x", -1), 1) << "what the other process wrote is read once the file opens";
    // Opening again proves that the held 600 was written into the file beside the other side's
    // row, and not just kept in memory.
    s.close();
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.getInt("moneys_save"), 600);
}

TEST_F(StoreTest, AReadOnlyDirectoryIsReadAndADamagedFileThatCannotMoveIsSaidSo)
{
    // Root passes over permission bits, so the read-only case exists only after a switch to an
    // ordinary user, and only root can make that switch.
    if (geteuid() != 0) GTEST_SKIP() << "needs to become another user to lose write access";
    SaveWallet(path, 900);
    const std::string damaged = FreshDir("damaged");
    std::ofstream(damaged + "/prefs.sqlite") << std::string(5000, '\x7f');
    // With 0755, users other than the owner can enter and read but cannot create, rename or delete
    // anything in the directory.
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
    std::filesystem::permissions(damaged, std::filesystem::perms(0755));
    const int status = InChild(
        [&]
        {
            // The group goes first, because once the user is no longer root the process may not
            // change its group.
            if (setgid(65534) != 0 || setuid(65534) != 0) return 20;
            PrefStore s;
            if (s.open(path)) return 10;
            if (s.getInt("moneys_save") != 900) return 11;
            engine::Debug::Clear();
            PrefStore d;
            // Moving a file aside is a rename, which needs write access to the directory. The
            // store must report that it could not, and must not claim that it did.
            d.open(damaged + "/prefs.sqlite");
            if (engine::Debug::Contains("moved it to")) return 12;
            if (!engine::Debug::Contains("could not be moved aside")) return 13;
            return 0;
        });
    EXPECT_EQ(status, 0);
    std::filesystem::remove_all(damaged);
}

TEST_F(StoreTest, RowsTheGameCannotUseAreSkippedAndEmptyStringsAreValues)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The columns have no types or constraints, so NULLs can be inserted. Of the six rows, four
    // are unusable (no key, no value, kind 7, no kind), which leaves moneys_save and blob, the two
    // entries counted below.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key, kind, value);"
                           "INSERT INTO prefs VALUES(NULL, 0, 1), ('nullvalue', 2, NULL), ('badkind', 7, 1),"
                           "('nullkind', NULL, 1), ('moneys_save', 0, 42), ('blob', 2, x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    PrefStore s;
    ASSERT_TRUE(s.open(path));
    const auto all = s.entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(s.getInt("moneys_save"), 42);
    // The blob is 00 ff. A size of 2 shows that the zero byte does not cut the value short.
    EXPECT_EQ(s.getString("blob").size(), 2u);
    // An empty view made this way has a null data pointer, which SQLite binds as NULL. Such a row
    // would be skipped on the next open, like nullvalue above, so the store has to write an empty
    // text instead.
    EXPECT_TRUE(s.setString("playername_save", std::string_view{}));
    s.close();
    ASSERT_TRUE(s.open(path));
    EXPECT_TRUE(s.hasKey("playername_save"));
    // The default "x" tells a stored empty string from a missing key.
    EXPECT_EQ(s.getString("playername_save", "x"), "");
}

TEST_F(StoreTest, AnotherProgramsDatabaseIsLeftUntouchedAndMovedAside)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE photos(id, name); INSERT INTO photos VALUES(1, 'a')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    PrefStore s;
    EXPECT_TRUE(s.open(path));
    s.close();
    std::string aside;
    // Files ending in -wal and -shm may share the prefix, so they are passed over to leave the
    // path of the database itself.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.sqlite.unreadable-") == 0 &&
            e.path().string().find("-wal") == std::string::npos &&
            e.path().string().find("-shm") == std::string::npos)
            aside = e.path().string();
    ASSERT_FALSE(aside.empty());
    ASSERT_EQ(sqlite3_open(aside.c_str(), &db), SQLITE_OK);
    std::vector<std::string> tables;
    // SQLite calls this once for each row and hands &tables back as out. A return value other than
    // 0 would stop the query early.
    sqlite3_exec(
        db, "SELECT name FROM sqlite_master WHERE type = 'table'",
        [](void* out, int, char** values, char**)
        {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
            return 0;
        },
        &tables, nullptr);
    sqlite3_close(db);
    // photos alone means the store recognised the file as foreign before creating any table of its
    // own in it.
    EXPECT_EQ(tables, std::vector<std::string>{"photos"});
}
