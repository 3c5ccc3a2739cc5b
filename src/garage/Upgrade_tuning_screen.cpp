// The tuning screen: its refresh, its five tabs and the item buttons with their prices.
#include "garage/Upgrade_tuning.h"

#include "garage/Garage_controller.h"
#include "garage/SceneRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "state/Shared.h"

using engine::PlayerPrefs;
using garage::SetText;
using garage::Show;

namespace
{
// Runs the tuning screen: a button changes the wallet, a choice and its saved value, and the
// refresh then redraws everything from those fields. Wheel sets and spoilers are paid for once and
// stay owned, while colours, tints and suspension are paid for at each press. Both paths check the
// wallet first and open the shop when it is short, before anything has changed. A completed choice
// ends in AfterChoice, which makes the display car hop and refreshes the screen. Wheels are put on
// the cars by that refresh; the other choices need their Assign method called first.
const char* const kWheelBought[6] = {nullptr,
                                     keys::wheel2_purchased_save,
                                     keys::wheel3_purchased_save,
                                     keys::wheel4_purchased_save,
                                     keys::wheel5_purchased_save,
                                     keys::wheel6_purchased_save};
// Indexed by spoiler number - 1, in the same order as the owned flags in BuySpoiler. Start looks
// for these keys to restore ownership.
const char* const kSpoilerBought[3] = {keys::spoiler1_purchased_save, keys::spoiler2_purchased_save,
                                       keys::spoiler3_purchased_save};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

// ---- what the wallet and the locks say about each item ----------------------------------------

int Upgrade_tuning::WheelCost(int set) const
{
    // Index is set - 1. Set 1 is free, and a number outside 1 to 6 also gives 0.
    const int costs[6] = {0, cost_wheel2, cost_wheel3, cost_wheel4, cost_wheel5, cost_wheel6};
    return set >= 1 && set <= 6 ? costs[set - 1] : 0;
}
// Set 1 counts as owned from the start and has no saved flag.
bool Upgrade_tuning::WheelOwned(int set) const
{
    const bool owned[6] = {
        true, wheel2_purchased, wheel3_purchased, wheel4_purchased, wheel5_purchased, wheel6_purchased};
    return set >= 1 && set <= 6 && owned[set - 1];
}
// A true unlock_ field means the set is still locked. Sets 1 and 2 have no lock.
bool Upgrade_tuning::WheelLocked(int set) const
{
    const bool locked[6] = {false, false, unlock_wheel3, unlock_wheel4, unlock_wheel5, unlock_wheel6};
    return set >= 1 && set <= 6 && locked[set - 1];
}
// Takes the spoiler number 1 to 3, not my_spoiler, which is one higher because 1 there means no
// spoiler.
int Upgrade_tuning::SpoilerCost(int s) const
{
    const int costs[3] = {cost_spoiler1, cost_spoiler2, cost_spoiler3};
    return s >= 1 && s <= 3 ? costs[s - 1] : 0;
}
bool Upgrade_tuning::SpoilerOwned(int s) const
{
    const bool owned[3] = {spoiler1_purchased, spoiler2_purchased, spoiler3_purchased};
    return s >= 1 && s <= 3 && owned[s - 1];
}
// Spoiler 1 has no lock; for the others a true field means locked, as with the wheels.
bool Upgrade_tuning::SpoilerLocked(int s) const
{
    const bool locked[3] = {false, unlock_spoiler2, unlock_spoiler3};
    return s >= 1 && s <= 3 && locked[s - 1];
}

// ---- the refresh ------------------------------------------------------------------------------

void Upgrade_tuning::InsertAllParametrs()
{
    // The language comes from the controller on the same object; without one, or with any value
    // other than 1, the captions are English.
    const Garage_controller* garage = gameObject().getComponent<Garage_controller>();
    const bool ru = garage && garage->language_nomber == 1.0f;
    select_text_multilang = ru ? select_text_rus : select_text_eng;
    SetText(text_nospoiler_select, ru ? "убрать" : "demount");

    // With a choice out of range the wheels, buttons and marks stay as they were, rather than all
    // wheels disappearing.
    if (my_wheels >= 1 && my_wheels <= 6)
        for (int set = 1; set <= 6; ++set)
        {
            const bool chosen = set == my_wheels;
            // This is the step that changes wheels: four corner objects on the drivable car and
            // one group on the display car, with only the chosen set shown.
            for (const GameObjectRef& wheel : game_wheel[set - 1])
                Show(wheel, chosen);
            Show(garage_group_wheels[set - 1], chosen);
            Show(Button_select_wheel[set - 1], !chosen);
            Show(Image_ok_corner_wheel[set - 1], chosen);
        }
    // Must follow the loop above, which shows the button of every set not chosen. With set 1
    // fitted and set 4 locked, button 4 is shown there and hidden again here.
    for (int set = 3; set <= 6; ++set)
    {
        Show(Image_block_corner_wheel[set - 1], WheelLocked(set));
        if (WheelLocked(set)) Show(Button_select_wheel[set - 1], false);
    }
    SetText(text_wheel_select[0], select_text_multilang);
    for (int set = 2; set <= 6; ++set)
    {
        // A set not yet owned shows its price panel and an empty caption; once bought, the panel
        // goes and the select caption appears.
        Show(panel_cost_in_wheel[set - 1], !WheelOwned(set));
        SetText(text_wheel_select[set - 1], WheelOwned(set) ? select_text_multilang : std::string());
    }

    // Colour 5 is valid but matches none of the four, so all four buttons show and no mark does.
    if (my_color >= 1 && my_color <= 5)
        for (int c = 1; c <= 4; ++c)
        {
            Show(Button_select_color[c - 1], c != my_color);
            Show(Image_ok_corner_color[c - 1], c == my_color);
        }
    Show(Button_select_colorrandom, true); // the random colour can always be drawn again
    for (const TextRef& price : text_cost_moneys_color)
        SetText(price, std::to_string(cost_all_colors));
    SetText(text_cost_moneys_colorrandom, std::to_string(cost_all_colors));

    // Position i in these tables stands for choice i + 1, so the order must match kTintOpacity.
    // Pointers let the loop use the fields themselves.
    const GameObjectRef* tintButtons[3] = {&Button_select_tinted0, &Button_select_tinted50,
                                           &Button_select_tinted90};
    const GameObjectRef* tintMarks[3] = {&Image_ok_corner_tinted0, &Image_ok_corner_tinted50,
                                         &Image_ok_corner_tinted90};
    if (my_tinted >= 1 && my_tinted <= 3)
        for (int i = 0; i < 3; ++i)
        {
            Show(*tintButtons[i], i + 1 != my_tinted);
            Show(*tintMarks[i], i + 1 == my_tinted);
        }
    for (const TextRef* price :
         {&text_cost_moneys_tinted0, &text_cost_moneys_tinted50, &text_cost_moneys_tinted90})
        SetText(*price, std::to_string(cost_all_tinted));

    // Same scheme as the tints: neutral, lowered, raised, in the order of kRides.
    const GameObjectRef* rideButtons[3] = {&Button_select_suspens_neutral, &Button_select_suspens_down,
                                           &Button_select_suspens_up};
    const GameObjectRef* rideMarks[3] = {&Image_ok_corner_suspens_neutral, &Image_ok_corner_suspens_down,
                                         &Image_ok_corner_suspens_up};
    if (my_suspension >= 1 && my_suspension <= 3)
        for (int i = 0; i < 3; ++i)
        {
            Show(*rideButtons[i], i + 1 != my_suspension);
            Show(*rideMarks[i], i + 1 == my_suspension);
        }
    for (const TextRef* price :
         {&text_cost_moneys_suspens_neutral, &text_cost_moneys_suspens_down, &text_cost_moneys_suspens_up})
        SetText(*price, std::to_string(cost_all_suspens));

    // Here my_spoiler is the spoiler number plus one: 1 marks the no-spoiler button and 3 marks
    // spoiler 2.
    if (my_spoiler >= 1 && my_spoiler <= 4)
    {
        Show(Button_select_nospoiler, my_spoiler != 1);
        Show(Image_ok_corner_nospoiler, my_spoiler == 1);
        for (int s = 1; s <= 3; ++s)
        {
            Show(Button_select_spoiler[s - 1], my_spoiler != s + 1);
            Show(Image_ok_corner_spoiler[s - 1], my_spoiler == s + 1);
        }
    }
    // After the loop above for the same reason as the wheel locks: it takes back buttons that loop
    // has just shown.
    for (int s = 2; s <= 3; ++s)
    {
        Show(Image_block_corner_spoiler[s - 1], SpoilerLocked(s));
        if (SpoilerLocked(s)) Show(Button_select_spoiler[s - 1], false);
    }
    for (int s = 1; s <= 3; ++s)
    {
        Show(panel_cost_in_spoiler[s - 1], !SpoilerOwned(s));
        SetText(text_spoiler_select[s - 1], SpoilerOwned(s) ? select_text_multilang : std::string());
    }
}

// ---- tabs -------------------------------------------------------------------------------------

void Upgrade_tuning::SelectTab(int tab)
{
    // The three tables below share one order, wheels to spoiler, and the tab number indexes all of
    // them. A new tab needs an entry in each.
    Play(click_sound);
    const GameObjectRef* pages[5] = {&Panel_wheelpanels, &Panel_colorpanels, &Panel_tintedpanels,
                                     &Panel_suspenspanels, &Panel_spoilerpanels};
    const engine::Ref<ui::Image>* icons[5] = {&icon_wheel_select, &icon_color_select, &icon_tinted_select,
                                              &icon_suspens_select, &icon_spoiler_select};
    const TextRef* labels[5] = {&text_change_wheels, &text_change_color, &text_change_tinted,
                                &text_change_suspens, &text_change_spoiler};
    for (int i = 0; i < 5; ++i)
    {
        Show(*pages[i], i == tab);
        const engine::Color c = i == tab ? kWhite : gray_color_buttonspanels;
        // Icons are tested here because they are dereferenced directly; SetColor does its own test
        // for the labels.
        if (*icons[i]) (*icons[i])->color = c;
        garage::SetColor(*labels[i], c);
    }
    // Brings the page just opened up to date with the current choices, locks and purchases.
    InsertAllParametrs();
    InsertAllText();
    // Raised on every tab press, even on the tab already open; this class does not lower it.
    shared::rotator_reclam::reclam_on_easy = true;
}

void Upgrade_tuning::button_select_menu_changewheels()
{
    SelectTab(0);
}
void Upgrade_tuning::button_select_menu_changecolors()
{
    SelectTab(1);
}
void Upgrade_tuning::button_select_menu_changetinted()
{
    SelectTab(2);
}
void Upgrade_tuning::button_select_menu_changesuspens()
{
    SelectTab(3);
}
void Upgrade_tuning::button_select_menu_changespoiler()
{
    SelectTab(4);
}

// ---- items bought once ------------------------------------------------------------------------

void Upgrade_tuning::BuyWheels(int set)
{
    // A set still waiting for its dropped part shows no button; a call from elsewhere buys nothing.
    if (WheelLocked(set)) return;
    // An owned set is simply fitted, with the install sound and no charge; only a new purchase
    // switches to the other sound.
    const audio::Clip* sound = &install_sound;
    if (!WheelOwned(set))
    {
        // A wallet equal to the price is enough: 500 against a cost of 500 buys the set and leaves
        // 0.
        if (Garage_controller::moneys < WheelCost(set))
        {
            // Leaves before any field or saved value changes, so the old wheels stay fitted.
            OpenShop();
            return;
        }
        Garage_controller::moneys -= WheelCost(set);
        PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
        // Entry 0 is null because set 1 is always owned and does not reach this branch.
        bool* owned[6] = {nullptr,           &wheel2_purchased, &wheel3_purchased,
                          &wheel4_purchased, &wheel5_purchased, &wheel6_purchased};
        *owned[set - 1] = true;
        // The field makes the set owned for this session, the key for the next Start.
        PlayerPrefs::SetInt(kWheelBought[set - 1], 1);
        sound = &purchased_sound;
    }
    Play(*sound);
    my_wheels = set;
    PlayerPrefs::SetInt(keys::my_wheels_save, my_wheels);
    // No Assign call is needed for wheels, as the refresh inside AfterChoice shows the new set on
    // both cars.
    AfterChoice();
}

// Takes the spoiler number 1 to 3 and follows the same steps as BuyWheels: lock, ownership,
// wallet, then fitting.
void Upgrade_tuning::BuySpoiler(int s)
{
    if (SpoilerLocked(s)) return; // as for the wheel sets
    const audio::Clip* sound = &install_sound;
    if (!SpoilerOwned(s))
    {
        if (Garage_controller::moneys < SpoilerCost(s))
        {
            OpenShop();
            return;
        }
        Garage_controller::moneys -= SpoilerCost(s);
        PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
        bool* owned[3] = {&spoiler1_purchased, &spoiler2_purchased, &spoiler3_purchased};
        *owned[s - 1] = true;
        PlayerPrefs::SetInt(kSpoilerBought[s - 1], 1);
        sound = &purchased_sound;
    }
    Play(*sound);
    // Stored one higher than the spoiler number, so spoiler 2 is saved as 3.
    my_spoiler = s + 1;
    PlayerPrefs::SetInt(keys::my_spoiler_save, my_spoiler);
    // Needed here, unlike for wheels: the refresh updates only the spoiler buttons and marks, not
    // the models on the cars.
    AssignSpoiler();
    AfterChoice();
}

// Set 1 has no price and no lock, so it skips BuyWheels and is fitted directly.
void Upgrade_tuning::button_select_wheel_01()
{
    Play(install_sound);
    my_wheels = 1;
    PlayerPrefs::SetInt(keys::my_wheels_save, my_wheels);
    AfterChoice();
}
void Upgrade_tuning::button_select_wheel_02()
{
    BuyWheels(2);
}
void Upgrade_tuning::button_select_wheel_03()
{
    BuyWheels(3);
}
void Upgrade_tuning::button_select_wheel_04()
{
    BuyWheels(4);
}
void Upgrade_tuning::button_select_wheel_05()
{
    BuyWheels(5);
}
void Upgrade_tuning::button_select_wheel_06()
{
    BuyWheels(6);
}

// Removing the spoiler is free and does not touch ownership, so a bought spoiler can be fitted
// again at no cost.
void Upgrade_tuning::button_select_no_spoiler()
{
    Play(install_sound);
    my_spoiler = 1;
    PlayerPrefs::SetInt(keys::my_spoiler_save, my_spoiler);
    AssignSpoiler();
    AfterChoice();
}
void Upgrade_tuning::button_select_spoiler_1()
{
    BuySpoiler(1);
}
void Upgrade_tuning::button_select_spoiler_2()
{
    BuySpoiler(2);
}
void Upgrade_tuning::button_select_spoiler_3()
{
    BuySpoiler(3);
}

// ---- items paid every time --------------------------------------------------------------------

bool Upgrade_tuning::BuyEveryTime(int price)
{
    // Only checks the wallet. On true the caller must subtract the price and save the result
    // itself; on false the shop has been asked for and the caller must stop.
    if (Garage_controller::moneys < price)
    {
        OpenShop();
        return false;
    }
    return true;
}

// Each press costs cost_all_colors, even for a colour paid for earlier: with 800 in the wallet and
// a price of 300, 500 remain.
void Upgrade_tuning::button_select_color(int nomber_color)
{
    if (!BuyEveryTime(cost_all_colors)) return;
    Play(painting_sound);
    Garage_controller::moneys -= cost_all_colors;
    PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    // Only 5 draws a new colour. The three parts are saved as well as the choice, so Start can
    // rebuild the same colour.
    if (nomber_color == 5)
    {
        random_color_r = static_cast<float>(engine::Random::Range(0, 100));
        random_color_g = static_cast<float>(engine::Random::Range(0, 100));
        random_color_b = static_cast<float>(engine::Random::Range(0, 100));
        PlayerPrefs::SetFloat(keys::random_color_r_save, random_color_r);
        PlayerPrefs::SetFloat(keys::random_color_g_save, random_color_g);
        PlayerPrefs::SetFloat(keys::random_color_b_save, random_color_b);
    }
    my_color = nomber_color;
    PlayerPrefs::SetInt(keys::my_color_save, my_color);
    // After the draw, since AssignColor reads the new parts from the fields.
    AssignColor();
    AfterChoice();
}

// No record of ownership is kept for tints, so going back to an earlier one is charged again.
void Upgrade_tuning::button_select_tinted(int nomber_tinted)
{
    if (!BuyEveryTime(cost_all_tinted)) return;
    Play(click_sound);
    Garage_controller::moneys -= cost_all_tinted;
    PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    my_tinted = nomber_tinted;
    PlayerPrefs::SetInt(keys::my_tinted_save, my_tinted);
    AssignTinted();
    AfterChoice();
}

// Paid per press like the tints; AssignSuspension then changes the display car's body and the
// drivable car's wheels together.
void Upgrade_tuning::button_select_suspension(int nomber_suspens)
{
    if (!BuyEveryTime(cost_all_suspens)) return;
    Play(install_sound);
    Garage_controller::moneys -= cost_all_suspens;
    PlayerPrefs::SetInt(keys::moneys_save, Garage_controller::moneys);
    my_suspension = nomber_suspens;
    PlayerPrefs::SetInt(keys::my_suspension_save, my_suspension);
    AssignSuspension();
    AfterChoice();
}

// ---- shared steps -----------------------------------------------------------------------------

void Upgrade_tuning::AfterChoice()
{
    // Call this once the choice fields are set, since the refresh draws from them. The hop
    // continues over later frames in Update.
    DapCar();
    InsertAllParametrs();
    InsertAllText();
}

// All sounds of this screen go through the one audio source on this object, each replacing its
// clip. An empty clip leaves the source as it was.
void Upgrade_tuning::Play(const audio::Clip& clip)
{
    auto* source = gameObject().getComponent<audio::AudioSource>();
    if (!source || !clip) return;
    source->setClip(clip);
    source->play();
}

// Hands over to the controller on the same object; without one the purchase is still refused, but
// no shop opens.
void Upgrade_tuning::OpenShop()
{
    if (auto* garage = gameObject().getComponent<Garage_controller>()) garage->button_shop_enter();
}

// Passes on to the controller's method of the same name, or does nothing when this object has no
// controller.
void Upgrade_tuning::InsertAllText()
{
    if (auto* garage = gameObject().getComponent<Garage_controller>()) garage->InsertAllText();
}
