// What a pedestrian does by itself and at a car: the car watch (calm and frightened), the phone
// and the bottle, the talking pairs and the choice of one pre-placed group.
#include "PedestriansFixture.h"

#include "world/AICharacters_talk.h"
#include "world/PeopleGroups.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace pedestrians_test
{
namespace
{
// Runs scenes frame by frame and finds what the pedestrians did by comparing timers, animator
// flags and held objects with their values a frame earlier. The car-watch and idle tests keep
// people in place with Standing and let minutes of game time pass, so that random choices can be
// judged by counts and ranges. The talk and group tests give the spawners a frame or two, then
// examine what is left in the scene. Each test builds its own Fixture from a given seed, so no
// scene carries over.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kGestures[4] = {"hello_anim01", "talk_no_anim", "angry1_anim", "angry2_anim"};

// True while at least one of the four gesture flags is set. It reports a state and not a start, so
// a caller that counts gestures must keep last frame's answer and look for the change.
bool Gesturing(const anim::Animator& a)
{
    for (const char* g : kGestures)
        if (a.GetBool(g)) return true;
    return false;
}

// A pedestrian that stands where it is put: its agent is off, so only its routines act.
AICharacterControl* Standing(Fixture& f, const Vector3& at)
{
    // The frame run here advances the whole scene, not just the new pedestrian. Sixteen calls in a
    // row leave the first one fifteen frames ahead of the last, so people made this way are not in
    // step.
    AICharacterControl* p = f.Pedestrian(at);
    f.frames(1);
    p->agent()->setEnabled(false);
    return p;
}
} // namespace

TEST(PedestrianCarWatch, ParkedCarStopsItBrieflyEveryPassAndNowAndThenDrawsAGesture)
{
    Fixture f(1);
    AICharacterControl* p = Standing(f, {0, 0, 0});
    f.Car({3, 0.7f, 0});
    const anim::Animator& a = *p->m_Animator;
    int brief = 0, gestures = 0, eligible = 0;
    // The start values of -100 let the first gesture and the first pass meet the minimum gaps
    // checked below, as nothing came before them.
    float prevTimer = 0.0f, prevCooldown = 0.0f, t = 0.0f, lastRise = -100.0f, lastPass = -100.0f;
    bool wasGesturing = false, facing = false;
    for (int i = 0; i < 600 * 60; ++i)
    {
        f.frames(1);
        t += kFrame;
        // facing still holds the previous frame's result here, so the turn is checked one frame
        // after a pass. The car stands at +x, so a pedestrian facing it has a forward x close to
        // 1.
        if (facing && p->near_car && p->action_timer > 0.0f)
            EXPECT_GT(p->transform().forward().x, 0.99f) << t;
        const bool gesturing = Gesturing(a);
        if (gesturing && !wasGesturing)
        {
            EXPECT_GE(t - lastRise, 10.1f - 2 * kFrame)
                << "at least 10 s without gestures after one, at " << t;
            lastRise = t;
        }
        wasGesturing = gesturing;
        // What the timer would read had it only counted down: one frame less, and zero once it is
        // at 0.1 or below. A positive reading that differs from this was set anew, which marks a
        // pass. From 0.300 the countdown gives 0.283, so a reading of 0.450 is a pass.
        const float expected = prevTimer - kFrame <= 0.1f ? 0.0f : prevTimer - kFrame;
        const bool pass = p->action_timer > 0.0f && std::fabs(p->action_timer - expected) > 1e-3f;
        const float cooldownBefore = prevCooldown;
        // The previous values are stored before the continue below; otherwise a skipped frame
        // would leave them stale and the next frame would look like a pass.
        prevTimer = p->action_timer;
        prevCooldown = p->reaction_pause_timer;
        facing = pass;
        // A pause set while human_action or "podbor" is on is not counted as a reaction to the
        // car.
        if (!pass || !p->near_car || p->human_action || a.GetBool("podbor")) continue;
        EXPECT_TRUE(p->agent()->isStopped());
        EXPECT_GE(t - lastPass, 2.5f - 2 * kFrame) << "passes come every 2.5 s, at " << t;
        lastPass = t;
        // The pause length tells the two reactions apart: 3.5 to 5 s goes with a gesture, 0.2 to
        // 0.5 s is a brief stop. The lower bounds give way by one frame because the timer may
        // already have been counted down once when it is read.
        if (p->action_timer >= 3.5f - kFrame)
        {
            EXPECT_LE(p->action_timer, 5.0f);
            EXPECT_GT(p->reaction_pause_timer, 9.9f);
            ++gestures;
            ++eligible;
        }
        else
        {
            EXPECT_GE(p->action_timer, 0.2f - kFrame) << "at " << t;
            EXPECT_LE(p->action_timer, 0.5f);
            ++brief;
            // A brief stop counts as a missed chance to gesture only if the cooldown had run out
            // by the frame before. Stops made during the cooldown would otherwise dilute the
            // share.
            if (cooldownBefore <= 0.0f) ++eligible;
        }
    }
    EXPECT_GT(brief, 120);
    ASSERT_GT(eligible, 60);
    // Gestures per pass at which one was possible: 20 gestures and 80 brief stops with no cooldown
    // running give 0.20, inside the accepted 0.09 to 0.30.
    const float share = static_cast<float>(gestures) / static_cast<float>(eligible);
    EXPECT_GT(share, 0.09f) << gestures << " of " << eligible;
    EXPECT_LT(share, 0.30f) << gestures << " of " << eligible;
}

TEST(PedestrianCarWatch, FrightenedOneOnlyFreezesWithinTwoMetres)
{
    Fixture f(5);
    AICharacterControl* p = Standing(f, {0, 0, 0});
    GameObject* car = f.Car({0, 0.7f, -30});
    // The contact is handed over directly, so the car can stay 30 m away and not set off the car
    // watch. Its 3 m/s is enough to frighten without killing.
    Fixture::Hit(*p, *car, 3.0f);
    f.seconds(4.0f);
    ASSERT_TRUE(p->fear);
    const anim::Animator& a = *p->m_Animator;
    // Runs the given time and returns how many freezes began. A countdown only lowers
    // action_timer, so a rise of more than 0.05 marks a new freeze, which must be 0.3 s long and
    // come without gesture, drink, phone or other action.
    auto watch = [&](float seconds)
    {
        int freezes = 0;
        float prev = p->action_timer;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
        {
            f.frames(1);
            if (p->action_timer > prev + 0.05f)
            {
                ++freezes;
                EXPECT_NEAR(p->action_timer, 0.3f, 1e-4f);
            }
            prev = p->action_timer;
            EXPECT_FALSE(Gesturing(a) || a.GetBool("drink") || a.GetBool("phone_look") ||
                         a.GetBool("podbor") || p->human_action);
        }
        return freezes;
    };
    car->transform().setPosition({3.0f, 0.7f, 0}); // inside the calm 4 m, outside the frightened 2 m
    EXPECT_EQ(watch(30.0f), 0);
    car->transform().setPosition({1.5f, 0.7f, 0});
    const int freezes = watch(120.0f);
    // At one freeze a second, 120 s give about 120. The upper bound leaves room for one more at
    // the edge of the window.
    EXPECT_GE(freezes, 110) << "once a second";
    EXPECT_LE(freezes, 121);
}

TEST(PedestrianIdle, PhoneForWholeSecondsAndBottleInTheRightHand)
{
    Fixture f(7);
    std::vector<AICharacterControl*> people;
    for (int i = 0; i < 16; ++i)
        people.push_back(
            Standing(f, {static_cast<float>(i % 4) * 5.0f, 0, static_cast<float>(i / 4) * 5.0f}));
    std::set<int> pauses;
    int phones = 0, bottles = 0;
    std::vector<bool> phoning(people.size(), false), drinking(people.size(), false);
    for (int frame = 0; frame < 500 * 60; ++frame)
    {
        f.frames(1);
        for (size_t i = 0; i < people.size(); ++i)
        {
            AICharacterControl& p = *people[i];
            const bool phone = p.m_Animator->GetBool("phone_look");
            if (phone && !phoning[i])
            {
                ++phones;
                // The length is whole only in the frame the pause begins, before the countdown
                // takes anything off, so it is read on the flag's rising edge.
                const float t = p.action_timer;
                EXPECT_EQ(t, std::floor(t)) << "a whole number of seconds";
                EXPECT_GE(t, 4.0f);
                EXPECT_LE(t, 19.0f);
                pauses.insert(static_cast<int>(t));
                ASSERT_TRUE(p.this_my_phone);
                EXPECT_EQ(p.this_my_phone->transform().parent(), &p.my_right_hand->transform());
            }
            if (!phone && phoning[i]) EXPECT_FALSE(p.this_my_phone) << "the phone goes when the pause ends";
            phoning[i] = phone;
            const bool bottle = static_cast<bool>(p.this_my_bootle);
            if (bottle && !drinking[i])
            {
                ++bottles;
                EXPECT_EQ(p.this_my_bootle->transform().parent(), &p.my_right_hand->transform());
                EXPECT_GT(p.action_timer, 4.5f);
            }
            drinking[i] = bottle;
        }
    }
    EXPECT_GT(phones, 40);
    EXPECT_GT(bottles, 40);
    // Range checks alone would pass if every pause were equal; the shortest and longest seen must
    // also lie near the two ends of 4 to 19 s.
    EXPECT_LE(*pauses.begin(), 6);
    EXPECT_GE(*pauses.rbegin(), 17);
}

TEST(PedestrianTalk, PairTalksWholeSecondsThenBothWalkOffTogether)
{
    Fixture f(9);
    std::vector<int> pairs;
    for (int i = 0; i < 24; ++i)
    {
        GameObject* s = f.scene().createObject("Talk_pair");
        GameObject* a = f.scene().createObject("AI_1_point", &s->transform());
        GameObject* b = f.scene().createObject("AI_2_point", &s->transform());
        // Pairs stand 4 m apart along x, from -48 to 44, with the partners at z = -0.7 and 0.7.
        // The second is turned by 180 degrees to face the first.
        a->transform().setPosition({i * 4.0f - 48.0f, 0, -0.7f});
        b->transform().setPosition({i * 4.0f - 48.0f, 0, 0.7f});
        b->transform().setRotation(engine::Euler(0, 180, 0));
        auto* talk = s->addComponent<AICharacters_talk>();
        talk->humansPrefabs = wiring::WalkingPedestrianTemplates();
        talk->AI_1_point = a;
        talk->AI_2_point = b;
        pairs.push_back(i);
    }
    f.frames(2);
    for (GameObject* o : f.scene().roots())
        EXPECT_NE(o->name(), "Talk_pair") << "each spawner removes itself";
    std::set<int> times;
    std::vector<std::pair<AICharacterControl*, AICharacterControl*>> people(pairs.size(), {nullptr, nullptr});
    float longest = 0.0f;
    for (AICharacterControl* p : f.scene().findObjectsOfType<AICharacterControl>())
    {
        const Vector3 at = p->transform().position();
        // Undoes the placement above to find the pair from the position: x = -40 gives (-40 + 48)
        // / 4 = 2. The sign of z then tells the partners apart.
        const int i = static_cast<int>(std::lround((at.x + 48.0f) / 4.0f));
        ASSERT_GE(i, 0);
        ASSERT_LT(i, static_cast<int>(pairs.size()));
        (at.z < 0 ? people[i].first : people[i].second) = p;
        EXPECT_TRUE(p->talk_mode);
        EXPECT_TRUE(p->agent()->isStopped());
        const float time = std::round(p->talk_timer);
        EXPECT_NEAR(p->talk_timer, time, 3 * kFrame) << "a whole number of seconds, less the frames gone";
        EXPECT_GE(time, 12.0f);
        EXPECT_LE(time, 44.0f);
        times.insert(static_cast<int>(time));
        longest = std::max(longest, time);
    }
    for (auto& [a, b] : people)
    {
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->talk_timer, b->talk_timer) << "a pair stops talking together";
    }
    EXPECT_GE(times.size(), 8u);

    // both of a pair stand while they talk and set off in the same frame
    std::vector<int> walkFrame(people.size() * 2, -1);
    // Runs one second past the longest talk, so even the last pair has time to set off. The first
    // frame in which someone neither talks nor stands stopped is kept; -1 means it never came.
    for (int frame = 0; frame < static_cast<int>((longest + 1.0f) * 60); ++frame)
    {
        f.frames(1);
        for (size_t i = 0; i < people.size(); ++i)
            for (int k = 0; k < 2; ++k)
            {
                AICharacterControl* p = k ? people[i].second : people[i].first;
                if (walkFrame[i * 2 + k] < 0 && !p->agent()->isStopped() && !p->talk_mode)
                    walkFrame[i * 2 + k] = frame;
            }
    }
    for (size_t i = 0; i < people.size(); ++i)
    {
        EXPECT_GE(walkFrame[i * 2], 0);
        EXPECT_NEAR(walkFrame[i * 2], walkFrame[i * 2 + 1], 1) << "pair " << i;
    }
}

TEST(PeopleGroupsChoice, FourGroupsLeaveExactlyOne)
{
    std::set<int> kept;
    for (uint64_t seed = 1; seed <= 8; ++seed)
    {
        Fixture f(seed, false);
        GameObject* holder = f.scene().createObject("PeopleGroups");
        auto* groups = holder->addComponent<PeopleGroups>();
        // These references turn false when their group is destroyed, so the test can count the
        // survivors after the choice.
        std::vector<engine::Ref<GameObject>> made;
        for (int g = 0; g < 4; ++g)
        {
            GameObject* group =
                f.scene().createObject("People_group_" + std::to_string(g), &holder->transform());
            f.scene().createObject("Someone", &group->transform());
            group->setActive(false);
            groups->Groups.emplace_back(group);
            made.emplace_back(group);
        }
        f.frames(1);
        int left = 0;
        for (int g = 0; g < 4; ++g)
            if (made[g])
            {
                ++left;
                EXPECT_EQ(g, groups->random_i);
                EXPECT_TRUE(made[g]->activeInHierarchy());
            }
        EXPECT_EQ(left, 1) << "seed " << seed;
        kept.insert(groups->random_i);
    }
    EXPECT_GE(kept.size(), 3u) << "the group is drawn at random";

    Fixture empty(1, false);
    empty.scene().createObject("PeopleGroups")->addComponent<PeopleGroups>();
    empty.frames(2); // nothing to choose from: nothing happens
}

} // namespace pedestrians_test
