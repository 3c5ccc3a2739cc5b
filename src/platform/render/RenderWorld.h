// The scene's drawable things, registered as they wake so the renderer and the visibility
// queries need not search every component each frame.
#pragma once

#include "platform/engine/Scene.h"

#include <algorithm>
#include <vector>

namespace render
{

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class PostProcess;

class RenderWorld : public engine::SceneSystem
{
public:
    explicit RenderWorld(engine::Scene&) : staticVersion(NextVersion()) {}

    static RenderWorld* of(engine::Scene& scene) { return &scene.system<RenderWorld>(); }
    static RenderWorld* active(); // of the active scene, or null

    std::vector<MeshRenderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<PostProcess*> postProcesses;
    // Changes whenever the set of static renderers does; unique across scenes, so the renderer's
    // merged batches are never mistaken for another scene's.
    unsigned long long staticVersion;
    void staticChanged() { staticVersion = NextVersion(); }
    static unsigned long long NextVersion()
    {
        static unsigned long long counter = 0;
        return ++counter;
    }

    template <class T> static void remove(std::vector<T*>& list, T* item)
    {
        auto it = std::find(list.rbegin(), list.rend(), item);
        if (it != list.rend()) list.erase(std::next(it).base());
    }
};

} // namespace render
