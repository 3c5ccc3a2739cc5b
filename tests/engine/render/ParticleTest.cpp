// Particle effects on the CPU: play, stop, bursts, lifetimes, one-shot effects ending by themselves.
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace render;

namespace
{

// The flag is set after the component is added but before a frame runs, so the tests rely on it
// being read later than addComponent.
ParticleSystem* Effect(testing_support::TestApp& app, bool playOnAwake)
{
    auto* o = app.scene().createObject("sparks");
    auto* ps = o->addComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    return ps;
}

TEST(Particles, PlayStopAndFadeOut)
{
    testing_support::TestApp app;
    ParticleSystem* ps = Effect(app, false);
    ps->emissionRate = 60.0f;
    ps->lifetime = 0.5f;
    ps->playOnAwake = false;
    // An emission rate alone must not produce particles; that takes play().
    app.frames(10);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->play();
    // A quarter second is shorter than the 0.5 s lifetime, so no particle has expired yet and the
    // count equals the number emitted.
    app.seconds(0.25f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NEAR(ps->particleCount(), 15, 2); // 60 per second for a quarter second

    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive()); // the live ones fade out
    // Twice the lifetime, so even the youngest particle is gone.
    app.seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST(Particles, BurstsFallUnderGravityAndRespectTheCap)
{
    testing_support::TestApp app;
    ParticleSystem* ps = Effect(app, false);
    ps->gravity = {0, -10, 0};
    ps->speed = 0.0f;
    ps->lifetime = 10.0f;
    ps->maxParticles = 50;
    app.frames(1);
    // A burst works without play(); 30 of the 80 are dropped at the cap.
    ps->emit(80);
    EXPECT_EQ(ps->particleCount(), 50);
    app.seconds(1.0f);
    // With zero start speed gravity alone moves them: 0.5 * 10 * 1 = 5 down. The slack allows for
    // stepping frame by frame.
    for (const Particle& p : ps->particles())
        EXPECT_NEAR(p.position.y, -5.0f, 0.3f); // half g t squared
    // Passing true clears the live particles at once, with no frame in between.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Particles, OneShotEffectStopsAfterItsDuration)
{
    testing_support::TestApp app;
    ParticleSystem* ps = Effect(app, true);
    ps->loop = false;
    ps->duration = 0.5f;
    app.frames(1);
    EXPECT_TRUE(ps->isPlaying());
    // Past the 0.5 s duration; nothing calls stop().
    app.seconds(0.6f);
    EXPECT_FALSE(ps->isPlaying());
}

} // namespace
