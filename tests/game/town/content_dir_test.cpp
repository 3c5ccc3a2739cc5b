// Where the game looks for its content: beside the program, then the install's data folder reached
// from the program (so a moved install still plays its own), then the checkout a build tree came from.
// A folder counts only when it holds the town; a look-alike without it is passed over.
#include "scenes/town/TownData.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct Layout
{
    const char* what;
    std::vector<std::string> towns;  // folders under the fixture that get a town/layout.json
    std::vector<std::string> others; // folders that exist without one
    const char* expected;            // under the fixture; "" when nothing is found
};

TEST(ContentDir, SearchOrderAndWhatCounts)
{
    const std::vector<Layout> cases = {
        {"unpacked archive: beside the program first",
         {"prefix/bin/content", "prefix/share/kelmirad", "src"},
         {},
         "prefix/bin/content"},
        {"installed tree", {"prefix/share/kelmirad", "src"}, {}, "prefix/share/kelmirad"},
        {"a content folder without the town is passed over",
         {"prefix/share/kelmirad"},
         {"prefix/bin/content"},
         "prefix/share/kelmirad"},
        {"build tree: the checkout", {"src"}, {"prefix/share/kelmirad"}, "src"},
        {"nothing anywhere", {}, {"prefix/bin/content", "src"}, ""},
    };
    for (const Layout& c : cases)
    {
        const fs::path root = testing_support::FreshDir("content-dir");
        fs::create_directories(root / "prefix/bin");
        for (const std::string& d : c.towns)
        {
            fs::create_directories(root / d / "town");
            std::ofstream(root / d / "town/layout.json") << "{}";
        }
        for (const std::string& d : c.others)
            fs::create_directories(root / d / "town");
        const std::string found = town::FindContentDir((root / "prefix/bin").string(), "../share/kelmirad",
                                                       (root / "src").string());
        const std::string expected = *c.expected ? (root / c.expected).string() : std::string();
        EXPECT_EQ(found, expected) << c.what; // a clean path: no "bin/.." left in what the log shows
        fs::remove_all(root);
    }
}

TEST(ContentDir, UnknownProgramFolderFallsBackToTheCheckout)
{
    const fs::path root = testing_support::FreshDir("content-dir");
    fs::create_directories(root / "src/town");
    std::ofstream(root / "src/town/layout.json") << "{}";
    EXPECT_EQ(town::FindContentDir("", "../share/kelmirad", (root / "src").string()),
              (root / "src").string());
    fs::remove_all(root);
}

} // namespace
