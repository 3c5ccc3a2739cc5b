// The preference store: values, defaults, durability, damaged files, two processes.
#include "support/TestApp.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Prefs.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>

using engine::PrefKind;
using engine::PrefStore;
using testing_support::FreshDir;

namespace
{
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

struct StoreTest : ::testing::Test
{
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
        PrefStore s;
        ASSERT_TRUE(s.open(path));
        for (size_t i = 0; i < values.size(); ++i)
            s.setFloat("f" + std::to_string(i), values[i]);
    }
    PrefStore s;
    ASSERT_TRUE(s.open(path));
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
    s.setString("quote", "it's; DROP TABLE prefs; --");
    s.setFloat("ads_ru_region", 1.0f);
    EXPECT_EQ(s.getInt("moneys_save"), -50);
    EXPECT_EQ(s.getString("playername_save"), "Алексей");
    EXPECT_EQ(s.getString("quote"), "it's; DROP TABLE prefs; --");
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
    close(pipeFds[1]);
    int last = -1;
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
             sqlite3* db;
             sqlite3_open(p.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(a, b)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"damaged pages",
         [](const std::string& p)
         {
             {
                 PrefStore s;
                 s.open(p);
                 for (int i = 0; i < 400; ++i)
                     s.setString("k" + std::to_string(i), std::string(200, 'x'));
             }
             const auto size = std::filesystem::file_size(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096); // every page after the header page
             f << std::string(size - 4096, '\x55');
         }},
    };
    for (const auto& c : cases)
    {
        const std::string d = FreshDir("spoilt");
        const std::string p = d + "/prefs.sqlite";
        c.spoil(p);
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
        PrefStore s;
        ASSERT_TRUE(s.open(path));
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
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
        PrefStore other;
        other.open(dir + "/prefs.sqlite");
        EXPECT_TRUE(other.hasKey("continue_save"));
    }
}
