// The town as the game builds and wires it, for game tests: a headless application whose scene is
// the whole wired town, built once per test or once per suite by the tests that share it.
#pragma once

#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"
#include "support/TestApp.h"

#include <functional>
#include <string>

namespace testing_support
{

// Most tests need no walkable mesh: without it the town builds in a fraction of the time.
inline town::TownOptions WithoutNavigation()
{
    town::TownOptions o;
    o.navigation = false;
    return o;
}

// Builds the town into the scene and wires the game onto it, as scene 2 does.
inline town::TownBuildReport BuildWiredTown(engine::Scene& scene, const town::TownOptions& options)
{
    const town::TownBuildReport report = town::BuildTown(scene, options);
    town::WireTown(scene, report);
    return report;
}

struct WiredTown : TestApp
{
    // beforeBuild runs in the fresh data directory before the town is made (saved keys to start from)
    explicit WiredTown(const std::string& label, std::function<void()> beforeBuild = {},
                       town::TownOptions options = WithoutNavigation())
        : TestApp(
              [beforeBuild, options](engine::Scene& s)
              {
                  if (beforeBuild) beforeBuild();
                  BuildWiredTown(s, options);
              },
              label)
    {
    }
};

} // namespace testing_support
