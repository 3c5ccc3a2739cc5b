// The train: a red locomotive and five green carriages on standard gauge, running toward its
// own +z. The root's kinematic body carries the one trigger volume along the whole train (the
// death zone); the solid sides are a second kinematic body on "Hull" so that cars bounce off.
#include "scenes/templates/CarParts.h"
#include "scenes/templates/Templates.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/Clips.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"

namespace templates
{

namespace
{
// These lengths must agree with kTrainFront and kTrainRear in Templates.h: 18 + 5 * (25 + 1) =
// 148, which is 8.5 - (-139.5).
constexpr float kGauge = 1.52f;
constexpr float kWidth = 3.1f;
constexpr float kFloor = 1.15f;
constexpr float kLocoLength = 18.0f;
constexpr float kCarriageLength = 25.0f;
constexpr float kGap = 1.0f;
constexpr int kCarriages = 5;

// One wheel truck centred at z: a frame and four discs. The discs' centres sit 0.46 up, equal to
// their radius, so that they touch y 0, and the quarter turn about z lays their axles across the
// train.
void Bogie(MeshBatch& m, const MaterialPtr& frame, const MaterialPtr& wheel, float z)
{
    m.box(frame, {kGauge + 0.5f, 0.5f, 2.8f}, {0, 0.7f, z});
    const auto disc = render::Mesh::Cylinder(0.46f, 0.14f, 14);
    for (float dz : {-0.9f, 0.9f})
        for (float side : {-1.0f, 1.0f})
            m.add(wheel, *disc, {side * kGauge * 0.5f, 0.46f, z + dz}, {0, 0, 90});
}

// One flag sets both looping and playing at the start, so a clip given false stays silent until
// other code plays it.
void Sound(Scene& s, GameObject& sounds, const std::string& name, const char* clip, bool loopAndPlay)
{
    GameObject* o = Node(s, sounds, name);
    auto* a = o->addComponent<audio::AudioSource>();
    a->setClip(audio::Clips::get(clip));
    a->setLoop(loopAndPlay);
    a->setPlayOnAwake(loopAndPlay);
    a->setSpatialBlend(1.0f);
    a->setMinDistance(12.0f);
    a->setMaxDistance(400.0f);
}
} // namespace

engine::Template TrainTemplate()
{
    return [](Scene& s) -> GameObject*
    {
        // Static inside the lambda: the materials are made when the template first runs and shared
        // by every train built after, so changing one would show on all of them.
        static const MaterialPtr red = Mat("train_red", {0.8f, 0.12f, 0.1f, 1}, 0.55f);
        static const MaterialPtr white = Mat("train_white", {0.94f, 0.94f, 0.9f, 1}, 0.4f);
        static const MaterialPtr green = Mat("train_green", {0.12f, 0.42f, 0.3f, 1}, 0.5f);
        static const MaterialPtr cream = Mat("train_cream", {0.93f, 0.88f, 0.7f, 1}, 0.4f);
        static const MaterialPtr roof = Mat("train_roof", {0.45f, 0.46f, 0.48f, 1}, 0.3f);
        static const MaterialPtr glass = Mat("train_glass", {0.12f, 0.16f, 0.22f, 1}, 0.95f);
        static const MaterialPtr dark = Mat("train_under", {0.12f, 0.12f, 0.13f, 1}, 0.2f);
        static const MaterialPtr steel = Mat("train_wheel", {0.35f, 0.35f, 0.37f, 1}, 0.6f);
        static const MaterialPtr lamp =
            Mat("train_lamp", {1.0f, 0.98f, 0.88f, 1}, 0.9f, {1.0f, 0.95f, 0.75f, 1});

        GameObject* train = s.createObject(kTrainName);
        auto* rb = train->addComponent<physics::Rigidbody>();
        rb->setKinematic(true);
        rb->setUseGravity(false);
        auto* zone = train->addComponent<physics::BoxCollider>();
        const float length = kTrainFront - kTrainRear;
        // With a length of 148 this box is 4.5 by 4.6 by 149 centred at z -65.5. It reaches 0.5 m
        // past both ends and 0.7 m past both sides, so it stands out beyond the solid hull boxes.
        zone->setSize({kWidth + 1.4f, 4.6f, length + 1.0f});
        zone->setCenter({0, 2.3f, (kTrainFront + kTrainRear) * 0.5f});
        zone->setTrigger(true);

        GameObject* hull = Node(s, *train, "Hull");
        auto* hb = hull->addComponent<physics::Rigidbody>();
        hb->setKinematic(true);
        hb->setUseGravity(false);

        MeshBatch m;
        // Locomotive: a long bonnet with a cab at the front, a sloped nose and the headlamps.
        {
            const float front = kTrainFront, back = kTrainFront - kLocoLength, mid = (front + back) * 0.5f;
            // Outline points are (z, height). The nose is upright to 2.35, then slopes back 1.2 m
            // to the roof line at 3.9.
            std::vector<Vector2> side = {
                {back, kFloor}, {front, kFloor}, {front, kFloor + 1.2f}, {front - 1.2f, 3.9f}, {back, 3.9f}};
            m.add(red, *SideProfile(side, kWidth), {0, 0, 0});
            // Two centimetres wider than the body, so the band stands 1 cm proud on each side
            // instead of sharing a plane with the red. It ends at z 7.25 and below 2.35, clear of
            // the sloped nose.
            m.box(white, {kWidth + 0.02f, 0.35f, kLocoLength - 1.3f}, {0, kFloor + 0.9f, mid - 0.6f});
            m.box(glass, {kWidth - 0.4f, 0.8f, 0.06f}, {0, 3.2f, front - 0.9f}, {-40, 0, 0});
            for (float sx : {-1.0f, 1.0f})
            {
                m.box(glass, {0.05f, 0.7f, 1.2f}, {sx * kWidth * 0.5f, 3.15f, front - 2.4f});
                m.box(lamp, {0.35f, 0.25f, 0.06f}, {sx * 0.9f, kFloor + 0.6f, front + 0.01f});
            }
            m.box(roof, {kWidth - 0.4f, 0.3f, kLocoLength - 4.0f}, {0, 4.05f, mid - 1.0f});
            m.box(dark, {kWidth - 0.2f, 0.5f, kLocoLength - 1.0f}, {0, kFloor - 0.1f, mid});
            m.box(dark, {kWidth, 0.4f, 0.5f}, {0, 0.9f, front + 0.1f}); // buffer beam
            Bogie(m, dark, steel, front - 3.5f);
            Bogie(m, dark, steel, back + 3.5f);
            // The solid box starts 0.3 above the ground and ends at the 3.9 roof line; it is a
            // plain block and ignores the slope of the nose.
            auto* box = hull->addComponent<physics::BoxCollider>();
            box->setSize({kWidth, 3.9f - 0.3f, kLocoLength});
            box->setCenter({0, 0.3f + (3.9f - 0.3f) * 0.5f, mid});
        }
        // Carriages: green with a cream window band, doors at both ends, a rounded grey roof.
        for (int c = 0; c < kCarriages; ++c)
        {
            // Each carriage starts one gap behind the vehicle ahead: the first runs from z -10.5
            // to -35.5, the next starts at -36.5, and the fifth ends at -139.5, exactly
            // kTrainRear.
            const float front = kTrainFront - kLocoLength - kGap - c * (kCarriageLength + kGap);
            const float back = front - kCarriageLength, mid = (front + back) * 0.5f;
            m.box(green, {kWidth, 2.5f, kCarriageLength}, {0, kFloor + 1.25f, mid});
            m.box(cream, {kWidth + 0.02f, 0.9f, kCarriageLength - 0.4f}, {0, kFloor + 1.75f, mid});
            for (float sx : {-1.0f, 1.0f})
            {
                // Nine windows 2.27 m apart take up 2.65 to 22.31 m from the back end, which
                // leaves both end doors (0.7 to 1.7 m from their ends) clear.
                for (int w = 0; w < 9; ++w)
                    m.box(glass, {0.05f, 0.7f, 1.5f},
                          {sx * (kWidth * 0.5f + 0.02f), kFloor + 1.75f, back + 3.4f + w * 2.27f});
                for (float dz : {front - 1.2f, back + 1.2f})
                    m.box(dark, {0.05f, 2.0f, 1.0f}, {sx * (kWidth * 0.5f + 0.02f), kFloor + 1.05f, dz});
            }
            // Two stacked slabs, 2.8 and then 1.9 m wide, suggest the rounded roof; each sinks 2.5
            // cm into what lies below, so no seam opens.
            m.box(roof, {kWidth - 0.3f, 0.35f, kCarriageLength - 0.2f}, {0, kFloor + 2.65f, mid});
            m.box(roof, {kWidth - 1.2f, 0.2f, kCarriageLength - 0.6f}, {0, kFloor + 2.9f, mid});
            m.box(dark, {kWidth - 0.3f, 0.45f, kCarriageLength - 2.0f}, {0, kFloor - 0.15f, mid});
            // Fills the gap ahead of this carriage and reaches 5 cm into both neighbours. The
            // first one joins the locomotive, and the tail gets none.
            m.box(dark, {2.0f, 2.2f, kGap + 0.1f}, {0, kFloor + 1.2f, front + kGap * 0.5f}); // gangway
            Bogie(m, dark, steel, front - 3.0f);
            Bogie(m, dark, steel, back + 3.0f);
            auto* box = hull->addComponent<physics::BoxCollider>();
            box->setSize({kWidth, 3.5f, kCarriageLength});
            box->setCenter({0, 0.3f + 1.75f, mid});
        }
        // The parts gathered in m become the visible model only here, so new pieces must be added
        // to the batch above this call.
        m.build(s, *hull, "Look");

        GameObject* sounds = Node(s, *train, "Sounds", {0, 2.0f, 0});
        Sound(s, *sounds, "Move", "train_running", true);
        Sound(s, *sounds, "Braking_starting", "train_braking_starting", false);
        return train;
    };
}

} // namespace templates
