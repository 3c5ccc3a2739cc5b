// A small flat town for the kit's tests: a large ground slab, the shared pedal values the car
// reads in touch mode, and helpers to run physics time.
#pragma once

#include "support/TestApp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GameLink.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kit_test
{

struct Pedals
{
    float accelFwd = 0.0f, accelBack = 0.0f, steerAmount = 0.0f;
    bool shift = false, brake = false, driving = false, jump = false, outcat = true;
    kit::ControlMode mode = kit::ControlMode::Touch;
    int zone = -1;
    bool getIn = false;
    bool partMoving = false;
    float language = 0.0f;

    kit::GameLink link()
    {
        kit::GameLink l;
        l.accelFwd = &accelFwd;
        l.accelBack = &accelBack;
        l.steerAmount = &steerAmount;
        l.shift = &shift;
        l.brake = &brake;
        l.driving = &driving;
        l.jump = &jump;
        l.outcatPossible = &outcat;
        l.controlMode = [this] { return mode; };
        l.language = [this] { return language; };
        l.setZone = [this](int z) { zone = z; };
        l.partMoving = [this] { return partMoving; };
        l.showGetInButton = [this](bool s) { getIn = s; };
        return l;
    }
};

// A road slab 200 m wide running 3 km along z, laid as 200 m tiles (the wheels' rays lose the
// surface of a single box kilometres across).
inline engine::GameObject* Ground(engine::Scene& s, float width = 200.0f)
{
    engine::GameObject* g = s.createObject("Ground");
    g->setTag("Street");
    for (int i = -2; i < 14; ++i)
    {
        engine::GameObject* tile = s.createObject("Tile" + std::to_string(i), &g->transform());
        tile->setTag("Street");
        tile->transform().setPosition({0.0f, -0.5f, i * width});
        tile->addComponent<physics::BoxCollider>()->setSize({width, 1.0f, width});
    }
    return g;
}

inline engine::GameObject* Block(engine::Scene& s, const std::string& name, engine::Vector3 at,
                                 engine::Vector3 size)
{
    engine::GameObject* b = s.createObject(name);
    b->transform().setPosition(at);
    b->addComponent<physics::BoxCollider>()->setSize(size);
    return b;
}

// A fresh application with a ground slab; `build` adds the rest.
struct KitScene
{
    Pedals pedals;
    std::unique_ptr<testing_support::TestApp> app;

    explicit KitScene(std::function<void(engine::Scene&)> build = {}, const std::string& label = "kit")
    {
        app = std::make_unique<testing_support::TestApp>(
            [this, build](engine::Scene& s)
            {
                kit::GameLink::set(pedals.link());
                Ground(s);
                if (build) build(s);
            },
            label);
        ui::StartService(); // touches, keys and pads reach the game through it
    }
    ~KitScene()
    {
        app.reset();
        ui::Screen::SetDrawableSource({});
    }
    engine::Scene& scene() { return app->scene(); }
    void seconds(float s) { app->seconds(s); }
    // Runs up to `limit` seconds until `done` holds; returns the seconds it took (or limit).
    float until(const std::function<bool()>& done, float limit)
    {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i)
        {
            if (done()) return i / 60.0f;
            app->frames(1);
        }
        return limit;
    }
};

inline kit::CarController* PlayerCar(engine::Scene& s, engine::Vector3 at = {0, 0.05f, 0})
{
    engine::GameObject* car = kit::BuildCar(s);
    car->transform().setPosition(at);
    auto* c = car->getComponent<kit::CarController>();
    c->setDriver(kit::Driver::Player);
    return c;
}

} // namespace kit_test
