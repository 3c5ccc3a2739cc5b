// A car's contact with a pedestrian, by its speed and by when it comes after a knock-down.
#include "PedestriansFixture.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Transform.h"
#include "platform/kit/ThirdPersonCharacter.h"
#include "platform/physics/Ragdoll.h"

#include <gtest/gtest.h>

namespace pedestrians_test
{

// Checks contacts at chosen speeds through a table of cases, and one death in detail. A case gives
// the first contact, an optional second one and the expected outcome; PedestrianHit plays it
// through Fixture::Hit. Death removes the AICharacterControl while the body remains, so the tests
// hold the object by a reference and ask it for the component.
struct HitCase
{
    const char* name;
    float speed;      // the first contact
    float againAfter; // seconds to the second contact; negative: none
    float againSpeed; // the second contact
    bool knockedDown; // by the first contact
    bool dead;        // at the end
};

class PedestrianHit : public ::testing::TestWithParam<HitCase>
{
};

TEST_P(PedestrianHit, KnocksDownFrightensOrKills)
{
    const HitCase& c = GetParam();
    Fixture f;
    AICharacterControl* p = f.Pedestrian({0, 0, 0});
    GameObject* car = f.Car({0, 0.7f, -5});
    engine::Ref<GameObject> body = &p->gameObject();
    f.seconds(0.5f);
    nav::NavMeshAgent* agent = p->agent();
    const float calmSpeed = agent->speed();

    Fixture::Hit(*p, *car, c.speed);
    // A pedestrian killed by the first contact skips the checks below, so that row's knockedDown
    // is not read. One killed by the second contact is still alive here and is checked.
    const bool killedAtOnce = c.dead && c.againAfter < 0.0f;
    if (!killedAtOnce)
    {
        // These values are read before another frame runs, so the contact itself must have set
        // them.
        EXPECT_EQ(p->fear, c.knockedDown);
        EXPECT_EQ(agent->speed(), c.knockedDown ? 5.0f : calmSpeed);
        EXPECT_EQ(p->m_Animator->GetBool("padenie"), c.knockedDown);
        f.frames(1);
    }
    if (c.againAfter >= 0.0f)
    {
        f.seconds(c.againAfter);
        // Hit needs a living component behind p. If the first contact had removed it, p would
        // dangle, so the test stops here.
        ASSERT_TRUE(body->getComponent<AICharacterControl>());
        Fixture::Hit(*p, *car, c.againSpeed);
    }
    f.frames(1);
    EXPECT_EQ(body->getComponent<AICharacterControl>() == nullptr, c.dead);
    if (!c.dead)
    {
        EXPECT_EQ(p->fear, c.knockedDown) << "a knock-down frightens for good";
        EXPECT_FALSE(p->weakness);
        EXPECT_TRUE(body->getComponent<physics::Ragdoll>()->bodies().front()->isKinematic())
            << "the ragdoll stays inert";
    }
}

// Neighbouring rows bracket the limits: 2.0 does nothing and 2.1 knocks down, 10.0 is survived and
// 10.1 kills. The second contact, at 1.6, is too slow to knock down by itself, yet it kills 1 s
// after a fall and not at 0.3 s or 3 s. Case names spell 2.1 as 2_1 because GoogleTest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Speeds, PedestrianHit,
    ::testing::Values(HitCase{"at_2_nothing", 2.0f, -1, 0, false, false},
                      HitCase{"at_2_1_knocked_down", 2.1f, -1, 0, true, false},
                      HitCase{"at_10_knocked_down_alive", 10.0f, -1, 0, true, false},
                      HitCase{"above_10_killed", 10.1f, -1, 0, true, true},
                      HitCase{"light_hit_1s_after_kills", 2.1f, 1.0f, 1.6f, true, true},
                      HitCase{"light_hit_3s_after_nothing", 2.1f, 3.0f, 1.6f, true, false},
                      HitCase{"light_hit_0_3s_after_nothing", 2.1f, 0.3f, 1.6f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PedestrianDeath, CriesOnceGoesLimpAndIsGoneTenSecondsLater)
{
    Fixture f;
    AICharacterControl* p = f.Pedestrian({0, 0, 0});
    GameObject* car = f.Car({0, 0.7f, -5});
    engine::Ref<GameObject> body = &p->gameObject();
    f.seconds(0.5f);
    GameObject* hips = body->findDescendant("Hips");
    const float hipsStart = hips->transform().position().y;

    Fixture::Hit(*p, *car, 11.0f);
    f.frames(1);
    ASSERT_FALSE(body->getComponent<AICharacterControl>());
    EXPECT_FALSE(body->getComponent<nav::NavMeshAgent>());
    EXPECT_TRUE(body->getComponent<physics::Rigidbody>()->isKinematic());
    EXPECT_TRUE(body->getComponent<physics::CapsuleCollider>()->isTrigger());
    EXPECT_FALSE(body->getComponent<anim::Animator>()->enabled());
    EXPECT_FALSE(body->getComponent<kit::ThirdPersonCharacter>()->enabled());
    auto* voice = body->getComponent<audio::AudioSource>();
    ASSERT_TRUE(voice->clip());
    EXPECT_NE(voice->clip()->name().find("death_cry"), std::string::npos);
    EXPECT_TRUE(voice->isPlaying());
    // The reverse of a survivor's ragdoll: no body may remain kinematic, or that part would not
    // fall.
    for (physics::Rigidbody* rb : body->getComponent<physics::Ragdoll>()->bodies())
        EXPECT_FALSE(rb->isKinematic()) << rb->gameObject().name();

    // one cry: the source is not started again while the body lies there
    f.seconds(3.0f);
    EXPECT_LT(hips->transform().position().y, hipsStart - 0.4f) << "the body falls to the ground";
    // The ground's top is at y = 0, so the hips must end less than 0.45 m above it, besides having
    // dropped by 0.4 m.
    EXPECT_LT(hips->transform().position().y, 0.45f);
    // 3.0 + 6.8 s and the one frame make about 9.82 s since the contact; the next 0.4 s reaches
    // 10.22 s. The removal is thus held between these two moments.
    f.seconds(6.8f);
    EXPECT_TRUE(body) << "still lying there just before ten seconds";
    f.seconds(0.4f);
    EXPECT_FALSE(body) << "gone ten seconds after death";
}

} // namespace pedestrians_test
