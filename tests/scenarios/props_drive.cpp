// Through a row of bins and a gate in the built game (content/scripts/props_drive.txt): the bins
// come loose and tumble, the car carries on through them and pushes the yard's gate open, the
// bins are still lying about 5 s after the knock and gone later, and the gate springs back shut.
#include "RunGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
using scenarios::Dumps;
using scenarios::Has;

// How far the gate stands open, in degrees, from its heading (90 when shut).
float Open(const nlohmann::json& gate)
{
    const float d = std::fmod(std::fabs(gate["heading"].get<float>() - 90.0f), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(PropsScenario, DriveThroughARowOfBinsAndAGateThatSwingsBackShut)
{
    std::ifstream in(KEL_SOURCE_DIR "/content/scripts/props_drive.txt");
    ASSERT_TRUE(in);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto run = scenarios::RunScript(script, {"--seed", "1", "--scene", "2"});

    // the script ends by asking for a bin that has gone: that, and only that, is refused
    ASSERT_FALSE(run.lines.empty()) << run.out;
    for (size_t i = 0; i + 1 < run.lines.size(); ++i)
        ASSERT_FALSE(run.lines[i].contains("error")) << run.lines[i].dump();
    EXPECT_EQ(run.lines.back().value("error", ""), "no object 'Bin_02' in scene 2") << run.out;
    EXPECT_EQ(run.status, 2);

    const auto gate = Dumps(run, "Gate_yard");
    const auto car = Dumps(run, "main_game_car");
    const auto b0 = Dumps(run, "Bin_00"), b1 = Dumps(run, "Bin_01"), b2 = Dumps(run, "Bin_02");
    ASSERT_EQ(gate.size(), 11u) << run.out;
    ASSERT_EQ(b0.size(), 2u);
    ASSERT_EQ(b1.size(), 2u);
    ASSERT_EQ(b2.size(), 2u);
    ASSERT_GE(car.size(), 2u);

    EXPECT_FALSE(Has(gate.front(), "Rigidbody")) << "shut and still scenery before the car";
    EXPECT_FLOAT_EQ(Open(gate.front()), 0.0f);
    EXPECT_TRUE(Has(b0[0], "Rigidbody")) << "knocked loose";
    EXPECT_TRUE(Has(b1[0], "Rigidbody"));
    for (const auto* bin : {&b0, &b1, &b2})
        EXPECT_TRUE(Has((*bin)[1], "Rigidbody")) << "every bin of the row was knocked";
    EXPECT_GT(b0[1]["position"][2].get<float>(), 1061.0f) << "pushed along ahead of the car";

    float widest = 0.0f;
    for (const auto& g : gate)
        widest = std::max(widest, Open(g));
    EXPECT_GT(widest, 60.0f) << "pushed wide open";
    EXPECT_GT(car[car.size() - 2]["position"][2].get<float>(), 1075.0f) << "the car is through, in the yard";
    EXPECT_LT(Open(gate.back()), 3.0f) << "and the gate has sprung back shut";
    EXPECT_TRUE(Has(gate.back(), "HingeJoint")) << "a hinged body for good";
}

} // namespace
