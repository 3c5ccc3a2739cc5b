// Tuning: loading the saved choices, putting them on both cars, and the display car's little hop.
// The tuning screen's refresh and buttons are in Upgrade_tuning_screen.cpp.
#include "garage/Upgrade_tuning.h"

#include "garage/Garage_controller.h"
#include "garage/SceneRefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "state/SavedKeys.h"

#include <algorithm>
#include <cmath>

using engine::PlayerPrefs;

namespace
{
// Restores the saved tuning choices and turns each into something visible on the drivable car and
// the display car. Start reads the choices, locks and purchases from PlayerPrefs, refreshes the
// screen, then runs the Assign methods, which clamp their choice and write it to materials, wheel
// colliders or spoiler objects. The same Assign methods run again after a button changes a choice,
// so they work from the fields alone. The hop is separate: DapCar sets a lift and a velocity, and
// Update springs both back to zero.
int Load(const char* key, int fallback)
{
    // The fallback applies only when the key is absent; a stored 0 comes back as 0, and the Assign
    // methods clamp what they use.
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : fallback;
}

// One ride height, with a value for each car: the display car has its body moved, the drivable car
// has its springs changed.
struct Ride
{
    float bodyHeight; // the display car's body, local height
    float travel;     // suspension distance of the drivable car's wheels
};
// Indexed by my_suspension - 1, so choice 2 gives body height 0.183 and travel 0.1. The order must
// match the saved numbers.
constexpr Ride kRides[3] = {{0.311f, 0.36f}, {0.183f, 0.1f}, {0.42f, 0.56f}}; // neutral, lowered, raised
// Alpha of the black glass colour, indexed by my_tinted - 1.
constexpr float kTintOpacity[3] = {0.3f, 0.61f, 0.85f};                       // light, medium, dark

// The display car's settle after a hop: a soft spring onto its wheels with a little overshoot.
constexpr float kSettleSpring = 55.0f;
// Below critical damping, which for this spring is 2 * sqrt(55), about 14.8; at or above that the
// overshoot would vanish.
constexpr float kSettleDamping = 7.5f;
} // namespace

// Pairs each operation with the name that buttons call it by. When a method is renamed, its string
// must stay as the callers know it.
void Upgrade_tuning::Awake()
{
    Expose("InsertAllParametrs", &Upgrade_tuning::InsertAllParametrs);
    Expose("AssignColor", &Upgrade_tuning::AssignColor);
    Expose("AssignTinted", &Upgrade_tuning::AssignTinted);
    Expose("AssignSuspension", &Upgrade_tuning::AssignSuspension);
    Expose("AssignSpoiler", &Upgrade_tuning::AssignSpoiler);
    Expose("SearchWheelsCollidersOnScene", &Upgrade_tuning::SearchWheelsCollidersOnScene);
    Expose("DapCar", &Upgrade_tuning::DapCar);
    Expose("button_select_menu_changewheels", &Upgrade_tuning::button_select_menu_changewheels);
    Expose("button_select_menu_changecolors", &Upgrade_tuning::button_select_menu_changecolors);
    Expose("button_select_menu_changetinted", &Upgrade_tuning::button_select_menu_changetinted);
    Expose("button_select_menu_changesuspens", &Upgrade_tuning::button_select_menu_changesuspens);
    Expose("button_select_menu_changespoiler", &Upgrade_tuning::button_select_menu_changespoiler);
    Expose("button_select_wheel_01", &Upgrade_tuning::button_select_wheel_01);
    Expose("button_select_wheel_02", &Upgrade_tuning::button_select_wheel_02);
    Expose("button_select_wheel_03", &Upgrade_tuning::button_select_wheel_03);
    Expose("button_select_wheel_04", &Upgrade_tuning::button_select_wheel_04);
    Expose("button_select_wheel_05", &Upgrade_tuning::button_select_wheel_05);
    Expose("button_select_wheel_06", &Upgrade_tuning::button_select_wheel_06);
    Expose("button_select_color", &Upgrade_tuning::button_select_color);
    Expose("button_select_tinted", &Upgrade_tuning::button_select_tinted);
    Expose("button_select_suspension", &Upgrade_tuning::button_select_suspension);
    Expose("button_select_no_spoiler", &Upgrade_tuning::button_select_no_spoiler);
    Expose("button_select_spoiler_1", &Upgrade_tuning::button_select_spoiler_1);
    Expose("button_select_spoiler_2", &Upgrade_tuning::button_select_spoiler_2);
    Expose("button_select_spoiler_3", &Upgrade_tuning::button_select_spoiler_3);
}

// The loads come first because the refresh and the Assign methods read these fields.
void Upgrade_tuning::Start()
{
    my_wheels = Load(keys::my_wheels_save, 1);
    my_color = Load(keys::my_color_save, 1);
    // Without saved parts the random colour is black, but it shows only when my_color is 5.
    random_color_r = PlayerPrefs::GetFloat(keys::random_color_r_save, 0.0f);
    random_color_g = PlayerPrefs::GetFloat(keys::random_color_g_save, 0.0f);
    random_color_b = PlayerPrefs::GetFloat(keys::random_color_b_save, 0.0f);
    my_suspension = Load(keys::my_suspension_save, 1);
    my_tinted = Load(keys::my_tinted_save, 1);
    my_spoiler = Load(keys::my_spoiler_save, 1);

    // Here true means still locked, despite the field names. Only the presence of the key counts,
    // not its value, so a fresh save starts with these items locked.
    unlock_wheel3 = !PlayerPrefs::HasKey(keys::unlock_wheel3_save);
    unlock_wheel4 = !PlayerPrefs::HasKey(keys::unlock_wheel4_save);
    unlock_wheel5 = !PlayerPrefs::HasKey(keys::unlock_wheel5_save);
    unlock_wheel6 = !PlayerPrefs::HasKey(keys::unlock_wheel6_save);
    unlock_spoiler2 = !PlayerPrefs::HasKey(keys::unlock_spoiler2_save);
    unlock_spoiler3 = !PlayerPrefs::HasKey(keys::unlock_spoiler3_save);
    // Ownership also goes by presence: the first purchase writes the key, and from then on the
    // item counts as bought.
    wheel2_purchased = PlayerPrefs::HasKey(keys::wheel2_purchased_save);
    wheel3_purchased = PlayerPrefs::HasKey(keys::wheel3_purchased_save);
    wheel4_purchased = PlayerPrefs::HasKey(keys::wheel4_purchased_save);
    wheel5_purchased = PlayerPrefs::HasKey(keys::wheel5_purchased_save);
    wheel6_purchased = PlayerPrefs::HasKey(keys::wheel6_purchased_save);
    spoiler1_purchased = PlayerPrefs::HasKey(keys::spoiler1_purchased_save);
    spoiler2_purchased = PlayerPrefs::HasKey(keys::spoiler2_purchased_save);
    spoiler3_purchased = PlayerPrefs::HasKey(keys::spoiler3_purchased_save);

    InsertAllParametrs();
    // Runs before AssignSuspension, which needs the four colliders.
    SearchWheelsCollidersOnScene();
    AssignColor();
    AssignTinted();
    AssignSuspension();
    AssignSpoiler();

    // Starts at the resting place with no lift, so Update stays idle until the first hop.
    if (garage_car) garage_car->transform().setLocalPosition(kGarageCarPlace);
    dapLift_ = 0.0f;
    dapVelocity_ = 0.0f;

    // Item prices are written once here; the refresh rewrites only the colour, tint and suspension
    // prices. Set 1 has no price.
    for (int set = 2; set <= 6; ++set)
        garage::SetText(text_cost_moneys_wheel[set - 1], std::to_string(WheelCost(set)));
    for (int s = 1; s <= 3; ++s)
        garage::SetText(text_cost_moneys_spoiler[s - 1], std::to_string(SpoilerCost(s)));
}

// Advances the spring one frame, velocity first and then position. From a lift of 0.2 with dt
// 0.02, velocity becomes -0.22 and lift 0.1956.
void Upgrade_tuning::Update()
{
    if (!garage_car || (dapLift_ == 0.0f && dapVelocity_ == 0.0f)) return;
    // The cap keeps one long frame from throwing the spring far past its rest.
    const float dt = std::min(engine::Time::deltaTime(), 0.05f);
    dapVelocity_ += (-kSettleSpring * dapLift_ - kSettleDamping * dapVelocity_) * dt;
    dapLift_ += dapVelocity_ * dt;
    // Snaps to exact zero so the early return above can stop the work; the placement below still
    // runs once and leaves the car exactly at rest.
    if (std::abs(dapLift_) < 0.0005f && std::abs(dapVelocity_) < 0.005f) dapLift_ = dapVelocity_ = 0.0f;
    PlaceGarageCar();
}

// Callers must have checked garage_car. The lift is added in world space, so it stays vertical and
// in metres however the parent is turned or scaled.
void Upgrade_tuning::PlaceGarageCar()
{
    engine::Transform& t = garage_car->transform();
    const engine::Vector3 rest =
        t.parent() ? t.parent()->transformPoint(kGarageCarPlace) : engine::Vector3(kGarageCarPlace);
    t.setPosition(rest + engine::Vector3(0.0f, dapLift_, 0.0f));
}

void Upgrade_tuning::DapCar()
{
    if (!garage_car) return;
    // The hop is 0.2 m up in world height from where the car is now; it then settles by itself.
    engine::Transform& t = garage_car->transform();
    const engine::Vector3 rest =
        t.parent() ? t.parent()->transformPoint(kGarageCarPlace) : engine::Vector3(kGarageCarPlace);
    // Measured from the current height, so a hop during a hop adds up: at 0.05 above rest the new
    // lift is 0.25.
    dapLift_ = t.position().y - rest.y + kDapHeight;
    dapVelocity_ = 0.0f;
    t.setPosition(t.position() + engine::Vector3(0.0f, kDapHeight, 0.0f));
}

// Without a drivable car the old references stay; otherwise all four are replaced, with null for a
// wheel not found.
void Upgrade_tuning::SearchWheelsCollidersOnScene()
{
    if (!main_game_car) return;
    auto find = [&](const char* name) -> engine::Ref<physics::WheelCollider>
    {
        for (engine::Transform* c : main_game_car->transform().children())
            if (c->gameObject().name() == name) return c->gameObject().getComponent<physics::WheelCollider>();
        return nullptr;
    };
    game_car_wheel_FR_collider = find("wheel_FRWheelCollider");
    game_car_wheel_FL_collider = find("wheel_FLWheelCollider");
    game_car_wheel_BR_collider = find("wheel_BRWheelCollider");
    game_car_wheel_BL_collider = find("wheel_BLWheelCollider");
}

// Writes the clamped choice back to the field, so a saved 9 becomes 5, the random colour.
void Upgrade_tuning::AssignColor()
{
    my_color = std::clamp(my_color, 1, 5);
    if (!car_body) return;
    const engine::Color fixed[4] = {car_color_1, car_color_2, car_color_3, car_color_4};
    // The random parts are whole numbers from 0 to 99, so 57 becomes 0.57.
    car_body->setColor(my_color <= 4 ? fixed[my_color - 1]
                                     : engine::Color(random_color_r / 100.0f, random_color_g / 100.0f,
                                                     random_color_b / 100.0f, 1.0f));
}

void Upgrade_tuning::AssignTinted()
{
    my_tinted = std::clamp(my_tinted, 1, 3);
    if (car_glass) car_glass->setColor({0.0f, 0.0f, 0.0f, kTintOpacity[my_tinted - 1]});
}

// Sets the display body's height and the drivable car's suspension travel from the same row of
// kRides.
void Upgrade_tuning::AssignSuspension()
{
    my_suspension = std::clamp(my_suspension, 1, 3);
    const Ride& r = kRides[my_suspension - 1];
    if (garage_car_body) garage_car_body->transform().setLocalPosition({-0.076f, r.bodyHeight, -0.076f});
    if (!game_car_wheel_FR_collider || !game_car_wheel_FL_collider || !game_car_wheel_BR_collider ||
        !game_car_wheel_BL_collider)
        SearchWheelsCollidersOnScene(); // the car may have been rebuilt since the start
    // Goes through addresses, so it sees the references the search above may just have filled in.
    for (auto* w : {&game_car_wheel_FR_collider, &game_car_wheel_FL_collider, &game_car_wheel_BR_collider,
                    &game_car_wheel_BL_collider})
        if (*w) (*w)->setSuspensionDistance(r.travel);
}

void Upgrade_tuning::AssignSpoiler()
{
    my_spoiler = std::clamp(my_spoiler, 1, 4);
    for (int s = 0; s < 3; ++s)
    {
        // Choice 1 is no spoiler and matches no index; choice 2 shows index 0 on both cars and
        // hides the others.
        engine::SetActive(game_car_spoiler[s], my_spoiler == s + 2);
        engine::SetActive(garage_car_spoiler[s], my_spoiler == s + 2);
    }
}
