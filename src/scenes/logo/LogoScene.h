// Scene 0, the logo: the game's emblem and name come up over a dark backdrop, hold, and fade to
// black; at 3 s the animation's events load the start menu and remove the logo.
#pragma once

namespace engine
{
class Scene;
}

namespace logo
{

inline constexpr float kLogoSeconds = 3.0f; // the whole animation
void BuildLogoScene(engine::Scene& scene);

} // namespace logo
