#include "scenes/Scenes.h"

#include "engine/Application.h"
#include "scenes/town/TownScene.h"

namespace scenes
{

void RegisterAll()
{
    // Scenes register here as they are built; an index without a builder loads as an empty scene.
    engine::Application::RegisterScene(2, town::BuildTownScene);
}

} // namespace scenes
