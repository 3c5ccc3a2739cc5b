#include "scenes/Scenes.h"

#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "scenes/LoadingPicture.h"
#include "scenes/logo/LogoScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/reset/ResetScene.h"
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"

namespace scenes
{

void RegisterAll()
{
    // Every scene of the game by build index; loading an index without a builder is refused with a log line.
    engine::Application::RegisterScene(0, logo::BuildLogoScene);
    engine::Application::RegisterScene(1, menu::BuildMenuScene);
    engine::Application::RegisterScene(3, reset::BuildResetScene);
    engine::Application::RegisterScene(2,
                                       [](engine::Scene& scene)
                                       {
                                           // The town takes a few seconds to build: the logo and a filling
                                           // bar show meanwhile.
                                           LoadingPicture loading;
                                           loading.show(0.0f);
                                           const town::TownBuildReport town = town::BuildTownScene(
                                               scene, [&](float f) { loading.show(f); }); // the place
                                           town::WireTown(scene, town); // the game's components on it
                                           loading.show(1.0f);
                                       });
}

} // namespace scenes
