// Scene 3, the story reset: a dark screen that says the story starts over and leads back to the
// start menu after a few seconds or at a tap anywhere.
#pragma once

namespace engine
{
class Scene;
}

namespace reset
{

void BuildResetScene(engine::Scene& scene);

} // namespace reset
