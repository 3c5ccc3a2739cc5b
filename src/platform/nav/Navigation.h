// The scene's navigation: scene.system<nav::Navigation>(). It holds the mesh built from the
// scene's NavMeshSource components (cached under <data dir>/navcache/) and one DetourCrowd that
// moves every NavMeshAgent and keeps them clear of every NavMeshObstacle.
//
// The crowd steps once per frame in the animate phase, before the animators: the pedestrians'
// Update has just read their agents and chosen where to go, the agents' moves land in the same
// frame that is drawn (a 50 Hz step would judder against 60 Hz frames), and the animators that
// follow see this frame's positions.
#pragma once

#include "platform/engine/Scene.h"
#include "platform/nav/NavMesh.h"

#include <memory>
#include <vector>

class dtCrowd;

namespace nav
{

class NavMeshAgent;
class NavMeshObstacle;

class Navigation : public engine::SceneSystem
{
public:
    explicit Navigation(engine::Scene& scene);
    ~Navigation() override;

    int order() const override { return -50; } // after physics, before the animators
    void animate(float dt) override;

    NavMeshSettings& settings() { return settings_; }     // before build()
    bool build();                                         // from every NavMeshSource of the scene
    bool build(const NavMeshGeometry& geometry);          // from given triangles
    void markSourcesChanged() { sourcesChanged_ = true; } // builds on first use if never built
    bool ensureBuilt();
    NavMeshGeometry gatherSources() const;
    const NavMesh& mesh() const { return mesh_; }
    NavMesh& mesh() { return mesh_; }
    bool cacheEnabled() const { return cache_; }
    void setCacheEnabled(bool on) { cache_ = on; }
    static std::string CacheDir(); // <data dir>/navcache

    bool samplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit);
    const NavMeshTriangulation& triangulation(); // worked out once per build

    dtCrowd* crowd() { return crowd_; } // null until the mesh and an agent exist
    int agentCount() const;
    int obstacleCount() const { return static_cast<int>(obstacles_.size()); }

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void attach(NavMeshAgent* agent);
    void detach(NavMeshAgent* agent);
    void attach(NavMeshObstacle* obstacle);
    void detach(NavMeshObstacle* obstacle);
    void pushObstacleParams(NavMeshObstacle& o);
    void placeObstacles(double now);
    bool ensureCrowd(int wanted);
    void addToCrowd(NavMeshAgent& a);
    void resetCrowd();

    engine::Scene& scene_;
    NavMeshSettings settings_;
    NavMesh mesh_;
    NavMeshTriangulation triangulation_;
    bool triangulated_ = false;
    bool sourcesChanged_ = false;
    bool triedBuild_ = false;
    bool cache_ = true;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    std::vector<NavMeshAgent*> agents_;       // enabled agents; each removes itself when disabled
    std::vector<NavMeshObstacle*> obstacles_; // enabled obstacles, the same way
};

// On the active scene's navigation.
bool SamplePosition(const Vector3& point, float maxDistance, int areaMask, NavMeshHit& hit);
const NavMeshTriangulation& CalculateTriangulation(); // empty without a mesh

} // namespace nav
