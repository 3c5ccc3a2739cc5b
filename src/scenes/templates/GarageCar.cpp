// The garage's display car: the player's car to look at, without physics. The body rides on
// "garage_car_body" (the tuning raises and lowers it); the six wheel groups stand on the floor.
#include "scenes/templates/CarParts.h"
#include "scenes/templates/Templates.h"

namespace templates
{

std::string GarageWheelGroupName(int set)
{
    return "garage_group_wheels" + std::to_string(set);
}

engine::Template GarageCarTemplate(CarPaint paint)
{
    return [paint](Scene& s) -> GameObject*
    {
        const BodyShape b;
        GameObject* car = s.createObject(kGarageCarName);
        GameObject* body = Node(s, *car, kGarageCarBodyName, kGarageBodyNeutral);
        // the body model stands where the drivable car's does when the body is at neutral height
        GameObject* model = Node(s, *body, "Body_offset", -kGarageBodyNeutral);
        const BodyParts parts = BuildCarBody(s, *model, b, {paint.body, paint.glass, false});
        for (int k = 1; k <= 3; ++k)
            BuildSpoiler(s, *parts.bootModel, kGarageSpoilerNames[k - 1], k, -b.length * 0.5f + 0.04f,
                         b.tailTop, b.width, paint.body)
                ->setActive(false);

        const char* corners[4] = {"FR", "FL", "BR", "BL"};
        for (int set = 1; set <= 6; ++set)
        {
            GameObject* group = Node(s, *car, GarageWheelGroupName(set));
            for (int i = 0; i < 4; ++i)
            {
                const bool right = i == 0 || i == 2, front = i < 2;
                GameObject* w =
                    BuildWheel(s, *group, std::string("wheel_") + corners[i], set, !right, b.wheelRadius);
                w->transform().setLocalPosition({(right ? 0.5f : -0.5f) * kPlayerCarTrack, b.wheelRadius,
                                                 (front ? 0.5f : -0.5f) * b.wheelBase});
            }
            group->setActive(set == 1);
        }
        return car;
    };
}

} // namespace templates
