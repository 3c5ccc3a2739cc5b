// A few objects around the coins: the town camera "Main Camera", a bare "Garage_controller" (the
// wallet and garage_active), and a visitor body with a tag that can step into a pickup. Pickups
// and spawn points are made from the town's own templates.
#pragma once

#include "support/TestApp.h"

#include "state/SavedKeys.h"
#include "garage/Garage_controller.h"
#include "scenes/pickups/Pickups.h"
#include "world/MoneySpawnPoint.h"
#include "world/moneta.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <memory>
#include <string>

namespace coins_test
{

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

enum class Kind
{
    Nothing,
    Money,
    GoldPart
};

inline Kind KindOf(const moneta& m)
{
    return m.crystal_change ? Kind::GoldPart : m.money_change ? Kind::Money : Kind::Nothing;
}

class Fixture
{
public:
    GameObject* camera = nullptr;
    Garage_controller* garage = nullptr;

    explicit Fixture(uint64_t seed = 1)
        : app_(std::make_unique<testing_support::TestApp>(
              [this](engine::Scene& s)
              {
                  camera = s.createObject("Main Camera");
                  garage = s.createObject("Garage_controller")->addComponent<Garage_controller>();
              },
              "coins", seed))
    {
        app_->frames(1); // the garage starts (it closes its screen) before the tests touch it
    }

    engine::Scene& scene() { return app_->scene(); }
    void frames(int n) { app_->frames(n); }
    void seconds(float s) { app_->seconds(s); }

    // A pickup of the wanted kind at `at`: pickups are made until one rolls that kind.
    moneta* Pickup(Kind kind, const Vector3& at = Vector3(0))
    {
        for (int tries = 0; tries < 5000; ++tries)
        {
            GameObject* o = scene().instantiate(pickups::MonetaTemplate(), at, {1, 0, 0, 0});
            auto* m = o->getComponent<moneta>();
            if (KindOf(*m) == kind && !o->destroyed()) return m;
            scene().destroy(o);
        }
        return nullptr;
    }

    MoneySpawnPoint* Point(const Vector3& at = Vector3(0))
    {
        scene().beginBatch();
        GameObject* o = scene().createObject("MoneySpawnPoint");
        o->transform().setPosition(at);
        auto* p = o->addComponent<MoneySpawnPoint>();
        p->money_pref = pickups::MonetaTemplate();
        scene().endBatch();
        return p;
    }

    // Something with a body and `boxes` colliders (the car has two) that can walk into a pickup.
    GameObject* Visitor(const std::string& tag, int boxes = 1, const Vector3& at = {0, 0, 500})
    {
        GameObject* o = scene().createObject("visitor_" + tag);
        o->setTag(tag);
        o->transform().setPosition(at);
        auto* rb = o->addComponent<physics::Rigidbody>();
        rb->setUseGravity(false);
        rb->setSleepThreshold(0.0f);
        for (int i = 0; i < boxes; ++i)
        {
            auto* b = o->addComponent<physics::BoxCollider>();
            b->setSize({1.8f, 0.6f, 2.0f});
            b->setCenter({0, 0.3f + 0.6f * static_cast<float>(i), 0});
        }
        return o;
    }

    // Puts the visitor on the spot and lets a few physics steps pass.
    void StepInto(GameObject* visitor, const Vector3& at)
    {
        visitor->transform().setPosition(at);
        frames(3);
    }
    void StepAway(GameObject* visitor)
    {
        visitor->transform().setPosition({0, 0, 500});
        frames(2);
    }

    bool Shown(const moneta& m) const
    {
        return (m.moneymodel && m.moneymodel->activeSelf()) ||
               (m.goldpartmodel && m.goldpartmodel->activeSelf()) ||
               (m.moneyLight && m.moneyLight->activeSelf()) ||
               (m.goldpartLight && m.goldpartLight->activeSelf());
    }

private:
    std::unique_ptr<testing_support::TestApp> app_;
};

} // namespace coins_test
