// The kit's cameras on the main camera, the traffic manager with the car
// camera and the player it measures from, the player's input control and get-in handling on both
// characters, traffic on the town's roads, and the link through which the kit reads the control
// bridge's shared values in touch mode.
#include "scenes/wiring/Kit.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownWiring.h"

#include "state/SavedKeys.h"
#include "player/Car_noexit_collider_controll.h"
#include "player/GameControl.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GameLink.h"
#include "platform/kit/GetInHandler.h"
#include "platform/kit/PlayerInputControl.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/kit/TrafficManager.h"
#include "platform/kit/TrafficSpawner.h"

#include <cmath>

namespace wiring
{

kit::GameLink MakeGameLink()
{
    kit::GameLink link;
    link.accelFwd = &GameControl::accelFwd;
    link.accelBack = &GameControl::accelBack;
    link.steerAmount = &GameControl::steerAmount;
    link.shift = &GameControl::shift;
    link.brake = &GameControl::brake;
    link.driving = &GameControl::driving;
    link.jump = &GameControl::jump;
    link.outcatPossible = &Car_noexit_collider_controll::outcat_possible;
    link.controlMode = []
    {
        GameControl* m = GameControl::manager.get();
        return m && m->controlMode == GameControl::touch ? kit::ControlMode::Touch : kit::ControlMode::Simple;
    };
    link.language = []
    {
        if (GameControl* m = GameControl::manager.get()) return m->russian() ? 1.0f : 0.0f;
        return engine::PlayerPrefs::GetFloat(keys::language);
    };
    link.setZone = [](int zone)
    {
        if (GameControl* m = GameControl::manager.get()) m->opencar_trigger_control = zone;
    };
    link.partMoving = []
    {
        GameControl* m = GameControl::manager.get();
        return m && m->open_element;
    };
    link.showGetInButton = [](bool shown)
    {
        if (GameControl* m = GameControl::manager.get()) engine::SetActive(m->getInVehicle, shown);
    };
    return link;
}

bool WireKit(town::TownParts& t)
{
    kit::GameLink::set(MakeGameLink());
    // Leaving the car is allowed until the player's car comes into a no-exit zone.
    Car_noexit_collider_controll::outcat_possible = true;

    engine::GameObject* player = t.player;
    engine::GameObject* cam = t.mainCamera;
    auto* carCamera = cam->addComponent<kit::CarCamera>();
    carCamera->setTarget(t.car);
    auto* third = cam->addComponent<kit::ThirdPersonCamera>();
    third->setTarget(player);
    const engine::Vector3 f = player->transform().forward();
    third->setOrbit(std::atan2(f.x, f.z) * engine::kRad2Deg, third->verticalAngle);

    for (engine::GameObject* c : t.characters())
    {
        c->addComponent<kit::PlayerInputControl>()->cameraObject = cam;
        auto* getIn = c->addComponent<kit::GetInHandler>();
        engine::GameObject* seaObj = t.scene.createObject("Sea_sound", &c->transform());
        auto* sea = seaObj->addComponent<audio::AudioSource>();
        sea->setClip(audio::Clips::get("sea_waves"));
        sea->setLoop(true);
        sea->setPlayOnAwake(false);
        sea->setVolume(0.6f);
        getIn->seaSound = sea;
    }

    engine::GameObject* trafficObj = town::Required(t.scene, "TrafficManager", "the vehicle kit");
    kit::TrafficManager* tm = trafficObj ? trafficObj->getComponent<kit::TrafficManager>() : nullptr;
    if (!tm)
    {
        engine::Debug::LogError("town: the traffic manager has no road graph, so no traffic drives");
        return false;
    }
    tm->carCamera = carCamera;
    tm->player = player;

    auto* spawner = trafficObj->addComponent<kit::TrafficSpawner>();
    spawner->carTemplates = templates::TrafficCarTemplates();
    spawner->carCount = 8;
    spawner->humanCount = 0; // the town's pedestrians walk with their own behaviour, wired later
    return true;
}

} // namespace wiring
