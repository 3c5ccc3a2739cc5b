// A small garage for the garage's tests: the "Garage_controller" object with its two components
// and click source, plain objects and labels for every field they switch or fill, and (when asked)
// a drivable kit car on a road slab and a display car with a body, wheel groups and spoilers.
#pragma once

#include "support/TestApp.h"

#include "garage/Garage_controller.h"
#include "garage/Upgrade_tuning.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"

#include <functional>
#include <memory>
#include <string>

namespace garage_test
{

using engine::GameObject;
using engine::PlayerPrefs;

// The defaults give a full garage with a car. Tests that don't drive can turn the car off and save
// building it and its road.
struct GarageOptions
{
    bool drivableCar = true; // a kit car with wheel colliders on a road
    // Tuning prices (scene values); the tests pick round ones.
    int wheelCost = 1000, colorCost = 200, tintCost = 100, suspensCost = 300, spoilerCost = 800;
};

// The pointers here are borrowed from the scene, which owns the objects, and build() fills them.
// Nothing may be looked up before build() has run, because lookups go through the scene it stores.
// Objects carry the name of the field that holds them, so a test can ask for one by field name.
class Fixture
{
public:
    Garage_controller* garage = nullptr;
    Upgrade_tuning* tuning = nullptr;
    audio::AudioSource* source = nullptr;
    // Stays null when the options leave out the drivable car.
    kit::CarController* car = nullptr;

    // Objects and labels by the name of the field that holds them.
    GameObject* obj(const std::string& name) const { return scene_->findAny(name); }
    // Returns null both when no object has that name and when the object has no label on it.
    ui::Text* text(const std::string& name) const
    {
        GameObject* o = obj(name);
        return o ? o->getComponent<ui::Text>() : nullptr;
    }
    // A missing object counts as not shown, so a misspelt name gives false and not a crash.
    bool shown(const std::string& name) const { return obj(name) && obj(name)->activeSelf(); }
    // Gives an empty string while the source holds no clip, for example before the first sound.
    std::string clip() const { return source->clip() ? source->clip()->name() : ""; }

    // Fills the fields of both components while the scene is being built, so they are in place
    // before the first frame. Further fields go in here, under an object with the same name.
    void build(engine::Scene& s, const GarageOptions& o = {})
    {
        scene_ = &s;
        using G = Garage_controller;
        // The sound source and the two components share one object. The source is added first, so
        // it is already there when the other two are added.
        GameObject* holder = s.createObject("Garage_controller");
        source = holder->addComponent<audio::AudioSource>();
        // Keeps the source silent at the start, so that a sound heard in a test comes from an
        // action.
        source->setPlayOnAwake(false);
        garage = holder->addComponent<G>();
        tuning = holder->addComponent<Upgrade_tuning>();
        G& g = *garage;
        Upgrade_tuning& t = *tuning;

        // Without a parent the object is placed at the top of the scene. The display car's parts
        // pass their parent, so they hang under it.
        auto o_ = [&](const std::string& name, GameObject* parent = nullptr)
        { return s.createObject(name, parent ? &parent->transform() : nullptr); };
        // Gives each label an object of its own, because the lookups go by object name.
        auto tx = [&](const std::string& name) { return o_(name)->addComponent<ui::Text>(); };

        g.ui_game = o_("ui_game");
        g.ui_garage = o_("ui_garage");
        g.ui_missions = o_("ui_missions");
        g.post_process = o_("post_process");
        g.garage_light = o_("garage_light");
        g.ui_mainpanel = o_("ui_mainpanel");
        g.ui_upgradepanel = o_("ui_upgradepanel");
        g.ui_tuningpanel = o_("ui_tuningpanel");
        g.ui_leftfeaturepanel = o_("ui_leftfeaturepanel");
        g.ui_settingpanel = o_("ui_settingpanel");
        g.ui_shoppanel = o_("ui_shoppanel");
        g.ui_button_to_shop = o_("ui_button_to_shop");
        g.ui_panel_find_drop = o_("ui_panel_find_drop");
        g.image_drop_panel = o_("image_drop_panel")->addComponent<ui::Image>();
        auto picture = [] { return render::Texture::White(); };
        // The six part pictures differ in colour, so a test can tell which one the drop panel
        // shows. The house picture is plain white.
        g.wheel03sprite = render::Texture::Checker(4, 2, {1, 0, 0, 1}, {0, 0, 0, 1});
        g.wheel04sprite = render::Texture::Checker(4, 2, {0, 1, 0, 1}, {0, 0, 0, 1});
        g.wheel05sprite = render::Texture::Checker(4, 2, {0, 0, 1, 1}, {0, 0, 0, 1});
        g.wheel06sprite = render::Texture::Checker(4, 2, {1, 1, 0, 1}, {0, 0, 0, 1});
        g.spoiler02sprite = render::Texture::Checker(4, 2, {1, 0, 1, 1}, {0, 0, 0, 1});
        g.spoiler03sprite = render::Texture::Checker(4, 2, {0, 1, 1, 1}, {0, 0, 0, 1});
        g.house_buy_sprite = picture();
        g.text_drop_unlock = tx("text_drop_unlock");
        g.secretpack_panel = o_("secretpack_panel");
        g.secretpack_panel_comlete = o_("secretpack_panel_comlete");
        g.textobj_button_upgrade_power_maxlvl = o_("textobj_button_upgrade_power_maxlvl");
        g.buttonpanel_cost_powerupgrade = o_("buttonpanel_cost_powerupgrade");
        g.textobj_button_upgrade_speed_maxlvl = o_("textobj_button_upgrade_speed_maxlvl");
        g.buttonpanel_cost_speedupgrade = o_("buttonpanel_cost_speedupgrade");
        // Arrays count from 0 and names from 1: index 0 holds "green_powerengine_lvl_1".
        for (int i = 0; i < 6; ++i)
        {
            g.green_powerengine_lvl[i] = o_("green_powerengine_lvl_" + std::to_string(i + 1));
            g.green_maxspeed_lvl[i] = o_("green_maxspeed_lvl_" + std::to_string(i + 1));
        }
        g.feature_power_line = o_("feature_power_line");
        g.feature_speed_line = o_("feature_speed_line");
        g.feature_control_line = o_("feature_control_line");
        // The field holds the object and not the slider, so the component has to be added to it
        // separately.
        GameObject* slider = o_("ui_settings_sound_slider");
        slider->addComponent<ui::Slider>();
        g.ui_settings_sound_slider = slider;
        g.upgrade_engine_button_image_plus_on = o_("upgrade_engine_button_image_plus_on");
        g.upgrade_engine_button_image_plus_off = o_("upgrade_engine_button_image_plus_off");
        g.upgrade_speed_button_image_plus_on = o_("upgrade_speed_button_image_plus_on");
        g.upgrade_speed_button_image_plus_off = o_("upgrade_speed_button_image_plus_off");
        g.main_camera = o_("Main Camera");
        g.garage_camera = o_("garage_camera");
        g.blackout_garage = o_("blackout_garage");
        // The field keeps the object, and the image added here gives the blackout something to
        // draw with.
        g.blackout_garage->addComponent<ui::Image>();
        g.blackout_game = o_("blackout_game");
        g.blackout_game->addComponent<ui::Image>();
        g.click_sound = audio::Clips::get("button_click");

        // Pairs a pointer to each label field with its name, so one loop can create and assign the
        // labels. A new label needs one more row.
        const std::pair<engine::Ref<ui::Text> G::*, const char*> labels[] = {
            {&G::text_money_ingame, "text_money_ingame"},
            {&G::text_gold_parts_ingame, "text_gold_parts_ingame"},
            {&G::text_player_name, "text_player_name"},
            {&G::text_money, "text_money"},
            {&G::text_gold_parts, "text_gold_parts"},
            {&G::text_garage_button, "text_garage_button"},
            {&G::text_count_secretpack, "text_count_secretpack"},
            {&G::text_menugarage_name_setting, "text_menugarage_name_setting"},
            {&G::text_button_back_to_game, "text_button_back_to_game"},
            {&G::text_button_back_to_maingarage, "text_button_back_to_maingarage"},
            {&G::text_button_back_to_menuupgrades, "text_button_back_to_menuupgrades"},
            {&G::text_button_menuupgrades, "text_button_menuupgrades"},
            {&G::text_button_menutuning, "text_button_menutuning"},
            {&G::text_feature_power, "text_feature_power"},
            {&G::text_feature_power_float, "text_feature_power_float"},
            {&G::text_feature_speed, "text_feature_speed"},
            {&G::text_feature_speed_float, "text_feature_speed_float"},
            {&G::text_feature_control, "text_feature_control"},
            {&G::text_feature_control_float, "text_feature_control_float"},
            {&G::text_upgrade_powerengine_name, "text_upgrade_powerengine_name"},
            {&G::text_upgrade_maxspeed_name, "text_upgrade_maxspeed_name"},
            {&G::text_button_upgrade_power_money_cost, "text_button_upgrade_power_money_cost"},
            {&G::text_button_upgrade_power_goldpart_cost, "text_button_upgrade_power_goldpart_cost"},
            {&G::text_button_upgrade_speed_money_cost, "text_button_upgrade_speed_money_cost"},
            {&G::text_button_upgrade_speed_goldpart_cost, "text_button_upgrade_speed_goldpart_cost"},
            {&G::text_button_upgrade_power_maxlvl, "text_button_upgrade_power_maxlvl"},
            {&G::text_button_upgrade_speed_maxlvl, "text_button_upgrade_speed_maxlvl"},
            {&G::text_changewheels, "text_changewheels"},
            {&G::text_changecolors, "text_changecolors"},
            {&G::text_changetinted, "text_changetinted"},
            {&G::text_changesuspension, "text_changesuspension"},
            {&G::text_changespoiler, "text_changespoiler"},
            {&G::text_quality_graphic, "text_quality_graphic"},
            {&G::text_button_quality_low, "text_button_quality_low"},
            {&G::text_button_quality_high, "text_button_quality_high"},
            {&G::text_language_game, "text_language_game"},
            {&G::text_button_language_en, "text_button_language_en"},
            {&G::text_button_language_ru, "text_button_language_ru"},
            {&G::text_sound_volume, "text_sound_volume"},
            {&G::text_privacypolicy, "text_privacypolicy"},
            {&G::text_nitro_complete, "text_nitro_complete"},
            {&G::text_nitro_unlocked, "text_nitro_unlocked"},
            {&G::text_death, "text_death"},
            {&G::name_shop_text, "name_shop_text"},
            {&G::name_part_free_text, "name_part_free_text"},
            {&G::name_shopbutton_text, "name_shopbutton_text"},
        };
        for (const auto& [field, name] : labels)
            g.*field = tx(name);

        // the tuning screen's tabs share the garage's tab labels
        t.text_change_wheels = g.text_changewheels;
        // This has to come after the loop above. Before it the garage's fields are still empty and
        // the tuning screen would get empty references.
        t.text_change_color = g.text_changecolors;
        t.text_change_tinted = g.text_changetinted;
        t.text_change_suspens = g.text_changesuspension;
        t.text_change_spoiler = g.text_changespoiler;
        t.Panel_wheelpanels = o_("Panel_wheelpanels");
        t.Panel_colorpanels = o_("Panel_colorpanels");
        t.Panel_tintedpanels = o_("Panel_tintedpanels");
        t.Panel_suspenspanels = o_("Panel_suspenspanels");
        t.Panel_spoilerpanels = o_("Panel_spoilerpanels");
        t.icon_wheel_select = o_("icon_wheel_select")->addComponent<ui::Image>();
        t.icon_color_select = o_("icon_color_select")->addComponent<ui::Image>();
        t.icon_tinted_select = o_("icon_tinted_select")->addComponent<ui::Image>();
        t.icon_suspens_select = o_("icon_suspens_select")->addComponent<ui::Image>();
        t.icon_spoiler_select = o_("icon_spoiler_select")->addComponent<ui::Image>();

        // The fixture keeps the same material objects that it gives to the tuning component, so a
        // test can read a new colour or tint directly from paint_ and glass_.
        paint_ = std::make_shared<render::Material>("car_body");
        glass_ = std::make_shared<render::Material>("car_glass", engine::Color(0, 0, 0, 0.3f));
        t.car_body = paint_;
        t.car_glass = glass_;

        if (o.drivableCar)
        {
            GameObject* ground = s.createObject("Ground");
            // The slab is 1 high and centred at -0.5, so its surface lies at height 0. With a
            // length of 1600 centred on 600 it runs from -200 to 1400, leaving most of the road
            // ahead of a car at 0.
            ground->transform().setPosition({0.0f, -0.5f, 600.0f});
            ground->addComponent<physics::BoxCollider>()->setSize({60.0f, 1.0f, 1600.0f});
            kit::CarSpec spec;
            spec.name = "main_game_car";
            spec.engineSound = false;
            GameObject* c = kit::BuildCar(s, spec);
            // Sets the car down slightly above the surface, so it doesn't start inside the road.
            c->transform().setPosition({0.0f, 0.05f, 0.0f});
            car = c->getComponent<kit::CarController>();
            // Both components get the same car, so what the tuning screen changes is the car the
            // garage knows.
            g.main_car = c;
            t.main_game_car = c;
        }
        const char* corners[4] = {"FL", "FR", "BL", "BR"};
        // The display car is a plain object. Its body, wheel groups and spoilers are its children,
        // while the game wheels and game spoilers below stand at the top of the scene and not
        // under the kit car.
        GameObject* display = o_("garage_car");
        t.garage_car = display;
        t.garage_car_body = o_("garage_car_body", display);
        for (int set = 1; set <= 6; ++set)
        {
            const std::string n = std::to_string(set);
            // Set 2 with corner 1 fills game_wheel[1][1] with "game_wheel_02_FR". The corner order
            // is front left, front right, back left, back right.
            for (int k = 0; k < 4; ++k)
                t.game_wheel[set - 1][k] = o_("game_wheel_0" + n + "_" + corners[k]);
            t.garage_group_wheels[set - 1] = o_("garage_group_wheels" + n, display);
            t.Image_ok_corner_wheel[set - 1] = o_("Image_ok_corner_wheel" + n);
            // Sets 1 and 2 have no lock picture, so their two entries in this array stay empty and
            // must not be used.
            if (set >= 3) t.Image_block_corner_wheel[set - 1] = o_("Image_block_corner_wheel" + n);
            t.Button_select_wheel[set - 1] = o_("Button_select_wheel" + n);
            // Set 1 has no price panel or price label, which matches the prices below starting at
            // cost_wheel2.
            if (set >= 2)
            {
                t.panel_cost_in_wheel[set - 1] = o_("panel_cost_in_wheel" + n);
                t.text_cost_moneys_wheel[set - 1] = tx("text_cost_moneys_wheel" + n);
            }
            t.text_wheel_select[set - 1] = tx("text_wheel" + n + "_select");
        }
        // The four fixed colours share the array layout; the random colour has fields of its own
        // and no tick mark.
        for (int c = 1; c <= 4; ++c)
        {
            const std::string n = std::to_string(c);
            t.Image_ok_corner_color[c - 1] = o_("Image_ok_corner_color" + n);
            t.Button_select_color[c - 1] = o_("Button_select_color" + n);
            t.text_cost_moneys_color[c - 1] = tx("text_cost_moneys_color" + n);
        }
        t.Button_select_colorrandom = o_("Button_select_colorrandom");
        t.text_cost_moneys_colorrandom = tx("text_cost_moneys_colorrandom");
        // The numbers in the names are the tint levels 0, 50 and 90, each with a tick, a button
        // and a price label.
        t.Image_ok_corner_tinted0 = o_("Image_ok_corner_tinted0");
        t.Image_ok_corner_tinted50 = o_("Image_ok_corner_tinted50");
        t.Image_ok_corner_tinted90 = o_("Image_ok_corner_tinted90");
        t.Button_select_tinted0 = o_("Button_select_tinted0");
        t.Button_select_tinted50 = o_("Button_select_tinted50");
        t.Button_select_tinted90 = o_("Button_select_tinted90");
        t.text_cost_moneys_tinted0 = tx("text_cost_moneys_tinted0");
        t.text_cost_moneys_tinted50 = tx("text_cost_moneys_tinted50");
        t.text_cost_moneys_tinted90 = tx("text_cost_moneys_tinted90");
        t.Image_ok_corner_suspens_neutral = o_("Image_ok_corner_suspens_neutral");
        t.Image_ok_corner_suspens_down = o_("Image_ok_corner_suspens_down");
        t.Image_ok_corner_suspens_up = o_("Image_ok_corner_suspens_up");
        t.Button_select_suspens_neutral = o_("Button_select_suspens_neutral");
        t.Button_select_suspens_down = o_("Button_select_suspens_down");
        t.Button_select_suspens_up = o_("Button_select_suspens_up");
        t.text_cost_moneys_suspens_neutral = tx("text_cost_moneys_suspens_neutral");
        t.text_cost_moneys_suspens_down = tx("text_cost_moneys_suspens_down");
        t.text_cost_moneys_suspens_up = tx("text_cost_moneys_suspens_up");
        for (int sp = 1; sp <= 3; ++sp)
        {
            const std::string n = std::to_string(sp);
            t.game_car_spoiler[sp - 1] = o_("game_car_spoiler" + n);
            t.garage_car_spoiler[sp - 1] = o_("garage_car_spoiler" + n, display);
            t.Image_ok_corner_spoiler[sp - 1] = o_("Image_ok_corner_spoiler" + n);
            // The first spoiler has no lock picture, so entry 0 stays empty. Unlike the first
            // wheel set it does have a price panel and label.
            if (sp >= 2) t.Image_block_corner_spoiler[sp - 1] = o_("Image_block_corner_spoiler" + n);
            t.Button_select_spoiler[sp - 1] = o_("Button_select_spoiler" + n);
            t.panel_cost_in_spoiler[sp - 1] = o_("panel_cost_in_spoiler" + n);
            t.text_cost_moneys_spoiler[sp - 1] = tx("text_cost_moneys_spoiler" + n);
            t.text_spoiler_select[sp - 1] = tx("text_spoiler" + n + "_select");
        }
        // Taking the spoiler off has a tick, a button and a label, but no price objects.
        t.Image_ok_corner_nospoiler = o_("Image_ok_corner_nospoiler");
        t.Button_select_nospoiler = o_("Button_select_nospoiler");
        t.text_nospoiler_select = tx("text_nospoiler_select");

        // One option sets the price of five wheel sets, and likewise for the three spoilers. With
        // the defaults set 2 and set 6 both cost 1000, so the amount charged doesn't tell which
        // one was bought.
        t.cost_wheel2 = t.cost_wheel3 = t.cost_wheel4 = t.cost_wheel5 = t.cost_wheel6 = o.wheelCost;
        t.cost_all_colors = o.colorCost;
        t.cost_all_tinted = o.tintCost;
        t.cost_all_suspens = o.suspensCost;
        t.cost_spoiler1 = t.cost_spoiler2 = t.cost_spoiler3 = o.spoilerCost;
        // The four actions use different clips, so clip() can show which of them sounded last.
        t.click_sound = audio::Clips::get("button_click");
        t.purchased_sound = audio::Clips::get("purchase");
        t.install_sound = audio::Clips::get("install");
        t.painting_sound = audio::Clips::get("painting");
    }

    // Public, so that tests can read them. They are shared with the tuning component, and a new
    // Fixture starts without them until build() makes the pair again.
    std::shared_ptr<render::Material> paint_, glass_;

private:
    // Null until build() runs; obj() uses it without a check.
    engine::Scene* scene_ = nullptr;
};

// A run of the game's town start with saved keys written before the garage wakes: `prefs` runs
// on the fresh store, then the scene is built; the app keeps its data dir until destroyed.
struct GarageRun
{
    // Declared before the application, because the scene callback writes into it during the
    // application's construction. It is also destroyed after the application. The callback holds
    // this object's address, so a run must stay where it was created.
    Fixture f;
    std::unique_ptr<testing_support::TestApp> app;

    explicit GarageRun(const std::function<void()>& prefs = {}, GarageOptions o = {},
                       const std::string& label = "garage")
    {
        // The callback keeps its own copies of the options and the key writer, so it doesn't
        // depend on the constructor's arguments still existing when the scene is built.
        app = std::make_unique<testing_support::TestApp>(
            [this, prefs, o](engine::Scene& s)
            {
                // An empty function would throw when called, and empty is the default here.
                if (prefs) prefs();
                f.build(s, o);
            },
            label);
        app->frames(1); // Start: the refresh applies the saved state
    }
    // The same data dir again, as after a restart of the game.
    void restart(GarageOptions o = {})
    {
        // Only the engine's application is shut down and started again. The TestApp object stays,
        // still holding the folder and driving the frames.
        const std::string dir = app->dataDir;
        engine::Application::Shutdown();
        engine::Application::Start(engine::AppConfig::Headless(dir, 2));
        // The key writer from the constructor isn't run again, so the new scene sees what the
        // first run saved and not the prepared keys.
        engine::Application::RegisterScene(0,
                                           [this, o](engine::Scene& s)
                                           {
                                               // Clears the pointers into the old scene. Without
                                               // this, a restart with no drivable car would leave
                                               // car pointing at an object that is gone.
                                               f = Fixture{};
                                               f.build(s, o);
                                           });
        engine::Application::LoadSceneNow(0);
        // Runs the first frame, as the constructor does, so the saved state is applied before the
        // test looks at it.
        app->frames(1);
    }
    // Passes through to the application object, which is the same before and after restart(), so
    // both calls work in either run.
    void frames(int n) { app->frames(n); }
    void seconds(float s) { app->seconds(s); }
};

} // namespace garage_test
