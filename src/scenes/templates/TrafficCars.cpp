// Traffic cars: five body shapes on the kit's car, painted from one palette (by the car's own
// painter as it starts) and driven by the kit's traffic driver.
#include "scenes/templates/CarParts.h"
#include "scenes/templates/Templates.h"

#include "world/AIcar_randomcolor.h"

#include "platform/engine/GameObject.h"
#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarController.h"
#include "platform/kit/TrafficDriver.h"

namespace templates
{

namespace
{
// What sets one traffic shape apart; BuildTrafficCar feeds the same record to the kit's car and to
// the body and wheels drawn on it.
struct ShapeSpec
{
    const char* name;
    BodyShape body;
    float track;
    int wheelSet; // the look of its wheels
    float mass;
};

ShapeSpec Spec(TrafficShape shape)
{
    // Sedan values are the starting point and a case overrides only what differs, so the sedan's
    // body is BodyShape's own defaults. The estate, for one, keeps the default width and wheel
    // radius, and a change to those defaults reaches it too.
    ShapeSpec s{"Traffic_sedan", BodyShape{}, 1.5f, 1, 1200.0f};
    BodyShape& b = s.body;
    switch (shape)
    {
    case TrafficShape::Hatchback:
        s.name = "Traffic_hatchback";
        b.length = 3.7f, b.width = 1.7f, b.wheelRadius = 0.31f, b.wheelBase = 2.4f;
        b.noseTop = 0.74f, b.belt = 0.88f, b.tailTop = 0.96f, b.screenBase = 0.9f, b.roofFront = 0.2f;
        b.roofRear = -1.4f, b.rearBase = -1.72f, b.roofHeight = 1.45f, b.bPillar = -0.2f;
        s.track = 1.44f, s.mass = 1000.0f;
        break;
    case TrafficShape::Sedan:
        s.wheelSet = 2;
        break;
    case TrafficShape::Estate:
        s.name = "Traffic_estate";
        b.length = 4.4f, b.roofRear = -1.85f, b.rearBase = -2.12f, b.tailTop = 0.9f, b.roofHeight = 1.45f;
        s.track = 1.52f, s.mass = 1350.0f;
        break;
    case TrafficShape::Pickup:
        s.name = "Traffic_pickup";
        b.length = 4.9f, b.width = 1.86f, b.wheelRadius = 0.38f, b.wheelBase = 3.0f, b.sill = 0.42f;
        b.noseTop = 0.98f, b.belt = 1.1f, b.tailTop = 1.08f, b.screenBase = 1.2f, b.roofFront = 0.55f;
        b.roofRear = -0.45f, b.rearBase = -0.6f, b.roofHeight = 1.8f, b.bPillar = 0.0f, b.rearDoors = false;
        b.bed = true;
        s.track = 1.6f, s.wheelSet = 3, s.mass = 1800.0f;
        break;
    case TrafficShape::Van:
        s.name = "Traffic_van";
        b.length = 4.8f, b.width = 1.9f, b.wheelRadius = 0.34f, b.wheelBase = 3.0f, b.sill = 0.36f;
        b.noseTop = 0.95f, b.belt = 1.12f, b.tailTop = 1.9f, b.screenBase = 1.7f, b.roofFront = 0.95f;
        b.roofRear = -2.3f, b.rearBase = -2.36f, b.roofHeight = 2.05f, b.bPillar = 0.75f, b.rearDoors = true;
        s.track = 1.62f, s.mass = 1900.0f;
        break;
    }
    return s;
}

GameObject* BuildTrafficCar(Scene& s, TrafficShape shape, const Color& colour)
{
    // The kit's size, wheel radius and wheel base come from the same BodyShape as the visible
    // body, so proportions are changed in Spec, where both follow.
    const ShapeSpec spec = Spec(shape);
    const BodyShape& b = spec.body;
    kit::CarSpec cs;
    cs.name = spec.name;
    cs.paint = colour;
    cs.mass = spec.mass;
    cs.size = {b.width, b.roofHeight, b.length};
    cs.wheelRadius = b.wheelRadius;
    cs.wheelBase = b.wheelBase;
    cs.track = spec.track;
    GameObject* car = kit::BuildCar(s, cs);
    // Called between the two builds, so that it meets only what the kit has made and not the body
    // added next.
    RemoveKitLook(*car);
    BuildCarBody(
        s, *car, b,
        {Mat("traffic_paint", colour, 0.7f), Mat("traffic_glass", {0.05f, 0.08f, 0.12f, 0.7f}, 0.95f)});
    // The hubs are looked up by the kit's model names, and one that isn't found simply gets no
    // wheel. The flag is true for the two left wheels, kFL and kBL.
    for (int i = 0; i < 4; ++i)
        if (engine::Transform* hub = car->transform().find(kit::CarController::kModelNames[i]))
            BuildWheel(s, hub->gameObject(), "Wheel", spec.wheelSet,
                       i == kit::CarController::kFL || i == kit::CarController::kBL, b.wheelRadius);
    car->addComponent<kit::TrafficDriver>();
    return car;
}
} // namespace

const std::vector<Color>& TrafficPalette()
{
    // Built once, on the first call, and handed out by reference. It must keep at least one entry,
    // because TrafficCarTemplate takes front() from it.
    static const std::vector<Color> palette = {
        {0.93f, 0.93f, 0.9f, 1},  {0.1f, 0.1f, 0.12f, 1},  {0.62f, 0.64f, 0.68f, 1}, {0.12f, 0.3f, 0.72f, 1},
        {0.1f, 0.45f, 0.25f, 1},  {0.95f, 0.75f, 0.1f, 1}, {0.55f, 0.1f, 0.12f, 1},  {0.95f, 0.45f, 0.1f, 1},
        {0.45f, 0.75f, 0.85f, 1}, {0.4f, 0.25f, 0.15f, 1},
    };
    return palette;
}

engine::Template TrafficCarTemplate(TrafficShape shape, Color paint)
{
    // Shape and paint are captured by value, so the template can be kept and run long after this
    // call. No painter is added here, which is what leaves the paint fixed.
    return [shape, paint](Scene& s) { return BuildTrafficCar(s, shape, paint); };
}

engine::Template TrafficCarTemplate(TrafficShape shape)
{
    return [shape](Scene& s)
    {
        // built in the palette's first colour; the painter on the hull draws its own at the start
        GameObject* car = BuildTrafficCar(s, shape, TrafficPalette().front());
        // Without a "Hull" the car just keeps the first palette colour. The painter receives its
        // own copy or view of the colours only after it has been added to the object.
        if (GameObject* hull = car->findDescendant("Hull"))
            hull->addComponent<AIcar_randomcolor>()->car_colors = TrafficPalette();
        return car;
    };
}

std::vector<engine::Template> TrafficCarTemplates()
{
    std::vector<engine::Template> out;
    // The cast relies on the enumerators running from 0 without gaps up to kTrafficShapeCount - 1;
    // a shape added to the enum but not to the count would be left out.
    for (int i = 0; i < kTrafficShapeCount; ++i)
        out.push_back(TrafficCarTemplate(static_cast<TrafficShape>(i)));
    return out;
}

} // namespace templates
