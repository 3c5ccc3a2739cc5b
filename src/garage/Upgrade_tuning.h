// Car tuning in the garage: six wheel sets, four body colours and a random one, three window
// tints, three ride heights and three spoilers, each applied at once to the drivable car and to
// the display car. It sits on the object "Garage_controller" and plays on its audio source.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <memory>
#include <string>

namespace physics
{
class WheelCollider;
}
namespace render
{
class Material;
}
namespace ui
{
class Image;
class Text;
} // namespace ui

class Upgrade_tuning : public engine::Component
{
public:
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<ui::Text>;

    // Where the display car stands in the garage, local to its parent.
    static constexpr engine::Vector3 kGarageCarPlace{-6.35f, -1.5f, 0.3f};
    static constexpr float kDapHeight = 0.2f; // how far DapCar lifts the display car

    GameObjectRef main_game_car;   // the drivable car
    GameObjectRef garage_car;      // the display car
    GameObjectRef garage_car_body; // its body, raised or lowered by the suspension choice
    engine::Ref<physics::WheelCollider> game_car_wheel_FR_collider, game_car_wheel_FL_collider,
        game_car_wheel_BR_collider, game_car_wheel_BL_collider;
    std::shared_ptr<render::Material> car_body;  // the paint of both cars
    std::shared_ptr<render::Material> car_glass; // the windows of both cars
    int my_wheels = 1, my_color = 1, my_suspension = 1, my_tinted = 1, my_spoiler = 1;
    GameObjectRef Panel_wheelpanels, Panel_colorpanels, Panel_tintedpanels, Panel_suspenspanels,
        Panel_spoilerpanels;
    engine::Color gray_color_buttonspanels{0.55f, 0.58f, 0.64f, 1.0f};
    std::string select_text_eng = "Select";
    std::string select_text_rus = "Выбрать";
    std::string select_text_multilang;
    engine::Ref<ui::Image> icon_wheel_select, icon_color_select, icon_tinted_select, icon_suspens_select,
        icon_spoiler_select;
    TextRef text_change_wheels, text_change_color, text_change_tinted, text_change_suspens,
        text_change_spoiler;

    // Wheel sets: [set-1][corner] with corners FL, FR, BL, BR (game_wheel_01_FL … game_wheel_06_BR).
    GameObjectRef game_wheel[6][4];
    GameObjectRef garage_group_wheels[6];      // garage_group_wheels1 … 6
    GameObjectRef Image_ok_corner_wheel[6];    // 1 … 6
    GameObjectRef Image_block_corner_wheel[6]; // 3 … 6 used (index set-1)
    GameObjectRef Button_select_wheel[6];      // 1 … 6
    GameObjectRef panel_cost_in_wheel[6];      // 2 … 6 used
    TextRef text_cost_moneys_wheel[6];         // 2 … 6 used
    TextRef text_wheel_select[6];              // text_wheel1_select … text_wheel6_select
    int cost_wheel2 = 0, cost_wheel3 = 0, cost_wheel4 = 0, cost_wheel5 = 0, cost_wheel6 = 0;
    bool unlock_wheel3 = true, unlock_wheel4 = true, unlock_wheel5 = true, unlock_wheel6 = true;
    bool wheel2_purchased = false, wheel3_purchased = false, wheel4_purchased = false,
         wheel5_purchased = false, wheel6_purchased = false;

    // Colours 1 … 4 and the random one (index 4 for the random button and price).
    GameObjectRef Image_ok_corner_color[4];
    GameObjectRef Button_select_color[4], Button_select_colorrandom;
    TextRef text_cost_moneys_color[4], text_cost_moneys_colorrandom;
    int cost_all_colors = 0;
    engine::Color car_color_1{0.78f, 0.08f, 0.1f, 1.0f}, car_color_2{0.1f, 0.32f, 0.78f, 1.0f},
        car_color_3{0.93f, 0.93f, 0.9f, 1.0f}, car_color_4{0.08f, 0.08f, 0.09f, 1.0f};
    float random_color_r = 0.0f, random_color_g = 0.0f, random_color_b = 0.0f; // 0..99

    // Tints 1 … 3 (tinted0, tinted50, tinted90).
    GameObjectRef Image_ok_corner_tinted0, Image_ok_corner_tinted50, Image_ok_corner_tinted90;
    GameObjectRef Button_select_tinted0, Button_select_tinted50, Button_select_tinted90;
    TextRef text_cost_moneys_tinted0, text_cost_moneys_tinted50, text_cost_moneys_tinted90;
    int cost_all_tinted = 0;

    // Suspension 1 neutral, 2 lowered, 3 raised.
    GameObjectRef Image_ok_corner_suspens_neutral, Image_ok_corner_suspens_down, Image_ok_corner_suspens_up;
    GameObjectRef Button_select_suspens_neutral, Button_select_suspens_down, Button_select_suspens_up;
    TextRef text_cost_moneys_suspens_neutral, text_cost_moneys_suspens_down, text_cost_moneys_suspens_up;
    int cost_all_suspens = 0;

    // Spoilers 1 … 3 (index spoiler-1); "no spoiler" has its own fields.
    GameObjectRef game_car_spoiler[3], garage_car_spoiler[3];
    GameObjectRef Image_ok_corner_nospoiler, Image_ok_corner_spoiler[3];
    GameObjectRef Image_block_corner_spoiler[3]; // 2 and 3 used
    GameObjectRef Button_select_nospoiler, Button_select_spoiler[3];
    GameObjectRef panel_cost_in_spoiler[3];
    TextRef text_cost_moneys_spoiler[3];
    TextRef text_nospoiler_select, text_spoiler_select[3];
    int cost_spoiler1 = 0, cost_spoiler2 = 0, cost_spoiler3 = 0;
    bool unlock_spoiler2 = true, unlock_spoiler3 = true;
    bool spoiler1_purchased = false, spoiler2_purchased = false, spoiler3_purchased = false;

    audio::Clip click_sound, purchased_sound, install_sound, painting_sound;

    // ---- operations (buttons call them by name too) --------------------------------------------
    void InsertAllParametrs(); // every button, mark, price and caption; the wheel sets on both cars
    void AssignColor();
    void AssignTinted();
    void AssignSuspension();
    void AssignSpoiler();
    void SearchWheelsCollidersOnScene();
    void DapCar(); // lifts the display car; it settles back by itself
    void button_select_menu_changewheels();
    void button_select_menu_changecolors();
    void button_select_menu_changetinted();
    void button_select_menu_changesuspens();
    void button_select_menu_changespoiler();
    void button_select_wheel_01();
    void button_select_wheel_02();
    void button_select_wheel_03();
    void button_select_wheel_04();
    void button_select_wheel_05();
    void button_select_wheel_06();
    void button_select_color(int nomber_color);
    void button_select_tinted(int nomber_tinted);
    void button_select_suspension(int nomber_suspens);
    void button_select_no_spoiler();
    void button_select_spoiler_1();
    void button_select_spoiler_2();
    void button_select_spoiler_3();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Play(const audio::Clip& clip);
    void SelectTab(int tab); // 0 wheels … 4 spoiler
    void BuyWheels(int set);
    void BuySpoiler(int spoiler);
    bool BuyEveryTime(int price); // the paid-every-time step: false when the wallet is short
    void AfterChoice();           // DapCar, InsertAllParametrs, InsertAllText
    int WheelCost(int set) const;
    bool WheelOwned(int set) const;
    bool WheelLocked(int set) const;
    int SpoilerCost(int spoiler) const;
    bool SpoilerOwned(int spoiler) const;
    bool SpoilerLocked(int spoiler) const;
    void OpenShop();
    void InsertAllText();

    void PlaceGarageCar();
    float dapLift_ = 0.0f;     // metres the display car stands above its place after a hop
    float dapVelocity_ = 0.0f; // and how fast it moves back
};
