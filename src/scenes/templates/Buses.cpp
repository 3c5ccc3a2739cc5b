// The two town buses of the first story mission, each on the kit's bus with a traffic driver
// that stays off until the mission switches it on.
#include "scenes/templates/CarParts.h"
#include "scenes/templates/Templates.h"

#include "platform/kit/CarBuilder.h"
#include "platform/kit/CarController.h"
#include "platform/kit/TrafficDriver.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cmath>

namespace templates
{

namespace
{
// The wheel base puts the axles at z = -3.1 and 3.1, where the hull's arches are cut.
constexpr float kLength = 11.0f, kWidth = 2.5f, kHeight = 3.1f, kWheel = 0.5f, kBase = 6.2f;

// Starts from the kit's bus, swaps its visible parts for a hull, one batch of boxes and four
// wheels, and leaves the kit's hubs in place to carry the wheels.
GameObject* BuildBusLook(Scene& s, const std::string& name, const Color& paint, const Color& band)
{
    GameObject* bus = kit::BuildBus(s, name, paint);
    // Must come before the new wheels are hung, because it drops everything under the wheel hubs.
    RemoveKitLook(*bus);
    const float halfL = kLength * 0.5f, halfW = kWidth * 0.5f, sill = 0.45f;
    const MaterialPtr body = Mat(name + "_paint", paint, 0.6f);
    const MaterialPtr stripe = Mat(name + "_band", band, 0.5f);
    // These trims are statics shared by both buses; the paint and the band above are made for each
    // bus, since their colours differ.
    static const MaterialPtr glass = Mat("bus_glass", {0.1f, 0.15f, 0.22f, 1}, 0.95f);
    static const MaterialPtr dark = Mat("bus_trim", {0.1f, 0.1f, 0.11f, 1}, 0.2f);
    static const MaterialPtr roof = Mat("bus_roof", {0.92f, 0.92f, 0.9f, 1}, 0.3f);
    static const MaterialPtr sign = Mat("bus_sign", {1.0f, 0.65f, 0.1f, 1}, 0.5f, {0.9f, 0.55f, 0.05f, 1});
    static const MaterialPtr lamp = Mat("bus_lamp", {1.0f, 0.98f, 0.9f, 1}, 0.9f, {0.9f, 0.88f, 0.75f, 1});
    static const MaterialPtr tail = Mat("bus_tail", {0.85f, 0.05f, 0.04f, 1}, 0.6f, {0.6f, 0.02f, 0.02f, 1});

    // Lower body with its two wheel arches.
    std::vector<Vector2> hull;
    // The outline runs forward along the underside, up the front and back along the top at 1.2, so
    // the points must stay in this order or the shape would cross itself.
    hull.push_back({-halfL, sill});
    for (float zc : {-kBase * 0.5f, kBase * 0.5f})
        for (int i = 0; i <= 8; ++i)
        {
            // The angle falls from pi to 0, so each arch is traced from its back edge to its front
            // edge, the way the outline runs. At i = 4 it peaks at 0.45 + 0.558 = 1.008, under the
            // hull's top at 1.2.
            const float a = 3.14159265f * (1.0f - i / 8.0f);
            hull.push_back({zc + 0.62f * std::cos(a), sill + 0.62f * std::sin(a) * 0.9f});
        }
    hull.push_back({halfL, sill});
    hull.push_back({halfL + 0.05f, 1.2f});
    hull.push_back({-halfL, 1.2f});
    Piece(s, *bus, "Hull", SideProfile(hull, kWidth), body);

    // Boxes are merged by material, so these many details end up as one object for each material.
    MeshBatch m;
    m.box(dark, {kWidth - 0.3f, 1.45f, kLength - 0.3f}, {0, 1.95f, 0}); // the dim inside
    m.box(body, {kWidth, 0.45f, kLength}, {0, 2.85f, 0});               // above the windows
    m.box(roof, {kWidth - 0.1f, 0.08f, kLength - 0.1f}, {0, 3.1f, 0});
    m.box(roof, {1.4f, 0.25f, 2.2f}, {0, 3.25f, -1.5f}); // roof air unit
    m.box(stripe, {kWidth + 0.02f, 0.2f, kLength + 0.02f}, {0, 1.0f, 0});
    // Side windows between pillars; the doors on the right (kerb) side.
    for (float side : {-1.0f, 1.0f})
        for (float z = -halfL + 0.5f; z < halfL - 0.6f; z += 1.45f)
        {
            const bool door = side > 0 && ((z > 3.5f) || (z > -0.6f && z < 0.9f));
            if (door) continue;
            // A pillar stands at the start of each bay; the 1.3 long pane is centred 0.65 further
            // on and the next bay begins 1.45 along.
            m.box(glass, {0.04f, 1.25f, 1.3f}, {side * halfW, 1.95f, z + 0.65f});
            m.box(body, {0.06f, 1.4f, 0.14f}, {side * halfW, 1.95f, z});
        }
    for (float zc : {4.75f, 0.15f})
    {
        m.box(dark, {0.05f, 2.2f, 1.3f}, {halfW, 1.6f, zc});
        // Two door leaves, 0.55 wide with centres 0.6 apart, leave a 0.05 slit of the dark panel
        // between them. Their outer face stands 1 cm in front of that panel, which keeps the
        // surfaces apart.
        m.box(glass, {0.06f, 1.8f, 0.55f}, {halfW + 0.005f, 1.7f, zc - 0.3f});
        m.box(glass, {0.06f, 1.8f, 0.55f}, {halfW + 0.005f, 1.7f, zc + 0.3f});
    }
    // Front: a tall windscreen, the route sign, lamps and bumper; back: a window and lamps.
    m.box(glass, {kWidth - 0.2f, 1.5f, 0.05f}, {0, 1.95f, halfL + 0.02f});
    m.box(sign, {1.8f, 0.3f, 0.05f}, {0, 2.85f, halfL + 0.03f});
    m.box(glass, {kWidth - 0.4f, 0.9f, 0.05f}, {0, 2.2f, -halfL - 0.02f});
    m.box(sign, {0.5f, 0.25f, 0.05f}, {0, 2.85f, -halfL - 0.03f});
    for (float side : {-1.0f, 1.0f})
    {
        m.box(lamp, {0.3f, 0.18f, 0.05f}, {side * (halfW - 0.3f), 0.8f, halfL + 0.06f});
        m.box(tail, {0.25f, 0.35f, 0.05f}, {side * (halfW - 0.2f), 1.0f, -halfL - 0.03f});
        m.box(body, {0.12f, 0.3f, 0.12f}, {side * (halfW + 0.12f), 2.4f, halfL - 0.2f}); // mirror arms
    }
    m.box(dark, {kWidth + 0.04f, 0.3f, 0.2f}, {0, sill + 0.12f, halfL + 0.05f});
    m.box(dark, {kWidth + 0.04f, 0.3f, 0.2f}, {0, sill + 0.12f, -halfL - 0.05f});
    m.build(s, *bus, "Look");

    // Hubs are looked up by the kit's names, and one that is not found simply gets no wheel. The
    // front and back left hubs ask for a mirrored wheel, so that its hubcap faces outward.
    for (int i = 0; i < 4; ++i)
        if (engine::Transform* hub = bus->transform().find(kit::CarController::kModelNames[i]))
            BuildWheel(s, hub->gameObject(), "Wheel", 1,
                       i == kit::CarController::kFL || i == kit::CarController::kBL, kWheel);
    (void)kHeight;
    bus->addComponent<kit::TrafficDriver>()->setEnabled(false);
    return bus;
}
} // namespace

// Any number other than 2 gives the first bus.
engine::Template BusTemplate(int number)
{
    if (number == 2)
        return [](Scene& s) {
            return BuildBusLook(s, "Autobus_2", {0.15f, 0.38f, 0.78f, 1}, {0.95f, 0.95f, 0.95f, 1});
        };
    return [](Scene& s) {
        return BuildBusLook(s, "Autobus_1", {0.96f, 0.76f, 0.12f, 1}, {0.85f, 0.2f, 0.1f, 1});
    };
}

} // namespace templates
