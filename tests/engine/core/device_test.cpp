// What the game asks of the device.
#include "platform/engine/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Device::Language(), "uk") << "LC_MESSAGES comes before LANG";
    Device::SetLanguageOverride("ru");
    EXPECT_EQ(Device::Language(), "ru") << "--lang wins";
    Device::SetLanguageOverride("");
}

TEST(Device, MemoryFromProcOrTheOverride)
{
    EXPECT_GT(Device::SystemMemoryMB(), 0);
    Device::SetMemoryOverride(1024);
    EXPECT_EQ(Device::SystemMemoryMB(), 1024);
    Device::SetMemoryOverride(0);
}

TEST(Device, OnlyPlainWebAddressesOpen)
{
    std::vector<std::string> opened;
    Device::SetUrlOpener(
        [&](const std::string& u)
        {
            opened.push_back(u);
            return true;
        });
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
    Device::SetUrlOpener({});
}
