// Town wiring step 200: the vehicle kit on the town, and the game values it is handed.
#pragma once

namespace engine
{
class Scene;
}
namespace kit
{
struct GameLink;
}

namespace wiring
{

kit::GameLink MakeGameLink(); // the kit's view of the control bridge's shared values
void WireKit(engine::Scene& scene);

} // namespace wiring
