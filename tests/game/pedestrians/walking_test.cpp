// A pedestrian walks the mesh to random points, with a gait that matches its speed.
#include "PedestriansFixture.h"

#include "platform/engine/Transform.h"
#include "platform/kit/ThirdPersonCharacter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pedestrians_test
{

TEST(PedestrianWalking, WalksToRandomPointsOfTheMeshWithinItsBounds)
{
    Fixture f;
    AICharacterControl* p = f.Pedestrian({0, 0, 0});
    GameObject& o = p->gameObject();
    float travelled = 0.0f;
    Vector3 last = o.transform().position();
    for (int i = 0; i < 20 * 60; ++i)
    {
        f.frames(1);
        const Vector3 now = o.transform().position();
        ASSERT_TRUE(std::isfinite(now.x) && std::isfinite(now.y) && std::isfinite(now.z)) << "frame " << i;
        travelled += engine::Distance(now, last);
        last = now;
    }
    EXPECT_GT(travelled, 10.0f);
    EXPECT_NEAR(p->boundsSize, std::sqrt(2.0f) * 200.0f, 5.0f); // the mesh's own diagonal
    EXPECT_LE(std::fabs(last.x), 100.0f);
    EXPECT_LE(std::fabs(last.z), 100.0f);
}

} // namespace pedestrians_test
