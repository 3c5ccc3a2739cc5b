// What the game asks of the device.
#include "platform/engine/Device.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using engine::Device;

TEST(Device, LanguageFromTheLocale)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ru_RU.UTF-8", "ru"}, {"uk_UA", "uk"}, {"be_BY.UTF-8@latin", "be"}, {"ro", "ro"}, {"C", "en"},
        {"POSIX", "en"},       {"", "en"},      {"en_GB.UTF-8", "en"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(Device::LanguageFromLocale(locale), code) << locale;

    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "uk_UA.UTF-8", 1);
    // LANG names another language than LC_MESSAGES, so the result shows which of the two was read.
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Device::Language(), "uk") << "LC_MESSAGES comes before LANG";
    Device::SetLanguageOverride("ru");
    EXPECT_EQ(Device::Language(), "ru") << "--lang wins";
    Device::SetLanguageOverride("");
}

TEST(Device, MemoryFromProcOrTheOverride)
{
    // Real memory differs between machines, so only its sign can be checked; the override is
    // compared exactly.
    EXPECT_GT(Device::SystemMemoryMB(), 0);
    Device::SetMemoryOverride(1024);
    EXPECT_EQ(Device::SystemMemoryMB(), 1024);
    Device::SetMemoryOverride(0);
}

TEST(Device, OnlyPlainWebAddressesOpen)
{
    std::vector<std::string> opened;
    // Takes the place of the real opener, so no browser starts and each address that gets through
    // is recorded.
    Device::SetUrlOpener(
        [&](const std::string& u)
        {
            opened.push_back(u);
            return true;
        });
    // The scheme may be in capitals. Another scheme, a space, a line break, a leading dash or a
    // missing host turns the address down.
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://kelmirad.example/privacy", true},
        {"HTTP://kelmirad.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.example/ --new-window", false},
        {"https://a.example/\n", false},
        {"-https://a.example", false},
        {"https://", false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(Device::OpenURL(url), ok) << url;
    EXPECT_EQ(opened.size(), 2u);
    // The opener holds a reference to the local list, so it must be replaced before the test
    // returns.
    Device::SetUrlOpener({});
}

namespace
{
// Children of this process that have ended and were never waited for.
int Zombies()
{
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc"))
    {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The program name stands in brackets and may itself hold spaces or brackets, so the
        // search is for the last one. From "812 (a (b) c) Z 640" the rest is "Z 640": state, then
        // parent.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        long parent = 0;
        rest >> state >> parent;
        n += state == 'Z' && parent == getpid();
    }
    return n;
}
} // namespace

TEST(Device, OpenedAddressesLeaveNoZombieBehind)
{
    const std::string dir = testing_support::FreshDir("opener");
    std::ofstream(dir + "/xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms(0755));
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Put in front of the old PATH, so the script above is found before a real xdg-open.
    setenv("PATH", (dir + ":" + path).c_str(), 1);
    engine::Device::SetUrlOpener({});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(engine::Device::OpenURL("https://example.org/" + std::to_string(i)));
    int zombies = 0;
    for (int wait = 0; wait < 50; ++wait) // the openers end at once; give them 5 s at most
    {
        // The wait comes before the count, because an opener that is still running is no zombie
        // yet and an early 0 would prove little.
        usleep(100000);
        if ((zombies = Zombies()) == 0) break;
    }
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(zombies, 0);
    std::filesystem::remove_all(dir);
}
