// Content files through the platform's reader: every error names the file and the key.
#include "platform/engine/Json.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace
{
// Checks the JSON reader's failures by running a read inside a lambda and turning the JsonError it
// throws into text, with an empty string when nothing was thrown. The first test reads one
// document held in memory and expects each bad access to give its own message. The second goes
// through real files in a fresh directory, which it removes at its end.
std::string ErrorOf(const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const engine::JsonError& e)
    {
        return e.what();
    }
    return "";
}
} // namespace

TEST(Json, ErrorsNameTheFileAndTheKey)
{
    // The text parses, and only later reads fail: 1e39 fits a double but not a float (about
    // 3.4e38), and 3000000000 is past 2147483647, the largest 32-bit int.
    const engine::JsonValue j = engine::ParseJson(
        R"({"houses":[{"price":12.5,"pos":[1,2]}],"name":"x","big":1e39,"count":3000000000})", "places.json");
    struct Case
    {
        std::function<void()> read;
        const char* says;
    };
    const std::vector<Case> cases{
        {[&] { j.at("houses").at(size_t(0)).at("price").integer(); },
         "places.json: houses[0].price: a whole number"},
        {[&] { j.at("houses").at(size_t(0)).at("pos").at(size_t(2)).number(); }, "houses[0].pos[2]: missing"},
        {[&] { j.at("name").number(); }, "places.json: name: a number is wanted, not a string"},
        {[&] { j.at("big").number(); }, "big: the number is too large"},
        {[&] { j.at("count").integer(); }, "count: a whole number from"},
        {[&] { j.at("houses").items(0); }, "houses: at most 0 items"},
        {[&] { j.at("missing"); }, "places.json: missing: missing"},
        {[] { engine::ParseJson("{\"a\": [1, 2", "layout.json"); }, "layout.json: not valid JSON"},
    };
    // A read that wrongly succeeds gives "", in which no fragment can be found, so it fails here
    // as well.
    for (const Case& c : cases)
        EXPECT_NE(ErrorOf(c.read).find(c.says), std::string::npos) << c.says << " / " << ErrorOf(c.read);
    EXPECT_EQ(j.at("houses").at(size_t(0)).at("pos").at(size_t(1)).integer(0, 5), 2);
}

TEST(Json, FilesAreCappedAndMustBeFiles)
{
    const std::string dir = testing_support::FreshDir("json");
    // One bracket, 2000 spaces and one bracket make 2002 bytes: over the cap of 1000, yet still a
    // valid empty array for the uncapped call below. The temporary stream closes at the semicolon,
    // so the file is complete before it is read.
    std::ofstream(dir + "/big.json") << "[" << std::string(2000, ' ') << "]";
    EXPECT_NE(
        ErrorOf([&] { engine::ReadJsonFile(dir + "/big.json", "big.json", 1000); }).find("larger than 1000"),
        std::string::npos);
    EXPECT_NE(ErrorOf([&] { engine::ReadJsonFile(dir, "town"); }).find("is not a file"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { engine::ReadJsonFile(dir + "/none.json", "none.json"); }).find("cannot read"),
              std::string::npos);
    EXPECT_TRUE(engine::ReadJsonFile(dir + "/big.json", "big.json").isArray());
    std::filesystem::remove_all(dir);
}
