// The garage's drawn pictures: the wheel sets, the spoilers and a house for the part-found panel
// and the tuning cards, the five tuning tab icons, the lock and the ride-height pictures. Each is
// painted once into a texture from a few smooth shapes; icons are white so the UI can tint them.
#pragma once

#include <memory>

namespace render
{
class Texture;
}

namespace garage_scene
{

using Picture = std::shared_ptr<render::Texture>;

Picture WheelPicture(int set);       // 1..6: a tyre and its rim, each set its own spokes and colour
Picture SpoilerPicture(int spoiler); // 1..3: the car's tail seen from the side with its spoiler
Picture NoSpoilerPicture();          // the same tail, bare
Picture HousePicture();              // a bought house
Picture RidePicture(int suspension); // 1 neutral, 2 lowered, 3 raised: a car over its wheels
Picture TintPicture(int tint);       // 1..3: a side window, lighter to darker
Picture LockPicture();               // white padlock
enum class TabIcon
{
    Wheels,
    Colour,
    Tint,
    Suspension,
    Spoiler
};
Picture TabPicture(TabIcon icon); // white on clear, tinted by the tab

} // namespace garage_scene
