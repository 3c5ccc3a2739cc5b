// A small scene for the control bridge: GameControl with a car body holding its five movable
// parts and their zones, the main camera (with the kit's car camera, handed over by a traffic
// manager), the get-in and open/close buttons with their labels, and the two door sounds.
#pragma once

#include "support/TestApp.h"

#include "player/GameControl.h"

#include "state/SavedKeys.h"
#include "platform/engine/Prefs.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/CarCamera.h"
#include "platform/kit/TrafficManager.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>

namespace bridge_test
{

using engine::GameObject;
using engine::Vector3;

// The order is the part number used throughout the tests: index 0 is part 1, the baggage, and
// index 4 is part 5, the back left door. kZones and the two pointer arrays in build() follow the
// same order, so a change to one must be made in all four.
inline constexpr const char* kParts[5] = {"car_baggage", "car_bonnet", "car_FR_door", "car_BR_door",
                                          "car_BL_door"};
// Paired with kParts by index: the zone at index i belongs to the part at index i.
inline constexpr const char* kZones[5] = {"open_baggage_trigger", "open_bonnet_trigger",
                                          "open_FR_door_trigger", "open_BR_door_trigger",
                                          "open_BL_door_trigger"};

// Owns the running app and keeps plain pointers into its scene. build() fills them while the app
// is being constructed, and they must not be used after the app is gone.
class Bridge
{
public:
    std::unique_ptr<testing_support::TestApp> app;
    GameControl* gc = nullptr;
    GameObject* car = nullptr;
    GameObject* camera = nullptr;
    kit::CarCamera* carCamera = nullptr;

    explicit Bridge(bool russian = false)
    {
        // Must be set before the app is created, because build() reads it during that
        // construction.
        russian_ = russian;
        app = std::make_unique<testing_support::TestApp>([this](engine::Scene& s) { build(s); }, "bridge");
        // Runs the first frame here, so a test starts with GameControl already initialised and its
        // labels written.
        app->frames(1);
    }

    // The helpers below dereference the result at once, so they need a name that exists in the
    // scene.
    GameObject* obj(const std::string& name) const { return app->scene().findAny(name); }
    ui::Text* text(const std::string& name) const { return obj(name)->getComponent<ui::Text>(); }
    bool shown(const std::string& name) const { return obj(name)->activeSelf(); }
    // Takes the part number from 1 to 5, not an array index; 0 would read before the array.
    GameObject* part(int p) const { return obj(kParts[p - 1]); }
    // Degrees between the part's present local rotation and the given pose. A boot opened to -160
    // about x is 70 away from its closed pose at -90.
    float angleTo(int p, const Vector3& euler) const
    {
        return engine::Angle(part(p)->transform().localRotation(), engine::Euler(euler));
    }
    audio::AudioSource* sound(const std::string& name) const
    {
        return obj(name)->getComponent<audio::AudioSource>();
    }
    // The camera this far from the car, and time for the near check (every 2.5 s) to see it.
    void cameraAt(float distance, bool waitForCheck = true)
    {
        // The offset runs along negative z. With the car at (10, 0, 10), a distance of 71 puts the
        // camera at (10, 0, -61).
        camera->transform().setPosition(car->transform().position() + Vector3(0, 0, -distance));
        // Slightly more than one 2.5 s period, so a check falls inside the wait wherever the cycle
        // stands.
        if (waitForCheck) app->seconds(2.6f);
    }
    void seconds(float s) { app->seconds(s); }

private:
    bool russian_ = false;
    void build(engine::Scene& s)
    {
        // Written before GameControl is created, so the language is there when it first reads it.
        // Without the flag the key stays unset and the tests expect English labels.
        if (russian_) engine::PlayerPrefs::SetFloat(keys::language, 1.0f); // the fresh store of this run
        s.beginBatch();
        car = s.createObject("main_game_car");
        car->transform().setPosition({10, 0, 10});
        auto* g = s.createObject("GameControl")->addComponent<GameControl>();
        // Pointers to GameControl's own reference fields, so the loop below can create each part
        // and zone and assign it in one pass.
        GameControl::GameObjectRef* parts[5] = {&g->car_baggage, &g->car_bonnet, &g->car_FR_door,
                                                &g->car_BR_door, &g->car_BL_door};
        GameControl::GameObjectRef* zones[5] = {&g->open_baggage_trigger, &g->open_bonnet_trigger,
                                                &g->open_FR_door_trigger, &g->open_BR_door_trigger,
                                                &g->open_BL_door_trigger};
        for (int i = 0; i < 5; ++i)
        {
            GameObject* p = s.createObject(kParts[i], &car->transform());
            // The closed pose of all five parts, from which the tests measure opening and closing.
            p->transform().setLocalEulerAngles({-90, 0, 0});
            *parts[i] = p;
            *zones[i] = s.createObject(kZones[i], &car->transform());
        }
        camera = s.createObject("Main Camera");
        carCamera = camera->addComponent<kit::CarCamera>();
        // GameControl is not given the car camera directly. It has to fetch it from this manager,
        // which the camera test checks.
        s.createObject("TrafficManager")->addComponent<kit::TrafficManager>()->carCamera = carCamera;

        GameObject* getIn = s.createObject("getInVehicle");
        g->getInVehicle = getIn;
        g->button_incar_text =
            s.createObject("button_incar_text", &getIn->transform())->addComponent<ui::Text>();
        GameObject* openClose = s.createObject("button_open_carElements");
        g->button_open_carElements = openClose;
        g->openbut_text = s.createObject("openbut_text", &openClose->transform())->addComponent<ui::Text>();
        // Starts hidden, so a test that finds it shown knows GameControl showed it.
        openClose->setActive(false);
        for (const char* name : {"OpenDoor", "CloseDoor"})
        {
            auto* a = s.createObject(name, &car->transform())->addComponent<audio::AudioSource>();
            a->setClip(
                audio::Clips::get(std::string(name) == "OpenDoor" ? "car_door_open" : "car_door_close"));
            // Otherwise a sound could be playing without a press, and the isPlaying checks would
            // prove nothing.
            a->setPlayOnAwake(false);
            (std::string(name) == "OpenDoor" ? g->openDoor : g->closeDoor) = a;
        }
        g->main_game_car = car;
        g->main_game_camera = camera;
        g->controlMode = GameControl::touch;
        gc = g;
        s.endBatch();
        camera->transform().setPosition({10, 2, 5}); // 5 from the car: near
    }
};

} // namespace bridge_test
