#include "scenes/town/TownHud.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/Factory.h"

#include <cmath>

namespace town
{

void RoundTexture::paint(ui::Painter& p, const ui::Rect& rect) const
{
    const unsigned tex = textureSource ? textureSource() : 0;
    const ui::Vector2 size = rect.size();
    const float r = std::min(size.x, size.y) * 0.5f;
    const ui::Vector2 c = rect.center();
    if (tex == 0 || r <= 0.0f)
    {
        p.circle(c, r, {0.36f, 0.6f, 0.84f, color.a}); // the sea colour until the first picture
        return;
    }
    const int n = std::max(4, strips);
    for (int i = 0; i < n; ++i)
    {
        const float y0 = c.y - r + 2.0f * r * i / n, y1 = c.y - r + 2.0f * r * (i + 1) / n;
        const float mid = (y0 + y1) * 0.5f - c.y;
        const float half = std::sqrt(std::max(0.0f, r * r - mid * mid));
        const ui::Rect strip{{c.x - half, y0}, {c.x + half, y1}};
        // texture coordinates of the strip within the square around the circle
        const float u0 = (strip.min.x - (c.x - r)) / (2 * r), u1 = (strip.max.x - (c.x - r)) / (2 * r);
        float vTop = ((c.y + r) - y1) / (2 * r), vBottom = ((c.y + r) - y0) / (2 * r);
        if (flipVertically) vTop = 1.0f - vTop, vBottom = 1.0f - vBottom;
        p.image(tex, strip, drawColor(), {u0, vTop}, {u1, vBottom});
    }
}

namespace
{
// A slot covering the whole canvas: it takes no touches of its own and only orders what it holds.
engine::GameObject* Layer(engine::GameObject& canvas, const std::string& name)
{
    engine::GameObject* g = ui::CreateRect(canvas, name, {0, 0}, {0, 0}, {1920, 1080});
    g->getComponent<ui::RectTransform>()->stretch();
    return g;
}
} // namespace

HudSlots BuildHud(engine::Scene& scene)
{
    using ui::Vector2;
    HudSlots slots;
    engine::GameObject* canvas = ui::CreateCanvas(scene, "HUD", 0, 0.5f);
    // the whole layout stays on any window: a wider or taller one only adds room at the sides
    ui::KeepWholeLayout(*canvas);
    slots.canvas = canvas;

    // the minimap: top-left, round, with a frame and a north mark
    engine::GameObject* minimap = ui::CreateRect(*canvas, "Minimap", {0, 1}, {36, -36}, {330, 330});
    engine::GameObject* mask = ui::CreateRect(*minimap, "Minimap_mask", {0.5f, 0.5f}, {0, 0}, {318, 318});
    auto* picture = mask->addComponent<RoundTexture>();
    picture->raycastTarget = false;
    if (engine::GameObject* cam = scene.findAny("MinimapView (Camera)"))
        if (auto* camera = cam->getComponent<render::Camera>())
        {
            engine::Ref<render::Camera> ref(camera);
            picture->textureSource = [ref]() -> unsigned
            {
                render::Camera* c = ref.get();
                return c && c->target() ? c->target()->glId() : 0u;
            };
        }
    engine::GameObject* frame =
        ui::CreateRect(*minimap, "Minimap_template", {0.5f, 0.5f}, {0, 0}, {330, 330});
    auto* ring = frame->addComponent<ui::Image>();
    ring->shape = ui::Image::Shape::Ring;
    ring->outlineWidth = 10.0f;
    ring->color = {0.97f, 0.97f, 0.95f, 1};
    ring->raycastTarget = false;
    ui::CreateText(*frame, "North", "N", {0.5f, 1}, {0, 6}, {40, 40}, 30, ui::Align::MiddleCenter,
                   ui::theme::kText)
        ->shadow = true;
    // a tap on the minimap opens the town map; it lies in the frame, so it goes with it indoors
    slots.minimapButton = ui::CreateRect(*frame, "Button_town_map", {0.5f, 0.5f}, {0, 0}, {318, 318});

    // counters, top-right, in the order money, gold parts, secret packs; the garage fills them
    engine::GameObject* counters = ui::CreateRect(*canvas, "Counters", {1, 1}, {-220, -36}, {520, 200});
    slots.counterMoney =
        &ui::CreatePanel(*counters, "Counter_money", {1, 1}, {0, 0}, {300, 64}, ui::theme::kPanel, 32)
             ->gameObject();
    slots.counterGold =
        &ui::CreatePanel(*counters, "Counter_gold", {1, 1}, {0, -74}, {300, 56}, ui::theme::kPanel, 28)
             ->gameObject();
    slots.counterPacks =
        &ui::CreatePanel(*counters, "Counter_packs", {1, 1}, {0, -140}, {300, 56}, ui::theme::kPanel, 28)
             ->gameObject();
    // pause: beside the minimap, clear of the garage button's label and the in-car buttons on the right
    slots.pauseButton =
        &ui::CreateIconButton(*canvas, "Button_pause", ui::Icon::Pause, {0, 1}, {392, -44}, 100)
             ->gameObject();

    // the prompt window (top-centre, between the minimap and the counters, clear of the thumbs);
    // the mission display's layer, which holds the mission panel (left, under the minimap) and the
    // completion panel (upper middle)
    // The window fills its place, so its own local position is (0, 0, 0) as authored and a screen's
    // shape can nudge it from there (the long and pad layouts) without losing the place.
    // It is narrow enough to stay clear of the pause button when a long screen moves it 65 left and
    // of the counters when a pad moves it 40 right.
    engine::GameObject* promptPlace =
        ui::CreateRect(*canvas, "Prompt_place", {0.5f, 1}, {0, -36}, {780, 250});
    auto* prompt = ui::CreatePanel(*promptPlace, "UI_game_prompt", {0.5f, 0.5f}, {0, 0}, {780, 250});
    prompt->rectTransform()->stretch();
    prompt->raycastTarget = false; // a hint is read, not touched: taps go through to the town
    prompt->gameObject().setActive(false);
    slots.promptWindow = &prompt->gameObject();
    slots.missionsUi = Layer(*canvas, "MissionsUI");

    // the thumbs: the stick floats bottom-left; the driving controls lie over the whole screen
    slots.joystickArea = ui::CreateRect(*canvas, "Joystick_area", {0, 0}, {60, 60}, {520, 520});
    slots.drivingHud = Layer(*canvas, "Driving_HUD");
    // the nitro sits over the shift pedal, beside the horn, under the right thumb; only in the car
    slots.nitroSlot =
        ui::CreateRect(*slots.drivingHud, "Nitro_controls", {1, 0}, {-290, 445}, {210, 130});
    slots.townButtons = Layer(*canvas, "Town_buttons");
    // the car finder waits beside the minimap until the player has walked away from the car
    slots.finderButton =
        ui::CreateRect(*slots.townButtons, "Button_find_car", {0, 1}, {380, -250}, {110, 110});
    // the garage door's button: low in the middle, between the stick's area and the drive button,
    // clear of both down to 4:3 screens
    slots.doorButton = ui::CreateRect(*slots.townButtons, "button_door", {0.5f, 0}, {-60, 250}, {380, 120});
    slots.housePanels = Layer(*canvas, "House_panels"); // under the bought-house notice and the fade
    slots.ratingLayer = Layer(*canvas, "Terminal_panels");
    // the warning before a driving-time ad: a band under the prompt window, where a driver looks
    auto* adWarning = ui::CreatePanel(*canvas, "TextTimeOutAd", {0.5f, 1}, {0, -310}, {900, 96});
    adWarning->raycastTarget = false; // read while driving, never in the way of a touch
    slots.adCountdownText = ui::CreateText(adWarning->gameObject(), "text_timeout_ads", "", {0.5f, 0.5f}, {0, 0},
                                           {860, 80}, 44, ui::Align::MiddleCenter, ui::theme::kGold);
    slots.adCountdownText->bold = true;
    adWarning->gameObject().setActive(false);
    slots.adCountdown = &adWarning->gameObject();
    slots.overlays = Layer(*canvas, "Overlays");
    slots.townMap = Layer(*canvas, "Town_map"); // over the fade, so a fade never darkens the open map

    // the cutscenes' canvas: over the HUD, under the garage's screens
    engine::GameObject* cutscene = ui::CreateCanvas(scene, "Cutscene_UI", 5, 0.5f);
    ui::KeepWholeLayout(*cutscene);
    slots.cutsceneCanvas = cutscene;
    // the pause menu's canvas lies over every other, the garage's screens too
    slots.pauseCanvas = ui::CreateCanvas(scene, "Pause_UI", 50, 0.5f);
    // the death panel waits hidden: a dark band across the middle behind the words "Без сознания" /
    // "Wasted", which the garage sets in the game's language. It lies on the cutscenes' canvas, under
    // their subtitles and fade, because the death scene that follows it switches the HUD canvas off
    auto* death = ui::CreatePanel(*cutscene, "UI_death_panel", {0.5f, 0.5f}, {0, 0}, {4000, 3000},
                                  {0.3f, 0.0f, 0.0f, 0.45f}, 0);
    ui::Image* band = ui::CreatePanel(death->gameObject(), "Death_band", {0.5f, 0.5f}, {0, 0}, {4000, 300},
                                      {0.0f, 0.0f, 0.0f, 0.62f}, 0);
    band->raycastTarget = false;
    slots.deathText = ui::CreateText(death->gameObject(), "text_death", "", {0.5f, 0.5f}, {0, 0}, {1400, 220},
                                     150, ui::Align::MiddleCenter, {1.0f, 0.92f, 0.9f, 1});
    slots.deathText->bold = true;
    slots.deathText->shadow = true;
    death->gameObject().setActive(false);
    slots.deathPanel = &death->gameObject();

    slots.monologPanel = ui::CreateRect(*cutscene, "MonologPanel", {0.5f, 0}, {0, 70}, {1500, 210});
    slots.skipHint = ui::CreateRect(*cutscene, "Skip_hint", {1, 0}, {-250, 40}, {440, 70});
    slots.blackoutImage = Layer(*cutscene, "blackout_image");
    return slots;
}

} // namespace town
