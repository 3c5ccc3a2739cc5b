// Timed routines and delayed calls by name.
#include "support/TestApp.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestApp;

namespace
{
// Runs coroutine routines and named delayed calls on a component and checks how far each has got
// after a set stretch of game time. Saver and Chain do nothing but count their own resumes and
// calls, so a test starts one by name, lets TestApp advance frames or seconds, then compares the
// counter with the number of waits that fit. The names must be bound in Awake before a test can
// start or invoke by string. Counters rise before the wait, so a start already counts as one.
struct Saver : Component
{
    int saves = 0;
    int delayed = 0;
    int frames = 0;
    bool requestDone = false;
    void Awake() override
    {
        // Binds the string that StartRoutine and IsRoutineRunning are given to the coroutine
        // member. Routines handed over as a Routine object, such as CountFrames, need no such
        // entry.
        RegisterRoutine("Save_money_diamond", &Saver::Save_money_diamond);
        Expose("Destroystart", &Saver::Destroystart);
    }
    Routine Save_money_diamond()
    {
        for (;;)
        {
            ++saves;
            co_await WaitSeconds(2.0f);
        }
    }
    Routine CountFrames()
    {
        for (;;)
        {
            ++frames;
            co_await NextFrame();
        }
    }
    // Has no awaiter methods of its own, just isDone(), so co_await on it works through the
    // engine's adaptation of pollable types.
    struct FakeRequest
    {
        bool* done;
        bool isDone() const { return *done; }
    };
    // Both pointers are copied into the coroutine frame and used after the wait, so what they
    // point to must outlive it. The body ends after one resume, which is what lets the routine
    // stop counting as running.
    Routine AwaitRequest(bool* flag, int* resumed)
    {
        co_await FakeRequest{flag};
        ++*resumed;
    }
    void Destroystart() { ++delayed; }
};
} // namespace

TEST(Routines, WaitSecondsCountsGameTime)
{
    Saver* s = nullptr;
    TestApp app([&](Scene& sc) { s = sc.createObject("Game_controller")->addComponent<Saver>(); });
    s->StartRoutine("Save_money_diamond");
    EXPECT_EQ(s->saves, 1) << "a routine runs at once up to its first wait";
    app.seconds(1.9f);
    EXPECT_EQ(s->saves, 1);
    app.seconds(0.2f);
    EXPECT_EQ(s->saves, 2);
    // Game time is now 8.1 s, so saves fell at 0, 2, 4, 6 and 8 s: five in total.
    app.seconds(6.0f);
    EXPECT_EQ(s->saves, 5);
}

TEST(Routines, StopRoutineDeactivationAndDestructionEndThem)
{
    struct Case
    {
        const char* name;
        std::function<void(Saver&)> end;
    };
    // The first three endings leave the component alive with its counter readable; the last two
    // take it away.
    const std::vector<Case> cases{
        {"StopRoutine", [](Saver& s) { s.StopRoutine("Save_money_diamond"); }},
        {"StopAllRoutines", [](Saver& s) { s.StopAllRoutines(); }},
        {"deactivated", [](Saver& s) { s.gameObject().setActive(false); }},
        {"component destroyed", [](Saver& s) { Destroy(&s); }},
        {"object destroyed", [](Saver& s) { Destroy(&s.gameObject()); }},
    };
    for (const auto& c : cases)
    {
        Saver* s = nullptr;
        TestApp app([&](Scene& sc) { s = sc.createObject("Game_controller")->addComponent<Saver>(); });
        s->StartRoutine("Save_money_diamond");
        s->StartRoutine("frames", s->CountFrames());
        app.frames(1);
        EXPECT_TRUE(s->IsRoutineRunning("Save_money_diamond")) << c.name;
        // Taken before the ending runs, because the raw pointer may dangle afterwards and must not
        // be used again.
        Ref<Saver> ref(s);
        // The five seconds below would bring two more saves, at 2 and 4 s, if the routine were
        // still alive.
        const int before = s->saves;
        c.end(*s);
        app.seconds(5.0f); // a destroyed owner's routine must never resume (the sanitizer build checks)
        if (ref)
        {
            EXPECT_FALSE(ref->IsRoutineRunning("Save_money_diamond")) << c.name;
            EXPECT_EQ(ref->saves, before) << c.name;
        }
    }
}

TEST(Routines, NextFrameAndAnyPollableAwaitable)
{
    Saver* s = nullptr;
    TestApp app([&](Scene& sc) { s = sc.createObject("x")->addComponent<Saver>(); });
    s->StartRoutine("frames", s->CountFrames());
    app.frames(10);
    // One count from the start itself plus one for each of the ten frames.
    EXPECT_EQ(s->frames, 11);
    bool done = false;
    int resumed = 0;
    s->StartRoutine("request", s->AwaitRequest(&done, &resumed));
    app.frames(5);
    EXPECT_EQ(resumed, 0);
    done = true;
    app.frames(1);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(s->IsRoutineRunning("request"));
}

namespace
{
// Each link starts the next one in its first run (so routines start inside a routine's start),
// then ticks at its own period; the first link also starts one more on its second tick (a
// routine started in the middle of the frame's pass).
struct Chain : engine::Component
{
    // Twenty zeros. The parenthesised size form is needed, since braces would make a list of the
    // two numbers 20 and 0.
    std::vector<int> ticks = std::vector<int>(20, 0);
    int lateTicks = 0;
    // The next link is started before this one reaches its own wait, so starting link 0 nests
    // twenty starts deep and stops at depth 19.
    Routine Link(int depth)
    {
        if (depth + 1 < static_cast<int>(ticks.size()))
            StartRoutine("link" + std::to_string(depth + 1), Link(depth + 1));
        for (;;)
        {
            // The counter passes 2 once, so the late routine is started a single time, at 0.5 s.
            if (++ticks[static_cast<size_t>(depth)] == 2 && depth == 0) StartRoutine("late", Late());
            co_await WaitSeconds(0.5f * static_cast<float>(depth + 1));
        }
    }
    Routine Late()
    {
        for (;;)
        {
            ++lateTicks;
            co_await WaitSeconds(1.0f);
        }
    }
};
} // namespace

TEST(Routines, RoutinesStartedByRoutinesKeepTheirOwnWaits)
{
    Chain* c = nullptr;
    TestApp app([&](Scene& sc) { c = sc.createObject("x")->addComponent<Chain>(); });
    c->StartRoutine("link0", c->Link(0));
    app.seconds(3.25f); // no link's tick falls on the last frame
    // 3.25 / (0.5 * (d + 1)) equals 13 / (2d + 2), and integer division drops the unfinished
    // period. Link 0 gives 1 + 6 = 7, link 5 gives 1 + 1 = 2, and from link 6 on just the first
    // run counts.
    for (int d = 0; d < 20; ++d)
        EXPECT_EQ(c->ticks[static_cast<size_t>(d)], 1 + 13 / (2 * d + 2))
            << "link " << d;    // 1 + 3.25 s / period
    EXPECT_EQ(c->lateTicks, 3); // at 0.5, 1.5 and 2.5 s
}

TEST(DelayedCalls, InvokeByNameAndCancel)
{
    Saver* s = nullptr;
    TestApp app([&](Scene& sc) { s = sc.createObject("x")->addComponent<Saver>(); });
    s->Invoke("Destroystart", 1.0f);
    EXPECT_TRUE(s->IsInvoking("Destroystart"));
    app.seconds(0.95f);
    EXPECT_EQ(s->delayed, 0);
    app.seconds(0.1f);
    EXPECT_EQ(s->delayed, 1);
    s->Invoke("Destroystart", 0.5f);
    s->CancelInvoke("Destroystart");
    app.seconds(1.0f);
    EXPECT_EQ(s->delayed, 1);
    s->InvokeRepeating("Destroystart", 0.0f, 1.0f);
    app.seconds(3.05f);
    // With no initial delay the repeats fall at 0, 1, 2 and 3 s, adding four to the one call
    // already made.
    EXPECT_EQ(s->delayed, 5);
}

TEST(DelayedCalls, AnEarlierCallQueuedAfterALaterOneRunsOnTime)
{
    Saver* s = nullptr;
    TestApp app([&](Scene& sc) { s = sc.createObject("x")->addComponent<Saver>(); });
    // Due at 5.0 s. The second call is queued at 0.5 s and due at 1.0 s, so a queue served purely
    // in order of arrival would hold it back; by 1.1 s it must have run.
    s->Invoke("Destroystart", 5.0f);
    app.seconds(0.5f);
    s->Invoke("Destroystart", 0.5f); // due before the one already waiting
    app.seconds(0.6f);
    EXPECT_EQ(s->delayed, 1);
    app.seconds(4.0f);
    EXPECT_EQ(s->delayed, 2);
}
