/*
 * Runs a garage door as a small state machine driven by two flags. The trigger callbacks offer the
 * button while the player is in the zone, a press raises the open or close flag according to
 * door_opened, and FixedUpdate moves the leaves until the main one arrives, then clears the flag
 * and flips door_opened. Start must run first, because it records the end positions and prepares
 * the motor's sound source.
 */
#include "garage/GarageDoors.h"

#include "garage/GarageDoorsCollider.h"
#include "garage/Garage_controller.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace
{
void Show(engine::GameObject* o, bool shown)
{
    // OnTriggerStay and FixedUpdate call this repeatedly, so the active state is set only when it
    // differs.
    if (o && o->activeSelf() != shown) o->setActive(shown);
}
} // namespace

void GarageDoors::Awake()
{
    Expose("ButtonOpenGarage", &GarageDoors::ButtonOpenGarage);
}

void GarageDoors::Start()
{
    Show(button_door.get(), false);
    second_gate = garage_door_second.get() != nullptr;
    garage_controller = engine::Find("Garage_controller");
    if (engine::GameObject* door = garage_door.get())
    {
        // The leaf's position at start is taken as closed, so the scene must place it down. With
        // the default 2.4 m rise at 0.8 m/s, a full move takes about 3 s.
        garagedoor_startpos = door->transform().position();
        garagedoor_finishpos = garagedoor_startpos + engine::Vector3(0.0f, garage_up_offset, 0.0f);
    }
    if (engine::GameObject* second = garage_door_second.get())
    {
        garagedoor_second_startpos = second->transform().position();
        garagedoor_second_finishpos =
            garagedoor_second_startpos + engine::Vector3(0.0f, garage_up_offset, 0.0f);
        // Half the travel, 1.2 m for a 2.4 m rise, is the point where the second leaf vanishes or
        // returns.
        second_door_half_dist =
            engine::Distance(garagedoor_second_startpos, garagedoor_second_finishpos) * 0.5f;
    }
    source_ = gameObject().getComponent<audio::AudioSource>();
    if (!source_) source_ = gameObject().addComponent<audio::AudioSource>();
    source_->setPlayOnAwake(false);
    source_->setClip(garageautomoving_sound);
}

bool GarageDoors::carUnderDoor() const
{
    engine::GameObject* door = garage_door.get();
    const GarageDoorsCollider* c = door ? door->getComponent<GarageDoorsCollider>() : nullptr;
    // A missing leaf or detector counts as no car, so the door then closes without waiting.
    return c && c->check_carCollider;
}

void GarageDoors::label()
{
    ui::Text* text = button_door_text.get();
    if (!text) return;
    // Without a controller the label falls back to English.
    const Garage_controller* g =
        garage_controller ? garage_controller->getComponent<Garage_controller>() : nullptr;
    const bool russian = g && g->language_nomber == 1.0f;
    if (door_opened)
        text->text = russian ? "Закрыть гараж" : "Close garage";
    else
        text->text = russian ? "Открыть гараж" : "Open garage";
}

void GarageDoors::OnTriggerStay(physics::Collider& other)
{
    if (!other.gameObject().compareTag("Player")) return;
    // door_opened changes only when a move ends, so the button stays hidden until its label and
    // action are settled again.
    if (!open_door_action && !close_door_action)
    {
        label();
        Show(button_door.get(), true);
    }
    else
        Show(button_door.get(), false);
}

void GarageDoors::OnTriggerExit(physics::Collider& other)
{
    if (other.gameObject().compareTag("Player")) Show(button_door.get(), false);
}

void GarageDoors::ButtonOpenGarage()
{
    if (door_opened)
    {
        close_door_action = true;
        engine::Debug::Log("CloseGarageDoor");
    }
    else
    {
        open_door_action = true;
        engine::Debug::Log("OpenGarageDoor");
    }
    // Starting from false makes a car already under the door register as a change on the first
    // closing step, which pauses the motor just started.
    waiting_ = false;
    if (source_) source_->play();
}

void GarageDoors::FixedUpdate()
{
    engine::GameObject* door = garage_door.get();
    if (!door) return;
    engine::GameObject* second = garage_door_second.get();
    engine::GameObject* secondMesh = garage_door_second_mesh ? garage_door_second_mesh.get() : second;
    const float step = kSpeed * engine::Time::deltaTime();
    if (open_door_action)
    {
        Show(door, true);
        door->transform().setPosition(
            engine::MoveTowards(door->transform().position(), garagedoor_finishpos, step));
        if (second)
        {
            const float left = engine::Distance(second->transform().position(), garagedoor_second_finishpos);
            // The distance is taken before this step's move: with 2.4 m of travel, the leaf is
            // hidden once 1.2 m or less remains.
            Show(secondMesh, left > second_door_half_dist);
            second->transform().setPosition(
                engine::MoveTowards(second->transform().position(), garagedoor_second_finishpos, step));
        }
        // The main leaf alone decides when the move is over; landing it exactly on the end keeps
        // errors from building up over repeated cycles.
        if (engine::Distance(door->transform().position(), garagedoor_finishpos) < kSnapDistance)
        {
            door->transform().setPosition(garagedoor_finishpos);
            if (source_) source_->stop();
            door_opened = true;
            open_door_action = false;
            Show(door, false);
        }
    }
    else if (close_door_action)
    {
        // Opening left the main leaf hidden at the top, so it has to reappear before coming down.
        Show(door, true);
        const bool car = carUnderDoor();
        if (!car)
        {
            door->transform().setPosition(
                engine::MoveTowards(door->transform().position(), garagedoor_startpos, step));
            if (second)
            {
                const float left =
                    engine::Distance(second->transform().position(), garagedoor_second_startpos);
                // Mirrors the opening: the second leaf reappears in the lower half of its travel.
                Show(secondMesh, left <= second_door_half_dist);
                second->transform().setPosition(
                    engine::MoveTowards(second->transform().position(), garagedoor_second_startpos, step));
            }
        }
        // the motor stops with the door while a car is under it and runs on when the car has gone
        if (source_ && car != waiting_)
        {
            // Reached only when the car arrives or leaves, so the sound is not paused or resumed
            // on every step.
            if (car)
                source_->pause();
            else
                source_->unPause();
        }
        waiting_ = car;
        if (engine::Distance(door->transform().position(), garagedoor_startpos) < kSnapDistance)
        {
            door->transform().setPosition(garagedoor_startpos);
            if (source_) source_->stop();
            door_opened = false;
            close_door_action = false;
            waiting_ = false;
        }
    }
}
