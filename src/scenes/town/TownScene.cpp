/*
 * Builds the whole town into a scene and reports what it cost. The builders run in a fixed order
 * over one shared TownContext, collecting geometry in its mesh, minimap and surface batches, which
 * are flushed into the scene only after the last builder has added its share. The navigation mesh
 * is built as a separate, optional step once the scene's batch has closed.
 */
#include "scenes/town/TownScene.h"

#include "scenes/town/TownContext.h"
#include "scenes/town/TownHud.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/nav/Navigation.h"

#include <chrono>

namespace town
{
namespace
{
double MsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
} // namespace

TownBuildReport BuildTown(engine::Scene& scene, const TownOptions& options)
{
    TownBuildReport report;
    // Progress is optional, so an empty callback is skipped. The last value told is 0.8, or 0.5
    // without navigation; reaching 1 is left to the caller.
    auto told = [&](float f)
    {
        if (options.progress) options.progress(f);
    };
    const auto t0 = std::chrono::steady_clock::now();
    const TownData& data = options.data ? *options.data : Town();
    // The report keeps only the address, so the content must outlive any use of that pointer.
    report.data = &data;
    const StreetPlan plan = PlanStreets(data);
    scene.beginBatch();
    {
        // The inner block destroys the context before the batch ends.
        TownContext c(scene, data, plan);
        BuildTerrain(c);
        told(0.1f);
        BuildRoads(c);
        // The drawing layer stays set until changed, so the buildings, station and houses share
        // this one. It must be reset before the props.
        c.meshes.setLayer(kBuildingLayer);
        BuildBuildings(c);
        told(0.2f);
        BuildStation(c);
        BuildHouses(c);
        c.meshes.setLayer(-1);
        told(0.3f);
        BuildProps(c);
        BuildPlacements(c);
        BuildPlayground(c);
        BuildMinimapGround(c);
        told(0.4f);
        c.meshes.flush(scene, &c.group("Static")->transform(), "Static");
        c.minimap.flush(scene, &c.group("Minimap_ground")->transform(), "Minimap", kMinimapLayer);
        c.surfaces.flush(scene, &c.group("Surfaces")->transform(), "Surface");
        report.hud = BuildHud(scene);
    }
    scene.endBatch();
    report.buildMs = MsSince(t0);
    told(0.5f);

    if (options.navigation)
    {
        const auto t1 = std::chrono::steady_clock::now();
        nav::Navigation& navigation = scene.system<nav::Navigation>();
        navigation.setCacheEnabled(options.navCache);
        navigation.settings().cellSize = 0.3f;
        navigation.settings().tileSize = 128;
        // A failure is only logged; the town stays usable and the report is still filled in.
        if (!navigation.build()) engine::Debug::LogError("The town's walkable mesh could not be built");
        report.navigationMs = MsSince(t1);
        report.navFromCache = navigation.mesh().source() == nav::NavBuildSource::Cache;
        report.navPolygons = navigation.mesh().polygonCount();
        told(0.8f);
    }
    report.objects = scene.objectCount();
    return report;
}

TownBuildReport BuildTownScene(engine::Scene& scene, std::function<void(float)> progress)
{
    TownOptions options;
    options.progress = std::move(progress);
    const TownBuildReport r = BuildTown(scene, options);
    engine::Debug::Log("Town built: " + std::to_string(r.objects) + " objects in " +
                       std::to_string(static_cast<int>(r.buildMs)) + " ms, walkable mesh " +
                       (r.navFromCache ? "from the cache" : "built") + " in " +
                       std::to_string(static_cast<int>(r.navigationMs)) + " ms");
    return r;
}

} // namespace town
