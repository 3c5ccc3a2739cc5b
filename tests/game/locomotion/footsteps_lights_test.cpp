// Footsteps chosen by the surface under the feet, never the same clip twice in a row; the town's
// lighting switched once when the character walks from the street onto an interior floor; and the
// ambient light and master volume gliding between their street and interior levels.
#include "LocomotionFixture.h"

#include "garage/Garage_controller.h"

#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using locomotion_test::Box;
using locomotion_test::Footstep;
using locomotion_test::kInteriorLight;
using locomotion_test::kStreetLight;
using locomotion_test::Yard;
using locomotion_test::YardOptions;

// ---- footsteps --------------------------------------------------------------------------------

struct SurfaceCase
{
    const char* tag;
    const char* stem; // the clips heard, "" for none
    // Selects which of the three clip names in a Footstep this surface is judged by. It is null
    // for the silent surfaces, so it must not be applied before the test's early return on an
    // empty stem.
    std::string Footstep::*list;
};

class FootstepsBySurface : public testing::TestWithParam<SurfaceCase>
{
};

// The character runs straight ahead while the driver records, for each footstep heard, the clip at
// the head of every list; the test then follows the one list its case names. The comparison relies
// on the clip just played standing at the head of its list.
TEST_P(FootstepsBySurface, PlayTheSurfacesClipsNeverTheSameTwiceInARow)
{
    const SurfaceCase& c = GetParam();
    YardOptions o;
    o.groundTag = c.tag;
    Yard y(o);
    // Five steps, 0.1 s, let the character settle on the ground before it is asked to move.
    y.steps(5);
    y.driver->move = {0, 0, 1};
    y.seconds(3.0f);
    const std::vector<Footstep>& heard = y.driver->heard;
    if (!*c.stem)
    {
        EXPECT_TRUE(heard.empty()) << "no footsteps on " << c.tag;
        return;
    }
    // At a full run the step cycle gains about 1 a second, so with the fixture's interval of 0.35
    // three seconds hold about 8 footsteps (3 / 0.35 = 8.6); asking for 6 leaves a margin.
    ASSERT_GE(heard.size(), 6u) << "about three steps a second at a run";
    std::set<std::string> distinct;
    for (size_t i = 0; i < heard.size(); ++i)
    {
        const std::string& clip = heard[i].*c.list;
        // rfind with position 0 can match only at the start, so this is a prefix test:
        // "step_stone_2" passes for the stem "step_stone".
        EXPECT_EQ(clip.rfind(c.stem, 0), 0u) << clip;
        if (i > 0) EXPECT_NE(clip, heard[i - 1].*c.list) << "step " << i;
        distinct.insert(clip);
    }
    EXPECT_GE(distinct.size(), 2u);
}

// Stone and Street share one list. The tags double as test names, so each must be unique and hold
// only characters GoogleTest allows in a name.
INSTANTIATE_TEST_SUITE_P(Character, FootstepsBySurface,
                         testing::Values(SurfaceCase{"Stone", "step_stone", &Footstep::stone},
                                         SurfaceCase{"Street", "step_stone", &Footstep::stone},
                                         SurfaceCase{"Grass", "step_grass", &Footstep::grass},
                                         SurfaceCase{"Floor", "step_floor", &Footstep::floor},
                                         SurfaceCase{"Interiors", "", nullptr},
                                         SurfaceCase{"Untagged", "", nullptr}),
                         [](const testing::TestParamInfo<SurfaceCase>& i)
                         { return std::string(i.param.tag); });

TEST(Footsteps, AreSilentWhenSwitchedOffAndWhileCrouching)
{
    Yard y;
    y.steps(5);
    y.character->footsSoundActive = false;
    y.driver->move = {0, 0, 1};
    y.seconds(1.5f);
    EXPECT_TRUE(y.driver->heard.empty());
    // 1.5 s of running brings the cycle to about 1.5, well past 1.0, which shows that the switch
    // mutes the sound and not the counting.
    EXPECT_GT(y.character->m_StepCycle, 1.0f) << "the step cycle runs on";

    y.character->footsSoundActive = true;
    y.driver->crouch = true;
    // The forward request is still set, so this is a crouched walk. Three steps let the crouch
    // take hold before the cycle is sampled; an earlier sample could include some standing
    // progress.
    y.steps(3);
    const float cycle = y.character->m_StepCycle;
    y.seconds(1.5f);
    EXPECT_TRUE(y.driver->heard.empty());
    EXPECT_FLOAT_EQ(y.character->m_StepCycle, cycle) << "crouching does not advance the cycle";
}

TEST(Footsteps, AListOfOneClipPlaysItAndAnEmptyListPlaysNothing)
{
    Yard y;
    // With a single clip the rule against repeats cannot be kept, so the same clip has to play at
    // each step.
    y.character->m_FootstepSounds = {audio::Clips::get("step_stone_2")};
    y.steps(5);
    y.driver->move = {0, 0, 1};
    y.seconds(2.0f);
    ASSERT_GE(y.driver->heard.size(), 4u);
    for (const Footstep& f : y.driver->heard)
        EXPECT_EQ(f.stone, "step_stone_2");

    // The character is still running here. The record must be emptied along with the list, or the
    // footsteps from the first half would fail the last check.
    y.character->m_FootstepSounds.clear();
    y.driver->heard.clear();
    y.seconds(1.0f);
    EXPECT_TRUE(y.driver->heard.empty());
}

// ---- street and interior lighting -------------------------------------------------------------

// Counts the glides Base_lights starts, frame by frame.
struct GlideWatch : engine::Component
{
    int toStreet = 0, toInterior = 0;
    bool wasStreet = false, wasInterior = false;
    void LateUpdate() override
    {
        auto* l = engine::Find("Lights_controller")->getComponent<Base_lights>();
        // Adds 1 only on a frame where the flag is up and was down the frame before, so a glide
        // lasting 60 frames counts once. A request made while its flag is still up is not counted.
        toStreet += l->to_street_light && !wasStreet;
        toInterior += l->to_interior_light && !wasInterior;
        wasStreet = l->to_street_light;
        wasInterior = l->to_interior_light;
    }
};

TEST(Lighting, WalkingFromTheStreetOntoAnInteriorFloorSwitchesOnceAndBack)
{
    YardOptions o;
    // The default ground is tagged "Street" and its top is also at height 0, so it would lie level
    // with the interior floor and blur which surface is underfoot.
    o.ground = false;
    o.start = {0, 0, -4};
    o.extra = [](engine::Scene& s)
    {
        Box(s, "street", "Street", {0, -0.5f, -20}, {20, 1, 40});     // z below 0
        Box(s, "interior", "Interiors", {0, -0.5f, 20}, {20, 1, 40}); // z above 0
        // The watch is created before the lights object, which works because it looks the lights
        // up by name each frame instead of when it is built.
        s.createObject("watch")->addComponent<GlideWatch>();
    };
    Yard y(o);
    auto* watch = engine::FindObjectOfType<GlideWatch>();
    y.steps(5);
    EXPECT_TRUE(y.character->check_street_ground_lights) << "the start's check finds the street";
    EXPECT_EQ(watch->toStreet, 1);

    y.driver->move = {0, 0, 1};
    y.seconds(4.0f); // about 18 m: well inside
    ASSERT_GT(y.feet().z, 6.0f);
    EXPECT_EQ(watch->toInterior, 1) << "one switch however many steps fall indoors";
    EXPECT_TRUE(y.character->check_interior_ground_lights);
    EXPECT_FALSE(y.character->check_street_ground_lights);
    EXPECT_FALSE(y.character->check_change_light_place);
    EXPECT_FLOAT_EQ(y.ambient(), kInteriorLight);

    // Without this move the run back would begin near z = 14 and about 18 m would end only around
    // -4, right at the limit checked below. From z = 4 it ends well out on the street.
    y.player->transform().setPosition({0, 0, 4}); // just inside, turning back to the street
    y.driver->move = {0, 0, -1};
    y.seconds(4.0f);
    ASSERT_LT(y.feet().z, -4.0f);
    // The count runs over the whole test: one switch at the start and one for this return.
    EXPECT_EQ(watch->toStreet, 2);
    EXPECT_EQ(watch->toInterior, 1);
    EXPECT_FLOAT_EQ(y.ambient(), kStreetLight);
}

// ---- the glide --------------------------------------------------------------------------------

struct GlideScene
{
    Base_lights* lights = nullptr; // set by the scene builder, so before the app
    Garage_controller* garage = nullptr;
    // Must stay the last member. Members are initialised in order, and the scene builder fills the
    // two pointers while the app is being built; declared after it, they would be reset to null.
    testing_support::TestApp app;

    explicit GlideScene(float timeChange, bool withGarage = true)
        : app(
              [this, timeChange, withGarage](engine::Scene& s)
              {
                  render::Environment::of(s).ambientIntensity = kStreetLight;
                  engine::GameObject* g = s.createObject("Garage_controller");
                  // The object exists in both cases and only its component is left out, so
                  // garage_controller below still refers to an object.
                  if (withGarage) garage = g->addComponent<Garage_controller>();
                  lights = s.createObject("Lights_controller")->addComponent<Base_lights>();
                  lights->garage_controller = g;
                  lights->Global_light_street = kStreetLight;
                  lights->Global_light_interitor = kInteriorLight;
                  lights->TimeChange = timeChange;
              },
              "glide")
    {
        app.frames(1);
        // Set after the first frame, so the glide begins at 0.8 whatever start-up or an earlier
        // test left in the shared master volume.
        if (garage) garage->sound_volume = 0.8f;
        audio::Audio::setMasterVolume(0.8f);
    }
    float ambient() { return render::Environment::of(app.scene()).ambientIntensity; }
};

struct GlideCase
{
    const char* name;
    float timeChange;
};

class Glide : public testing::TestWithParam<GlideCase>
{
};

TEST_P(Glide, DimsToTheInteriorLevelInTimeChangeAndTurnsTheVolumeDownToAQuarter)
{
    const float T = GetParam().timeChange;
    GlideScene g(T);
    g.lights->To_Interior_Light();
    const float dt = engine::Application::kHeadlessFrameTime;
    float previousAmbient = kStreetLight, previousVolume = audio::Audio::masterVolume();
    int frames = 0;
    // The cap ends the loop if the flag stays up; the longest case, two seconds, needs about 120
    // frames.
    while (g.lights->to_interior_light && frames < 600)
    {
        g.app.frames(1);
        ++frames;
        const float volume = audio::Audio::masterVolume();
        EXPECT_LE(g.ambient(), previousAmbient + 1e-6f) << "frame " << frames;
        EXPECT_LE(previousVolume - volume, dt + 1e-5f) << "no faster than 1.0 a second";
        // The first condition also keeps the line below from dividing by zero. The last 0.05 s are
        // left out, where the light may already have reached its end level. Example for T = 1:
        // after 0.5 s the light should be 0.95 - 0.5 * 0.5 = 0.70.
        if (T > 0 && frames * dt < T - 0.05f)
        {
            EXPECT_NEAR(g.ambient(), kStreetLight + (kInteriorLight - kStreetLight) * frames * dt / T, 0.01f);
            EXPECT_GT(g.ambient(), kInteriorLight);
        }
        previousAmbient = g.ambient(), previousVolume = volume;
    }
    // A glide time of 0 still needs one frame to be carried out, hence the larger of T and dt.
    EXPECT_NEAR(frames * dt, std::max(T, dt), dt + 1e-4f) << "the glide takes TimeChange";
    EXPECT_FLOAT_EQ(g.ambient(), kInteriorLight);
    EXPECT_FLOAT_EQ(g.lights->globaltime, 0.0f);
    // in 1 s or more the volume (0.8 to 0.2, 0.6 apart) lands on its quarter; faster it gets as far
    // as 1.0 a second allows
    EXPECT_NEAR(audio::Audio::masterVolume(), std::max(0.2f, 0.8f - frames * dt), 1e-4f);

    g.lights->To_Street_Light();
    // The extra 0.7 s covers the volume's climb from 0.2 to 0.8, which takes 0.6 s at 1.0 a
    // second.
    g.app.seconds(std::max(T, 0.0f) + 0.7f);
    EXPECT_FALSE(g.lights->to_street_light);
    EXPECT_FLOAT_EQ(g.ambient(), kStreetLight);
}

INSTANTIATE_TEST_SUITE_P(Lighting, Glide,
                         testing::Values(GlideCase{"one_second", 1.0f}, GlideCase{"two_seconds", 2.0f},
                                         GlideCase{"no_glide_time_is_at_once", 0.0f}),
                         [](const testing::TestParamInfo<GlideCase>& i)
                         { return std::string(i.param.name); });

TEST(Glide, StartsFromItsFirstLevelNotFromTheCurrentLight)
{
    GlideScene g(1.0f);
    // 0.2 lies outside both levels, so the two possible starts are easy to tell apart: after one
    // frame a glide from the interior level reads about 0.458, one from the current light about
    // 0.213.
    render::Environment::of(g.app.scene()).ambientIntensity = 0.2f;
    g.lights->To_Street_Light();
    g.app.frames(1);
    EXPECT_NEAR(g.ambient(), kInteriorLight + (kStreetLight - kInteriorLight) / 60.0f, 1e-3f);
}

TEST(Glide, TurningBackHalfwayEndsAtTheLevelOfWhereThePlayerNowIs)
{
    GlideScene g(1.0f);
    g.lights->To_Interior_Light();
    g.app.seconds(0.3f);
    g.lights->To_Street_Light(); // stepped back out of the door
    g.app.seconds(1.5f);
    // Both flags must be down: the second request has to cancel the first as well as finish
    // itself, or the two would pull the light towards different levels.
    EXPECT_FALSE(g.lights->to_interior_light);
    EXPECT_FALSE(g.lights->to_street_light);
    EXPECT_FLOAT_EQ(g.ambient(), kStreetLight);
    EXPECT_NEAR(audio::Audio::masterVolume(), 0.8f, 1e-4f);
}

TEST(Glide, WithoutTheGarageTheVolumeIsLeftAlone)
{
    GlideScene g(1.0f, false);
    g.lights->To_Interior_Light();
    g.app.seconds(1.5f);
    EXPECT_FLOAT_EQ(g.ambient(), kInteriorLight);
    EXPECT_NEAR(audio::Audio::masterVolume(), 0.8f, 1e-6f);
}

} // namespace
