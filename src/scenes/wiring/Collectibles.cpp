/*
 * Puts the game components on the town's drops, secret packs and terminal places, and builds the
 * rating kiosk's template with the HUD panel it talks through. WireCollectibles first finds the
 * group objects and leaves before adding a component if a needed one is absent; then, in one
 * batch, it fills the drops and packs and gives the spawner its template and places. The panel is
 * built once, and the template keeps refs to its widgets, so kiosks made from it share that panel.
 * A single missing drop or pack does not stop the others; it only makes the result false.
 */
#include "scenes/wiring/Collectibles.h"

#include "scenes/pickups/Pickups.h"
#include "scenes/templates/CarParts.h"
#include "scenes/town/TownData.h"
#include "scenes/town/TownWiring.h"

#include "world/Drop_object.h"
#include "world/Rating_terminal.h"
#include "world/Rating_terminal_offer.h"
#include "world/Rating_terminal_spawn.h"
#include "world/secretpack.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Factory.h"

#include <cstdio>
#include <string>

namespace wiring
{
namespace
{
constexpr const char* kStep = "the drops, packs and rating terminal";
constexpr float kTerminalReach = 2.6f; // metres from the kiosk where the offer comes up

// Two digits with a leading zero: pack 7 is looked up as "secretpack_07" and pack 12 as
// "secretpack_12", so the objects in the town must be named that way.
std::string PackName(int number)
{
    // The prefix takes 11 characters and a 32-bit int at most 11 more, so 32 bytes hold the name
    // with its terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "secretpack_%02d", number);
    return buf;
}

// Renames the button's "Text" child, so a later search for "Text" no longer meets it; keep the
// pointer returned here. Null when there is no such child.
ui::Text* Label(ui::Button* b, const char* name)
{
    engine::Transform* t = b->transform().find("Text");
    if (!t) return nullptr;
    t->gameObject().setName(name); // named after the field that words it
    auto* text = t->gameObject().getComponent<ui::Text>();
    text->bold = true;
    text->bestFit = true;
    return text;
}

// Low in the middle of the screen, like a house's offer, above the thumbs.
RatingPanel BuildPanel(engine::GameObject& layer)
{
    RatingPanel p;
    ui::Image* panel = ui::CreatePanel(layer, "Panel_rating", {0.5f, 0.5f}, {0, -300}, {900, 280});
    panel->outlineColor = ui::theme::kGold;
    panel->outlineWidth = 4;
    panel->shadow = true;
    ui::CreateIcon(panel->gameObject(), "Star_icon", ui::Icon::Star, {0, 1}, {34, -30}, {86, 86},
                   ui::theme::kGold);
    p.offer = ui::CreateText(panel->gameObject(), "text_rating_offer", "", {0.5f, 1}, {50, -28}, {700, 100},
                             46, ui::Align::MiddleCenter);
    p.offer->bold = true;
    p.offer->bestFit = true;
    p.offer->minSize = 24.0f;
    // The two buttons stand 400 apart and are 360 wide, which leaves a gap of 40 between them.
    p.rate = ui::CreateButton(panel->gameObject(), "Button_rate", "", {0.5f, 0}, {-200, 28}, {360, 104},
                              ui::theme::kGood, ui::Icon::Star);
    p.later = ui::CreateButton(panel->gameObject(), "Button_later", "", {0.5f, 0}, {200, 28}, {360, 104},
                               ui::theme::kPanelLight);
    p.panel = &panel->gameObject();
    // The panel starts hidden, and the pointers in `p` are how the offer reaches it and its
    // widgets.
    p.panel->setActive(false);
    return p;
}
} // namespace

// Returns a function that builds one kiosk per call. Null members of `panel` are accepted: the
// matching refs and labels are then simply empty.
engine::Template RatingTerminalTemplate(const RatingPanel& panel, std::string storePageUrl)
{
    engine::Ref<engine::GameObject> panelRef(panel.panel);
    engine::Ref<ui::Text> offer(panel.offer);
    engine::Ref<ui::Button> rate(panel.rate), later(panel.later);
    ui::Text* rateText = panel.rate ? Label(panel.rate, "text_button_rate") : nullptr;
    ui::Text* laterText = panel.later ? Label(panel.later, "text_button_later") : nullptr;
    engine::Ref<ui::Text> rateLabel(rateText), laterLabel(laterText);
    // Captures by copy because the function outlives this call: WireCollectibles passes a
    // temporary panel, so a reference to it would dangle by the time a kiosk is made.
    return [=](engine::Scene& s) -> engine::GameObject*
    {
        using templates::Mat;
        using templates::Piece;
        // Static, so the materials are made with the first kiosk and shared by the later ones.
        static const auto body = Mat("terminal_body", {0.14f, 0.2f, 0.36f, 1}, 0.5f);
        static const auto trim = Mat("terminal_trim", {0.85f, 0.86f, 0.9f, 1}, 0.7f);
        static const auto screen =
            Mat("terminal_screen", {0.35f, 0.7f, 0.95f, 1}, 0.9f, {0.25f, 0.55f, 0.85f, 1});
        static const auto star = Mat("terminal_star", {1.0f, 0.8f, 0.22f, 1}, 0.8f, {0.9f, 0.65f, 0.1f, 1});
        engine::GameObject* kiosk = s.createObject("Rating_terminal");
        kiosk->addComponent<Rating_terminal>();
        Piece(s, *kiosk, "Base", render::Mesh::Box({0.9f, 0.12f, 0.7f}), trim, {0, 0.06f, 0});
        Piece(s, *kiosk, "Post", render::Mesh::Box({0.5f, 1.2f, 0.4f}), body, {0, 0.72f, 0})
            ->addComponent<physics::BoxCollider>()
            ->setSize({0.6f, 1.2f, 0.5f}); // the player walks up to it, not through it
        Piece(s, *kiosk, "Head", render::Mesh::Box({0.9f, 0.7f, 0.22f}), body, {0, 1.55f, 0.02f},
              {-12, 0, 0});
        Piece(s, *kiosk, "Screen", render::Mesh::Box({0.76f, 0.54f, 0.02f}), screen, {0, 1.56f, 0.14f},
              {-12, 0, 0});
        // The offsets run from -0.28 to 0.28 in steps of 0.14, with the third star at 0. The roll
        // of 45 degrees stands each square on its corner.
        for (int k = 0; k < 5; ++k) // five stars across the screen
            Piece(s, *kiosk, "Star", render::Mesh::Box({0.08f, 0.08f, 0.02f}), star,
                  {-0.28f + 0.14f * k, 1.56f, 0.16f}, {-12, 0, 45});
        Piece(s, *kiosk, "Sign", render::Mesh::Box({0.94f, 0.14f, 0.26f}), star, {0, 2.0f, 0.0f});

        engine::GameObject* reach = s.createObject("Terminal_reach", &kiosk->transform());
        reach->setLayer(physics::Layers::kIgnoreRaycast);
        auto* trigger = reach->addComponent<physics::SphereCollider>();
        trigger->setRadius(kTerminalReach);
        trigger->setTrigger(true);
        auto* click = reach->addComponent<audio::AudioSource>();
        click->setClip(audio::Clips::get("button_click"));
        click->setPlayOnAwake(false);
        click->setSpatialBlend(0.0f);
        // the offer sits with its trigger, so that it hears the player come and go
        s.beginBatch();
        // Added inside the batch so that the offer wakes with its panel, texts and buttons already
        // set.
        auto* o = reach->addComponent<Rating_terminal_offer>();
        o->panel = panelRef;
        o->text_rating_offer = offer;
        o->text_button_rate = rateLabel;
        o->text_button_later = laterLabel;
        o->button_rate = rate;
        o->button_later = later;
        o->click = click;
        o->store_page_url = storePageUrl;
        s.endBatch();
        return kiosk;
    };
}

bool WireCollectibles(town::TownParts& t)
{
    engine::Scene& scene = t.scene;
    // A group is looked up only when the data lists something for it. Null is therefore fine for
    // an empty list, and the test below fails only for a group that was wanted and not found.
    engine::GameObject* dropGroup = t.data.drops.empty() ? nullptr : town::Required(scene, "Drops", kStep);
    engine::GameObject* packGroup =
        t.data.packs.empty() ? nullptr : town::Required(scene, "Secret_packs", kStep);
    engine::GameObject* spawnObject = town::Required(scene, "Rating_terminal_spawn", kStep, t.controllers);
    if ((!t.data.drops.empty() && !dropGroup) || (!t.data.packs.empty() && !packGroup) || !spawnObject ||
        !t.hud.ratingLayer)
        return false;
    const engine::Template ring = pickups::RingTemplate();
    bool complete = true;

    scene.beginBatch(); // each drop and pack knows its number before it wakes
    for (const town::Drop& d : t.data.drops)
        if (engine::GameObject* o = town::Required(scene, d.name.c_str(), kStep, dropGroup))
        {
            auto* drop = o->addComponent<Drop_object>();
            drop->idetificator = d.id;
            drop->ring_sound_destroy = ring;
        }
        else
            complete = false;
    for (const town::Pack& p : t.data.packs)
        if (engine::GameObject* o = town::Required(scene, PackName(p.number).c_str(), kStep, packGroup))
        {
            auto* pack = o->addComponent<secretpack>();
            pack->pack_nomber = p.number;
            pack->ring_sound_destroy = ring;
        }
        else
            complete = false;

    // Still inside the batch: the spawner must have both its template and its places before it
    // wakes.
    auto* spawn = spawnObject->addComponent<Rating_terminal_spawn>();
    spawn->terminal = RatingTerminalTemplate(BuildPanel(*t.hud.ratingLayer), kStorePageUrl);
    // Each direct child of the spawn object counts as one place for the terminal.
    for (engine::Transform* point : spawnObject->transform().children())
        spawn->spawn_terminal_points.push_back(&point->gameObject());
    scene.endBatch();

    // The first two counts come from the town data, not from the objects found; the return value
    // tells whether all were there.
    engine::Debug::Log("collectibles: " + std::to_string(t.data.drops.size()) + " drops, " +
                       std::to_string(t.data.packs.size()) + " packs, " +
                       std::to_string(spawn->spawn_terminal_points.size()) + " rating terminal places");
    return complete;
}

} // namespace wiring
