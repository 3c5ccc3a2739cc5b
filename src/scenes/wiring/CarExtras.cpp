/*
 * Adds the nitro, the exhaust smoke and the no-exit zones to the player's car. The step first
 * checks the car, its HUD slot and the effect objects, then builds the button and gauge, and then
 * hands those to the Nitro component inside a batch. From then on a click reaches Nitro through
 * the button's callback, while NitroHudSwitch follows GameControl's driving flag each frame to
 * show or hide the group. The zones come last, so a missing zone leaves the nitro and smoke in
 * place.
 */
#include "scenes/wiring/CarExtras.h"

#include "scenes/templates/Templates.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownScene.h"
#include "scenes/town/TownWiring.h"

#include "player/Car_noexit_collider_controll.h"
#include "player/Exhaust_Gas_control.h"
#include "player/GameControl.h"
#include "player/Nitro.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/joystick/Controls.h"
#include "platform/kit/CarController.h"
#include "platform/ui/Factory.h"

#include <string>

namespace wiring
{
namespace
{
constexpr const char* kStep = "the car's extras";
}

// Runs on the slot, the parent of the group it toggles, so hiding the group does not switch off
// this component. The active state is compared first, and setActive is called only on a change.
void NitroHudSwitch::Update()
{
    const bool driving = GameControl::driving;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().name() == "Nitro_group" && child->gameObject().activeSelf() != driving)
            child->gameObject().setActive(driving);
    if (ui::Text* t = label.get())
    {
        // With no manager yet the label falls back to English; a later frame corrects it once the
        // manager reports Russian.
        const bool russian = GameControl::manager && GameControl::manager->russian();
        const char* want = russian ? "НИТРО" : "NITRO";
        if (t->text != want) t->text = want;
    }
}

bool WireCarExtras(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    engine::GameObject* car = t.car;
    engine::GameObject* slot = t.hud.nitroSlot;
    auto* controller = car ? car->getComponent<kit::CarController>() : nullptr;
    if (!car || !controller || !slot)
    {
        engine::Debug::LogError("town: the car's extras need the player's car with its controller and the "
                                "nitro's place on the HUD");
        return false;
    }
    engine::GameObject* flames = town::Required(scene, templates::kNitroEffectNames[0], kStep, car);
    engine::GameObject* streaks = town::Required(scene, templates::kNitroEffectNames[1], kStep, car);
    engine::GameObject* smoke = town::Required(scene, templates::kExhaustSmokeName, kStep, car);
    engine::Transform* whoosh = car->transform().find(templates::kNitroSound);
    // All four are checked before the HUD or the car is touched, so a failure here leaves no
    // half-built button.
    if (!flames || !streaks || !smoke || !whoosh)
    {
        // Called for its error line alone; the result is dropped and the step fails either way.
        if (!whoosh) town::Required(scene, templates::kNitroSound, kStep, car);
        return false;
    }

    // ---- the nitro's button and bar, one group that shows only in the car ----------------------
    auto* hudSwitch = slot->addComponent<NitroHudSwitch>();
    // The name must stay the same as the one NitroHudSwitch::Update compares with, or the group
    // would never be shown. It starts hidden and appears when driving begins.
    engine::GameObject* group = ui::CreateRect(*slot, "Nitro_group", {0.5f, 0.5f}, {0, 0}, {210, 130});
    group->setActive(false);
    ui::Button* button =
        joystick::CreateControlButton(*group, "Nitro_begin", "NITRO", ui::Icon::None, {0.5f, 0.5f}, {0, 0},
                                      {210, 120}, {ui::Key::N}, {ui::PadButton::B});
    joystick::SetAction(*button, "nitro");
    if (auto* face = button->gameObject().getComponent<ui::Image>())
        face->color = {0.95f, 0.45f, 0.1f, 0.95f};
    // Without a "Text" child the switch keeps an empty label reference, and Update then skips the
    // language part.
    if (engine::Transform* text = button->transform().find("Text"))
    {
        auto* label = text->gameObject().getComponent<ui::Text>();
        label->bold = true;
        label->bestFit = true;
        label->shadow = true;
        hudSwitch->label = label;
    }
    ui::Image* panel =
        ui::CreatePanel(*group, "nitro_panel", {0.5f, 0.5f}, {0, 0}, {210, 56}, ui::theme::kPanelSolid, 18);
    panel->raycastTarget = false; // only a gauge: the thumb under it still reaches the pedal
    // The bar is 190 wide in a panel of 210, which leaves 20 for the margins.
    ui::Image* line = ui::CreatePanel(panel->gameObject(), "nitro_panel_line", {0, 0.5f}, {10, 0}, {190, 34},
                                      {0.95f, 0.45f, 0.1f, 1}, 12);
    line->raycastTarget = false;

    // ---- the nitro on the car, beside the kit's car controller ---------------------------------
    scene.beginBatch();
    auto* nitro = car->addComponent<Nitro>();
    nitro->nitro_maxtimer = kNitroSeconds;
    nitro->nitro_reload_maxtimer = kNitroRechargeSeconds;
    nitro->car = controller;
    nitro->nitro_button = &button->gameObject();
    nitro->nitro_panel = &panel->gameObject();
    nitro->nitro_panel_line = &line->gameObject();
    nitro->nitro_effect_1 = flames;
    nitro->nitro_effect_2 = streaks;
    nitro->nitro_sound = whoosh->gameObject().getComponent<audio::AudioSource>();
    // The callback keeps an engine::Ref and tests it at each click, so a click with no Nitro
    // behind it does nothing.
    engine::Ref<Nitro> boost(nitro);
    button->onClick.push_back(
        [boost]
        {
            if (Nitro* n = boost.get()) n->Nitro_begin();
        });

    car->addComponent<Exhaust_Gas_control>()->normalExhaustGas1 = smoke;
    scene.endBatch();

    // ---- the zones where the car may not be left -----------------------------------------------
    // the car goes on the one layer the zones meet (the content builder set the zones apart)
    car->setLayerRecursively(town::kPlayerCarLayer);
    // No zones in the data counts as success, and the "Noexit_zones" holder is then not required.
    if (t.data.noExitZones.empty())
    {
        engine::Debug::Log("town: the content marks no zone where the car may not be left");
        return true;
    }
    engine::GameObject* zones = town::Required(scene, "Noexit_zones", kStep);
    if (!zones) return false;
    // A missing zone does not stop the loop: with the second of three absent, the first and third
    // still get their component, and the false returned makes the step count as not wired.
    bool complete = true;
    for (const town::Zone& z : t.data.noExitZones)
        if (engine::GameObject* zone = town::Required(scene, z.name.c_str(), kStep, zones))
            zone->addComponent<Car_noexit_collider_controll>();
        else
            complete = false;
    return complete;
}

} // namespace wiring
