#include "scenes/Scenes.h"

#include "engine/Application.h"

namespace scenes
{

void RegisterAll()
{
    // Scenes register here as they are built; an index without a builder loads as an empty scene.
}

} // namespace scenes
