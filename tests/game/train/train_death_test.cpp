// The train in the wired town: a new game's player on the platform sets off the intro run; a
// player beside the standing intro train lives, is run over once the train pulls out faster than
// 4 m/s, lies there until the death sequence 1.5 s later shows the death panel, and the same
// train never kills again.
#include "TrainFixture.h"

#include "core/Game_controller.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/WiredTown.h"

#include <gtest/gtest.h>

namespace
{
using namespace train_test;

struct Town
{
    testing_support::WiredTown app{"train-death"};
    Train_controller* trains = nullptr;
    Game_controller* gc = nullptr;

    Town()
    {
        app.frames(1);
        engine::Scene& s = app.scene();
        if (GameObject* h = s.findAny("Train_controller")) trains = h->getComponent<Train_controller>();
        if (GameObject* h = s.findAny("Game_controller")) gc = h->getComponent<Game_controller>();
    }
    GameObject* player() { return gc->main_game_player.get(); }
    bool dying() { return player()->getComponent<anim::Animator>()->GetBool("Death"); }
    float radius() { return player()->getComponent<physics::CapsuleCollider>()->radius(); }
    bool panelShown() { return gc->UI_death_panel && gc->UI_death_panel->activeSelf(); }
    // on the ballast between the tracks, inside train 1's trigger but clear of its sides
    void standBesideTrain1(float z)
    {
        player()->transform().setPosition({641.6f, 20.6f, z});
        physics::SettleBody(*player());
    }
};

TEST(TrainDeath, StandingTrainSparesThePlayerAMovingOneKillsOnceAndTheDeathScreenFollows)
{
    Town t;
    ASSERT_TRUE(t.trains && t.gc && t.player());
    t.app.frames(2);
    ASSERT_TRUE(t.trains->train3D_1)
        << "a new game's player starts on the platform, which calls the intro train";
    GameObject* train = t.trains->train3D_1.get();
    EXPECT_FLOAT_EQ(train->transform().position().z, 1046.0f);
    auto* death = train->getComponent<Train_death_collider>();
    ASSERT_TRUE(death);

    t.standBesideTrain1(1000.0f);
    t.app.seconds(3.0f);
    EXPECT_TRUE(death->train_trigger) << "the player is inside the train's trigger";
    EXPECT_FALSE(t.dying()) << "a standing train kills nobody";
    const float radius = t.radius();

    float speedAtDeath = 0.0f;
    bool died = false;
    for (int i = 0; i < 30 * 60 && !died; ++i)
    {
        t.app.frames(1);
        ASSERT_FALSE(t.panelShown());
        died = t.dying();
        if (!died) EXPECT_LE(death->my_speed, Train_death_collider::kDeadlySpeed) << "still alive";
        speedAtDeath = death->my_speed;
    }
    ASSERT_TRUE(died);
    EXPECT_GT(speedAtDeath, 4.0f);
    EXPECT_LT(speedAtDeath, 4.5f) << "run over as soon as the train is faster than 4 m/s";
    EXPECT_FLOAT_EQ(t.radius(), radius * 3.0f) << "the death pose takes the big capsule";
    EXPECT_TRUE(death->this_train_player_death);

    t.app.seconds(1.4f);
    EXPECT_FALSE(t.panelShown()) << "the death sequence waits 1.5 s";
    t.app.seconds(0.2f);
    EXPECT_TRUE(t.panelShown()) << "then the death panel shows";
    EXPECT_FALSE(t.gc->player_death) << "the town controller has run the death sequence";
    EXPECT_FLOAT_EQ(t.radius(), radius);

    // the same train, still moving past, never kills again
    t.player()->getComponent<anim::Animator>()->SetBool("Death", false);
    for (int i = 0; i < 3; ++i)
    {
        t.standBesideTrain1(train->transform().position().z - 60.0f);
        t.app.seconds(1.0f);
        EXPECT_FALSE(t.dying());
        EXPECT_FALSE(t.gc->player_death);
    }
}

} // namespace
