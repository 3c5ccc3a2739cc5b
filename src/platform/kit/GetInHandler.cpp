/*
 * Trigger callbacks record the handle the player stands at and report zones through GameLink,
 * while Update watches the shared driving value and turns its changes into seatIn or stepOut. As
 * long as seated_ is set, follow keeps the player at the car's seat in Update, FixedUpdate and
 * LateUpdate. hidden_ links the two ends of a ride: seatIn fills it with what it switched off, and
 * stepOut switches those components on again and empties it.
 */
#include "platform/kit/GetInHandler.h"

#include "platform/kit/CarCamera.h"
#include "platform/kit/CarController.h"
#include "platform/kit/GameLink.h"
#include "platform/kit/ThirdPersonCamera.h"
#include "platform/kit/TrafficManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Queries.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace kit
{
namespace
{
struct ZoneTag
{
    std::string_view tag;
    int zone;
};
constexpr ZoneTag kZones[] = {
    {"OpenCar_BaggageTrigger", 1}, {"OpenCar_BonnetTrigger", 2}, {"OpenCar_FRDoorTrigger", 3},
    {"OpenCar_BRDoorTrigger", 4},  {"OpenCar_BLDoorTrigger", 5}, {"HandleTrigger", 6},
};

// Walks the object and its children depth first. Components that are already disabled are left
// out, so stepOut can't switch on something that was off before the ride. `keep` is the handler
// itself, which has to go on running to follow the car and notice the end of driving.
void CollectSwitchable(engine::GameObject& o, const engine::Component* keep,
                       std::vector<engine::Ref<engine::Component>>& out)
{
    for (const auto& c : o.components())
    {
        if (c.get() == keep || !c->enabled()) continue;
        if (dynamic_cast<audio::AudioSource*>(c.get())) continue; // sounds play on (the sea fades by itself)
        out.emplace_back(c.get());
    }
    for (engine::Transform* child : o.transform().children())
        CollectSwitchable(child->gameObject(), keep, out);
}
} // namespace

int GetInHandler::ZoneForTag(std::string_view tag)
{
    for (const ZoneTag& z : kZones)
        if (z.tag == tag) return z.zone;
    return 0;
}

void GetInHandler::Start()
{
    // Taking the present value as the starting point means a scene that begins with driving
    // already true doesn't count as a change and seats nobody.
    lastDriving_ = GameLink::current().isDriving();
}

void GetInHandler::OnTriggerEnter(physics::Collider& other)
{
    const std::string& tag = other.gameObject().tag();
    if (tag == "sea_zone")
    {
        if (seaSound && !seaSound->isPlaying()) seaSound->play();
        return;
    }
    const int zone = ZoneForTag(tag);
    // Entries are ignored during a ride, so passing other handles neither changes the stored
    // handle nor brings up the button.
    if (zone == 0 || seated_) return;
    GameLink& link = GameLink::current();
    if (zone == 6)
    {
        if (auto* car = other.gameObject().getComponentInParent<CarController>())
        {
            handleCar_ = car;
            handleTrigger_ = &other.gameObject();
        }
        // The handle is taken even while a car part moves, unlike zones 1 to 5 below.
        ++handleCount_;
        link.zone(6);
        link.getInButton(true);
    }
    else if (!link.anyPartMoving())
        link.zone(zone);
}

void GetInHandler::OnTriggerExit(physics::Collider& other)
{
    const std::string& tag = other.gameObject().tag();
    if (tag == "sea_zone")
    {
        if (seaSound) seaSound->stop();
        return;
    }
    const int zone = ZoneForTag(tag);
    if (zone == 0) return;
    GameLink& link = GameLink::current();
    if (zone == 6)
    {
        // With two overlapping handles the count goes 2, 1, 0, and the car is forgotten only at 0.
        // seatIn zeroes the count, so an exit arriving after it would give -1 without the clamp,
        // and the next entry would then reach only 0.
        handleCount_ = std::max(0, handleCount_ - 1);
        if (handleCount_ == 0) handleCar_ = nullptr;
        link.getInButton(false);
    }
    if (!seated_) link.zone(0);
}

bool GetInHandler::seatIn(CarController& car)
{
    if (seated_) return false;
    seated_ = &car;
    seatedHandle_ = handleTrigger_;
    hidden_.clear();
    CollectSwitchable(gameObject(), this, hidden_);
    for (auto& c : hidden_)
        c->setEnabled(false);
    // follow reads seated_, so this must come after it is set. It puts the player in the seat at
    // once instead of at the next update.
    follow();
    car.setDriver(Driver::Player);

    GameLink& link = GameLink::current();
    link.zone(0);
    link.getInButton(false);
    // Clearing the count and the car makes atHandle() false, so a handle trigger must be entered
    // again before the driving value can seat the player another time.
    handleCount_ = 0;
    handleCar_ = nullptr;

    if (auto* tpc = engine::FindObjectOfType<ThirdPersonCamera>()) tpc->setEnabled(false);
    if (TrafficManager* tm = TrafficManager::instance())
        if (CarCamera* cam = tm->carCamera.get())
        {
            cam->setTarget(&car.gameObject());
            cam->setEnabled(true);
        }
    return true;
}

// Tries the places in order and takes the first where a 0.45 m sphere at chest height touches
// nothing but the car's own body or the player's own colliders.
engine::Vector3 GetInHandler::exitPoint(CarController& car) const
{
    const engine::Transform& ct = car.transform();
    std::vector<engine::Vector3> candidates;
    if (seatedHandle_) candidates.push_back(seatedHandle_->transform().position());
    candidates.push_back(ct.transformPoint({-1.8f, 0.0f, 0.2f})); // driver's side
    candidates.push_back(ct.transformPoint({1.8f, 0.0f, 0.2f}));
    candidates.push_back(ct.transformPoint({0.0f, 0.0f, -3.2f})); // behind
    physics::Rigidbody* carBody = car.body();
    for (const engine::Vector3& c : candidates)
    {
        bool blocked = false;
        // The height comes from the car, not the candidate, so a high handle or a tilted car
        // doesn't lift or sink the probe.
        const engine::Vector3 chest = engine::Vector3(c.x, ct.position().y + 1.0f, c.z);
        for (physics::Collider* col : physics::OverlapSphere(chest, 0.45f, physics::Layers::kDefaultRaycast,
                                                             physics::QueryTriggers::Ignore))
            if (col->attachedRigidbody() != carBody && !col->transform().isChildOf(&transform()))
            {
                blocked = true;
                break;
            }
        if (blocked) continue;
        // stand on whatever is below that place
        physics::RaycastHit hit;
        // The ray starts 2 m above the car's origin and reaches 4 m below it: with the origin at y
        // = 10 it runs from 12 down to 6. If it finds nothing, or the car itself, the player is
        // placed 0.1 m above the car's origin height.
        if (physics::Raycast(chest + engine::Vector3(0, 1.0f, 0), {0, -1, 0}, 6.0f, hit,
                             physics::Layers::kDefaultRaycast, physics::QueryTriggers::Ignore) &&
            hit.rigidbody != carBody)
            return hit.point + engine::Vector3(0, 0.05f, 0);
        return engine::Vector3(c.x, ct.position().y + 0.1f, c.z);
    }
    return ct.position() + engine::Vector3(0, 2.0f, 0); // boxed in on every side: out through the roof
}

void GetInHandler::stepOut()
{
    CarController* car = seated_.get();
    seated_ = nullptr;
    // Without a car only the placing is skipped; the components and the on-foot camera are still
    // restored below.
    if (car)
    {
        const engine::Vector3 at = exitPoint(*car);
        const engine::Vector3 f = car->transform().forward();
        // Yaw is 0 along +z and 90 along +x, so a car facing (1, 0, 0) gives 90. Using yaw alone
        // leaves the car's pitch and roll behind and stands the player upright.
        const float yaw = std::atan2(f.x, f.z) * engine::kRad2Deg;
        transform().setPositionAndRotation(at, engine::Euler(0.0f, yaw, 0.0f));
        car->setDriver(Driver::None);
    }
    for (auto& c : hidden_)
        if (c) c->setEnabled(true);
    hidden_.clear();
    if (auto* rb = gameObject().getComponent<physics::Rigidbody>()) rb->setVelocity(engine::Vector3(0.0f));

    if (TrafficManager* tm = TrafficManager::instance())
        if (CarCamera* cam = tm->carCamera.get()) cam->setEnabled(false);
    std::vector<ThirdPersonCamera*> cams;
    if (engine::Scene* s = engine::Application::activeScene())
        cams = s->findObjectsOfType<ThirdPersonCamera>(true);
    if (!cams.empty())
    {
        ThirdPersonCamera* cam = cams.front();
        if (!cam->target()) cam->setTarget(&gameObject());
        if (car)
        {
            const engine::Vector3 f = car->transform().forward();
            cam->setOrbit(std::atan2(f.x, f.z) * engine::kRad2Deg, cam->verticalAngle);
        }
        cam->setEnabled(true);
        // Without the snap the pivot would glide over from where it was before the ride.
        cam->snap();
    }
}

void GetInHandler::Update()
{
    const bool driving = GameLink::current().isDriving();
    // Only a change acts. If driving turns true away from a handle, the change is used up, and
    // walking to a handle later seats nobody until the value has gone false and true again.
    if (driving != lastDriving_)
    {
        if (driving && !seated_ && atHandle()) seatIn(*handleCar_);
        if (!driving && seated_) stepOut();
        lastDriving_ = driving;
    }
    if (seated_) follow();
}

void GetInHandler::FixedUpdate()
{
    if (seated_) follow();
}

void GetInHandler::LateUpdate()
{
    if (seated_) follow();
}

void GetInHandler::follow()
{
    CarController* car = seated_.get();
    if (!car)
    {
        // the car was destroyed under the player: back on foot where it stood
        if (!hidden_.empty()) stepOut();
        return;
    }
    // The seat is a point in the car's frame, so the player turns and tilts with the car.
    transform().setPositionAndRotation(car->transform().transformPoint(seat), car->transform().rotation());
}

} // namespace kit
