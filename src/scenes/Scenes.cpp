#include "scenes/Scenes.h"

#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "scenes/LoadingPicture.h"
#include "scenes/logo/LogoScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/reset/ResetScene.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"
#include "ui/SaveTroubleNotice.h"

namespace scenes
{

void RegisterAll()
{
    // Every scene of the game by build index; loading an index without a builder is refused with a log line.
    // Each carries the line that tells the player when progress cannot be saved right now.
    auto withNotice = [](void (*build)(engine::Scene&))
    {
        return [build](engine::Scene& scene)
        {
            build(scene);
            SaveTroubleNotice::AddTo(scene);
        };
    };
    engine::Application::RegisterScene(0, withNotice(logo::BuildLogoScene));
    engine::Application::RegisterScene(1, withNotice(menu::BuildMenuScene));
    engine::Application::RegisterScene(3, withNotice(reset::BuildResetScene));
    engine::Application::RegisterScene(
        2, withNotice(
               [](engine::Scene& scene)
               {
                   // The town takes a few seconds to build: the logo and a filling bar show meanwhile.
                   LoadingPicture loading;
                   loading.show(0.0f);
                   const town::TownBuildReport town =
                       town::BuildTownScene(scene, [&](float f) { loading.show(f); }); // the place
                   town::WireTown(scene, town); // the game's components on it
                   loading.show(1.0f);
               }));
}

bool CheckContent(std::string& error)
{
    try
    {
        town::Town();
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace scenes
