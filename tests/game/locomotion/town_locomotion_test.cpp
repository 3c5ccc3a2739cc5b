// The character's locomotion as the town wires it: both characters carry it with their footstep
// lists, the kit's input control hands it the stick, "Lights_controller" glides between the
// town's daylight and a dimmer interior level; and the player walks 20 m from the new-game start,
// jumps and lands, and the light dims inside a house.
#include "support/WiredTown.h"

#include "player/ThirdPersonCharacterMain.h"
#include "scenes/templates/Templates.h"
#include "world/Base_lights.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/joystick/Joystick.h"
#include "platform/kit/PlayerInputControl.h"
#include "platform/render/Environment.h"

#include <gtest/gtest.h>

namespace
{
using engine::GameObject;
using engine::Vector3;

// One town is built for the whole suite, so the tests share its state: the player stays where the
// previous test left it. Each test that pushes the stick therefore centres it again before it
// ends.
class TownLocomotion : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        app = new testing_support::WiredTown("town-locomotion", {}, town::TownOptions{});
        app->frames(3);
    }
    static void TearDownTestSuite()
    {
        // The stick is set through a static call and does not belong to the app, so it is centred
        // here or a later suite could inherit the push.
        joystick::Joystick::inject(0.0f, 0.0f);
        delete app;
        app = nullptr;
    }
    // Tries the man first, then the woman, and returns null if neither is found. It depends on
    // engine::Find passing over the character who is not in play; where both are needed the tests
    // use findAny.
    static GameObject* InPlay()
    {
        for (const char* name : {templates::kManName, templates::kWomanName})
            if (GameObject* o = engine::Find(name)) return o;
        return nullptr;
    }
    static testing_support::WiredTown* app;
};
testing_support::WiredTown* TownLocomotion::app = nullptr;

TEST_F(TownLocomotion, BothCharactersAreWiredAndTheKitDrivesTheOneInPlay)
{
    for (const char* name : {templates::kManName, templates::kWomanName})
    {
        GameObject* o = app->scene().findAny(name);
        ASSERT_NE(o, nullptr) << name;
        auto* c = o->getComponent<ThirdPersonCharacterMain>();
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->m_FootstepSounds.size(), 3u);
        EXPECT_EQ(c->m_GroundstepSounds.size(), 3u);
        EXPECT_EQ(c->m_FloorstepSounds.size(), 3u);
        EXPECT_TRUE(c->footsSoundActive);
        EXPECT_GT(c->m_StepInterval, 0.0f);
        ASSERT_TRUE(c->Lights_controller);
        EXPECT_EQ(c->Lights_controller->name(), "Lights_controller");
        int movers = 0;
        // Counts components by the interface they implement, not by their class, so a second mover
        // of any type would show up. Two of them would both move the same character.
        for (const auto& comp : o->components())
            movers += dynamic_cast<kit::ICharacterMover*>(comp.get()) != nullptr;
        EXPECT_EQ(movers, 1) << "no stand-in walk beside the locomotion";
        // The input control is optional here, but where there is one it must hand its requests to
        // this very component.
        if (auto* input = o->getComponent<kit::PlayerInputControl>()) EXPECT_EQ(input->mover, c);
    }
    GameObject* lightsObj = app->scene().findAny("Lights_controller");
    ASSERT_NE(lightsObj, nullptr);
    auto* lights = lightsObj->getComponent<Base_lights>();
    ASSERT_NE(lights, nullptr);
    EXPECT_TRUE(lights->garage_controller);
    EXPECT_LT(lights->Global_light_interitor, lights->Global_light_street - 0.3f)
        << "indoors the room lights carry the room";
}

TEST_F(TownLocomotion, TheStickWalks20MetresWithFootstepsThenAJumpLands)
{
    GameObject* player = InPlay();
    ASSERT_NE(player, nullptr);
    auto* c = player->getComponent<ThirdPersonCharacterMain>();
    auto* voice = player->getComponent<audio::AudioSource>();
    app->seconds(1.0f);
    ASSERT_TRUE(c->m_IsGrounded) << "standing at the start, not falling";
    const Vector3 start = player->transform().position();

    joystick::Joystick::inject(0.0f, 1.0f);
    int heard = 0, frames = 0;
    Vector3 flat{0.0f};
    // The loop may run 8 s but the check below demands fewer than 7, so a slow walk fails on time
    // while still reporting the distance it reached.
    while (frames < 60 * 8)
    {
        const int before = voice->oneShotsPlaying();
        app->frames(1);
        ++frames;
        // A footstep shows only as a rise in the number of sounds playing, so one that starts in
        // the frame another ends is missed. The count is a lower bound, which is why just 4 are
        // asked for.
        heard += voice->oneShotsPlaying() > before;
        const Vector3 d = player->transform().position() - start;
        // Height is dropped so that only ground covered counts towards the 20 m.
        flat = {d.x, 0.0f, d.z};
        if (engine::Magnitude(flat) >= 20.0f) break;
    }
    EXPECT_GE(engine::Magnitude(flat), 20.0f) << "after " << frames / 60.0f << " s";
    EXPECT_LT(frames, 60 * 7) << "at a run";
    EXPECT_GE(heard, 4) << "footsteps on the way";
    EXPECT_TRUE(c->m_IsGrounded);

    joystick::Joystick::inject(0.0f, 0.0f);
    // Lets the run die down first, so the ground height is read at rest and the jump starts from
    // standing.
    app->seconds(0.5f);
    const float ground = player->transform().position().y;
    float top = ground;
    c->Move({0, 0, 0}, false, true); // the jump button, as the input control hands it over
    for (int i = 0; i < 60 * 3; ++i)
    {
        app->frames(1);
        // The peak falls somewhere within the 3 s, so the height is sampled every frame; the
        // position at the end would show only the landing.
        top = std::max(top, player->transform().position().y);
    }
    EXPECT_GT(top - ground, 2.0f);
    EXPECT_TRUE(c->m_IsGrounded) << "landed";
}

TEST_F(TownLocomotion, InsideAHouseTheAmbientLightDimsAndOutsideItComesBack)
{
    GameObject* player = InPlay();
    ASSERT_NE(player, nullptr);
    GameObject* room = app->scene().findAny("Interior_house_0");
    GameObject* inPoint = app->scene().findAny("In_point_house_0");
    ASSERT_NE(room, nullptr);
    ASSERT_NE(inPoint, nullptr);
    auto* lights = app->scene().findAny("Lights_controller")->getComponent<Base_lights>();
    // This is where the player stands now, not necessarily the new-game start, since an earlier
    // test may have walked it away.
    const Vector3 outside = player->transform().position();

    player->transform().setPosition(inPoint->transform().position());
    // A light push keeps the player moving over the floor without carrying it far from the entry
    // point in 2.5 s.
    joystick::Joystick::inject(0.0f, 0.3f); // a few slow steps indoors
    app->seconds(2.5f);
    joystick::Joystick::inject(0.0f, 0.0f);
    app->seconds(1.0f);
    // Compared with the level the town itself set, so the test still holds if that level is
    // retuned. The 3.5 s since the move must cover both the switch and the whole glide.
    EXPECT_NEAR(render::Environment::current().ambientIntensity, lights->Global_light_interitor, 1e-4f);

    player->transform().setPosition(outside);
    joystick::Joystick::inject(0.0f, 0.3f);
    app->seconds(2.5f);
    joystick::Joystick::inject(0.0f, 0.0f);
    app->seconds(1.0f);
    EXPECT_NEAR(render::Environment::current().ambientIntensity, lights->Global_light_street, 1e-4f);
}

} // namespace
