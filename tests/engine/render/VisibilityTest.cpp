// Which renderers an enabled camera sees, headless: frustum, culling mask and the far distance
// per layer (0 meaning the camera's far plane).
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace render;
using engine::Vector3;

namespace
{

struct Stage
{
    testing_support::TestApp app;
    Camera* camera = nullptr;
    std::shared_ptr<Mesh> box = Mesh::Box(Vector3(1.0f));
    std::shared_ptr<Material> paint = Material::Create("paint");

    Stage()
    {
        auto* o = app.scene().createObject("Main Camera");
        o->setTag("MainCamera");
        camera = o->addComponent<Camera>(); // at the origin looking along +z
        camera->setFarClip(500.0f);
        app.frames(1);
    }
    MeshRenderer* place(const Vector3& at, int layer = 0)
    {
        auto* o = app.scene().createObject("piece");
        o->transform().setPosition(at);
        o->setLayer(layer);
        return o->addComponent<MeshRenderer>(box, paint);
    }
};

struct CullCase
{
    const char* name;
    Vector3 position;
    int layer;
    float layerDistance; // set on the renderer's layer
    bool visible;
    friend void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }
};

class LayerCullDistance : public testing::TestWithParam<CullCase>
{
};

TEST_P(LayerCullDistance, DecidesVisibility)
{
    const CullCase& c = GetParam();
    Stage s;
    s.camera->setLayerCullDistance(c.layer, c.layerDistance);
    MeshRenderer* r = s.place(c.position, c.layer);
    EXPECT_EQ(isVisibleToAnyCamera(*r), c.visible);
    EXPECT_EQ(r->isVisible(), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, LayerCullDistance,
    testing::Values(CullCase{"near_within_layer_distance", {0, 0, 40}, 8, 60.0f, true},
                    CullCase{"beyond_layer_distance", {0, 0, 80}, 8, 60.0f, false},
                    // the distance is measured to the nearest point of the box, not its centre
                    CullCase{"box_edge_inside_distance", {0, 0, 60.4f}, 8, 60.0f, true},
                    CullCase{"zero_means_far_plane", {0, 0, 450}, 8, 0.0f, true},
                    CullCase{"zero_still_stops_at_far_plane", {0, 0, 520}, 8, 0.0f, false},
                    CullCase{"other_layer_unaffected", {0, 0, 80}, 3, 0.0f, true},
                    CullCase{"behind_the_camera", {0, 0, -10}, 0, 0.0f, false},
                    CullCase{"outside_the_side_of_the_frustum", {60, 0, 20}, 0, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Visibility, OnlyEnabledCamerasAndRenderersCount)
{
    Stage s;
    MeshRenderer* r = s.place({0, 0, 20});
    EXPECT_TRUE(isVisibleToAnyCamera(*r));

    r->setEnabled(false);
    EXPECT_FALSE(isVisibleToAnyCamera(*r));
    r->setEnabled(true);

    s.camera->setEnabled(false);
    EXPECT_FALSE(isVisibleToAnyCamera(*r));

    // a second camera, the minimap's, looking down from above sees it again
    auto* top = s.app.scene().createObject("Minimap camera");
    top->transform().setPosition({0, 100, 20});
    top->transform().setEulerAngles({90, 0, 0});
    auto* mini = top->addComponent<Camera>();
    mini->setProjection(Projection::Orthographic);
    mini->setOrthographicSize(30.0f);
    mini->setTarget(RenderTexture::Create(256, 256));
    EXPECT_TRUE(isVisibleToAnyCamera(*r));

    r->gameObject().setActive(false);
    EXPECT_FALSE(isVisibleToAnyCamera(*r));
}

TEST(Visibility, CullingMaskHidesLayers)
{
    Stage s;
    MeshRenderer* ui = s.place({0, 0, 10}, 5);
    s.camera->setCullingMask(~(1u << 5));
    EXPECT_FALSE(isVisibleToAnyCamera(*ui));
    EXPECT_TRUE(isVisibleToAnyCamera(*s.place({0, 0, 10}, 4)));
}

TEST(Visibility, FollowsTheCameraAndTheObject)
{
    Stage s;
    MeshRenderer* r = s.place({0, 0, 30});
    s.camera->transform().setEulerAngles({0, 180, 0}); // turned round
    EXPECT_FALSE(isVisibleToAnyCamera(*r));
    r->transform().setPosition({0, 0, -30});
    EXPECT_TRUE(isVisibleToAnyCamera(*r));
    // a big object whose centre is behind the camera but which reaches in front of it
    r->transform().setPosition({0, 0, 5});
    r->transform().setLocalScale({1, 1, 20});
    EXPECT_TRUE(isVisibleToAnyCamera(*r));
}

TEST(Visibility, ViewportPointsAndOrder)
{
    Stage s;
    const Vector3 p = s.camera->worldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    // x right and y up in the engine stay right and up on the screen
    EXPECT_GT(s.camera->worldToViewportPoint({2, 0, 10}).x, 0.5f);
    EXPECT_GT(s.camera->worldToViewportPoint({0, 2, 10}).y, 0.5f);

    auto* late = s.app.scene().createObject("overlay camera")->addComponent<Camera>();
    late->setDepth(5.0f);
    auto* early = s.app.scene().createObject("background camera")->addComponent<Camera>();
    early->setDepth(-1.0f);
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], early);
    EXPECT_EQ(all[2], late);
    EXPECT_EQ(Camera::main(), s.camera);
}

} // namespace
