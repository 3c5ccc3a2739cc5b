/*
 * Builds the "Reclam" object that holds the ad components and ties it to the task board, the HUD
 * countdown and the get-in button. All parts are looked up first, and a missing one ends the step
 * with false before anything is created. The components are then added and given their references
 * inside one scene batch. After that, control comes in from three sides: opening the board
 * requests a rewarded video, the watch button shows it, and the get-in button goes to the rotator.
 */
#include "scenes/wiring/Ads.h"

#include "scenes/town/TownWiring.h"

#include "ads/Reclam_contr_ya.h"
#include "ads/Reclam_contr_ya_rewarded.h"
#include "ads/reclam_controller.h"
#include "ads/reclam_init_country.h"
#include "ads/rotator_reclam.h"
#include "garage/Garage_controller.h"
#include "player/GameControl.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/CarCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace wiring
{
namespace
{
constexpr const char* kStep = "the advertising";

// Opening the task board makes the first rewarded-video request, so a video is ready by the time
// the player reads the offer; it sits on the board itself and hears each opening.
class TaskBoardOpening : public engine::Component
{
public:
    engine::Ref<reclam_controller> ads;
    void OnEnable() override
    {
        if (ads) ads->First_Load_Rewarded_AD();
    }
};
} // namespace

// Needs t.garageController, t.controllers, t.mainCamera and the HUD slots filled by earlier steps;
// it only reads them.
bool WireAds(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    Garage_controller* garage =
        t.garageController ? t.garageController->getComponent<Garage_controller>() : nullptr;
    engine::GameObject* bridgeHolder = town::Required(scene, "GameControl", kStep, t.controllers);
    GameControl* bridge = bridgeHolder ? bridgeHolder->getComponent<GameControl>() : nullptr;
    kit::CarCamera* carCamera = t.mainCamera ? t.mainCamera->getComponent<kit::CarCamera>() : nullptr;
    // Each pointer is tested before the member behind it is read, so the order of these conditions
    // has to stay.
    if (!garage || !garage->ui_shoppanel || !bridge || !bridge->getInVehicle || !carCamera ||
        !t.hud.adCountdown || !t.hud.adCountdownText)
    {
        engine::Debug::LogError(
            "town: the advertising needs the garage's task board, the control bridge's get-in "
            "button, the car camera and the HUD's ad countdown");
        return false;
    }
    engine::GameObject* board = garage->ui_shoppanel.get();
    engine::GameObject* watch = town::Required(scene, "button_shop_clicksound", kStep, board);
    engine::GameObject* caption = town::Required(scene, "text_whatchvideo", kStep, board);
    ui::Button* watchButton = watch ? watch->getComponent<ui::Button>() : nullptr;
    ui::Button* getIn = bridge->getInVehicle->getComponent<ui::Button>();
    // An object that exists but lacks its Button or Text also ends the step here, still before the
    // scene is changed.
    if (!watchButton || !caption || !caption->getComponent<ui::Text>() || !getIn) return false;

    scene.beginBatch(); // the components wake with their references set
    engine::GameObject* holder = scene.createObject("Reclam", &t.controllers->transform());
    auto* ads = holder->addComponent<reclam_controller>();
    ads->garage_controller = t.garageController;
    ads->TextTimeOutAd = t.hud.adCountdown;
    ads->text_timeout_ads = t.hud.adCountdownText;
    ads->text_whatchvideo = caption->getComponent<ui::Text>();
    ads->car_camera = carCamera;
    auto* rotator = holder->addComponent<rotator_reclam>();
    holder->addComponent<Reclam_contr_ya>();
    holder->addComponent<Reclam_contr_ya_rewarded>();
    holder->addComponent<reclam_init_country>();
    // The reference is set before the batch ends, so the board's OnEnable finds the controller
    // when it wakes.
    board->addComponent<TaskBoardOpening>()->ads = ads;
    scene.endBatch();

    watchButton->callOnClick(*ads, "ShowRewardedAD"); // after the board's own click sound
    // This click goes to the rotator, not to the controller that serves the watch button.
    getIn->callOnClick(*rotator, "Reclam_Get_in_car");
    return true;
}

} // namespace wiring
