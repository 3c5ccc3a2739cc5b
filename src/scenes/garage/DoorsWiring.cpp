/*
 * Turns door objects already placed in the town scene, plus a HUD slot, into a working garage
 * door. The required objects are looked up first, so a missing one ends the wiring before anything
 * is added. The slot then gets its button look, the leaf its collider component, and the zone an
 * audio source and the GarageDoors component. GarageDoors ties them together: it receives the
 * leaves, slot, label and motor clip, and the button's click calls it.
 */
#include "scenes/garage/DoorsWiring.h"

#include "garage/GarageDoors.h"
#include "garage/GarageDoorsCollider.h"
#include "scenes/town/TownWiring.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Factory.h"

namespace garage_scene
{

bool WireGarageDoors(town::TownParts& t)
{
    const char* step = "the garage doors";
    engine::GameObject* zone = town::Required(t.scene, "Garage_door_zone", step);
    engine::GameObject* leaf = town::Required(t.scene, "Garage_door", step);
    if (!zone || !leaf || !t.hud.doorButton) return false;
    engine::GameObject* second = t.scene.findAny("Garage_door_second"); // a door may have one leaf

    // the button: a wide rounded one with the garage sign before its label
    engine::GameObject& slot = *t.hud.doorButton;
    // The corner radius, icon and label are all derived from this size. At a height of 100 the
    // radius is 50, the icon 62 square, and the label is 117 narrower than the slot and shifted 42
    // right, clear of the icon.
    const ui::Vector2 size = slot.getComponent<ui::RectTransform>()->sizeDelta;
    ui::Image* bg = slot.addComponent<ui::Image>();
    bg->shape = ui::Image::Shape::RoundedRect;
    bg->cornerRadius = size.y * 0.5f;
    bg->color = ui::theme::kAccent;
    bg->outlineColor = {1, 1, 1, 0.5f};
    bg->outlineWidth = 4.0f;
    bg->shadow = true;
    ui::Button* button = slot.addComponent<ui::Button>();
    button->targetGraphic = bg;
    ui::CreateIcon(slot, "Icon", ui::Icon::Garage, {0, 0.5f}, {30, 0}, {size.y * 0.62f, size.y * 0.62f});
    ui::Text* label = ui::CreateText(slot, "button_door_text", "", {0.5f, 0.5f}, {size.y * 0.42f, 0},
                                     {size.x - size.y * 1.17f, size.y * 0.8f}, 44);
    label->bold = true;
    label->bestFit = true;
    label->wrap = false;
    label->minSize = 20.0f;

    leaf->addComponent<GarageDoorsCollider>();
    auto* source = zone->addComponent<audio::AudioSource>();
    source->setPlayOnAwake(false);
    source->setSpatialBlend(1.0f); // heard from the door, louder as the player comes near
    source->setMinDistance(4.0f);
    source->setMaxDistance(45.0f);
    auto* doors = zone->addComponent<GarageDoors>();
    doors->garage_door = leaf;
    // With a single leaf, both second-leaf fields stay unset.
    if (second)
    {
        doors->garage_door_second = second;
        doors->garage_door_second_mesh = second->findDescendant("Garage_door_second_mesh");
    }
    doors->garage_up_offset = kDoorRise;
    doors->button_door = &slot;
    doors->button_door_text = label;
    doors->garageautomoving_sound = audio::Clips::get("garage_door_motor");
    // The method is bound by its name as text, so renaming it in GarageDoors needs the same change
    // here.
    button->callOnClick(*doors, "ButtonOpenGarage");
    slot.setActive(false);
    return true;
}

} // namespace garage_scene
