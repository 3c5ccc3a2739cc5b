// The procedural meshes: faces wound outward (a wrong winding makes the renderer cull the
// visible side), sensible bounds, and outlines capped without holes.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace render;
using engine::Vector2;
using engine::Vector3;

namespace
{

// Holds a factory rather than a finished mesh, so the mesh is built when the test body calls make.
struct Shape
{
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size; // expected bounds size
    // googletest finds this by argument-dependent lookup and prints the name for a failing case;
    // without it the report would show the struct's raw bytes.
    friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
};

class ClosedShapes : public testing::TestWithParam<Shape>
{
};

TEST_P(ClosedShapes, FacesPointOutwardAndBoundsFit)
{
    const auto mesh = GetParam().make();
    // An empty mesh would skip the loop and its checks, and a count not divisible by three would
    // send i + 2 past the end. Both therefore stop the test here.
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    const Vector3 centre = mesh->bounds().center();
    double area = 0.0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3)
    {
        const Vector3 a = mesh->vertices[mesh->indices[i]].position;
        const Vector3 b = mesh->vertices[mesh->indices[i + 1]].position;
        const Vector3 c = mesh->vertices[mesh->indices[i + 2]].position;
        // The length of this cross product is twice the triangle's area, hence the 0.5 below.
        // Swapping two indices flips its sign, which is how a wrong winding shows up.
        const Vector3 n = glm::cross(b - a, c - a);
        area += glm::length(n) * 0.5;
        // With almost no length the direction is rounding noise, so the sign of the dot products
        // below would mean nothing.
        if (glm::length(n) < 1e-7f) continue; // pole triangles collapse to slivers
        // every shape here is convex, so each face looks away from the centre
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
        // and the stored normals agree with the winding
        EXPECT_GT(glm::dot(n, mesh->vertices[mesh->indices[i]].normal), 0.0f) << "triangle " << i / 3;
    }
    // Exactly flat triangles are skipped above, so a mesh made of nothing else would reach this
    // point unchecked; its zero area gives it away.
    EXPECT_GT(area, 0.0);
    const Vector3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-3f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-3f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-3f);
}

// Round shapes reach their full width when vertices land on the x and z axes. A ring of 16 or 24
// that starts on an axis does this because the count divides by four; with 6 segments one width
// would shrink to 0.87 of the diameter and miss the 1e-3 tolerance.
INSTANTIATE_TEST_SUITE_P(
    Primitives, ClosedShapes,
    testing::Values(Shape{"box",
                          [] {
                              return Mesh::Box({2, 3, 4});
                          },
                          {2, 3, 4}},
                    Shape{"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 16); }, {1, 2, 1}},
                    Shape{"sphere", [] { return Mesh::Sphere(1.0f, 24, 16); }, {2, 2, 2}},
                    Shape{"capsule", [] { return Mesh::Capsule(0.3f, 1.8f, 16); }, {0.6f, 1.8f, 0.6f}},
                    Shape{"extruded_square_clockwise",
                          [] {
                              // The signed area of this outline is -4, while the L-shaped plan in
                              // the next test gives +5, so outward faces are required for both
                              // point orders. The outline's second coordinate becomes z and the
                              // 3.0 becomes the height in y.
                              return Mesh::Extrude({{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 3.0f);
                          },
                          {2, 3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Meshes, ConcaveOutlineIsCappedWithoutGapsOrOverlaps)
{
    // an L-shaped house plan: 3x3 with the 2x2 corner cut out has area 5
    const std::vector<Vector2> plan{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    const auto mesh = Mesh::Extrude(plan, 2.5f);
    // Summing triangle areas catches both mistakes: an overlap pushes the total above 5 and a gap
    // leaves it below.
    double roof = 0.0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3)
    {
        const Vertex& a = mesh->vertices[mesh->indices[i]];
        const Vector3 n = glm::cross(mesh->vertices[mesh->indices[i + 1]].position - a.position,
                                     mesh->vertices[mesh->indices[i + 2]].position - a.position);
        // Wall triangles can also start at the top edge, but their normals point sideways, so the
        // normal test keeps them out. The height test expects the base at y = 0: a prism centred
        // on the origin would top out at 1.25 and leave the roof at zero.
        if (a.position.y > 2.4f && a.normal.y > 0.9f)
        {
            EXPECT_GT(n.y, 0.0f); // roof faces up
            roof += glm::length(n) * 0.5;
        }
    }
    EXPECT_NEAR(roof, 5.0, 1e-4);
}

TEST(Meshes, TerrainFollowsHeightsAndSlopeColours)
{
    // 3x3 heights rising toward +x, 10 m apart
    const std::vector<float> h{0, 5, 10, 0, 5, 10, 0, 5, 10};
    const auto mesh = Mesh::Terrain(h, 3, 3, 10.0f, Color(1.0f),
                                    [](float height, float slope)
                                    { return slope > 0.2f ? Color(0.5f, 0.5f, 0.5f, 1) : Color(1.0f); });
    EXPECT_NEAR(mesh->bounds().min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().max.y, 10.0f, 1e-5f);
    // Three samples span two gaps of 10 m, hence 20.
    EXPECT_NEAR(mesh->bounds().size().x, 20.0f, 1e-5f);
    for (const Vertex& v : mesh->vertices)
    {
        // A rise of 5 over 10 m gives a normal along (-0.5, 1, 0), about (-0.45, 0.89, 0) at unit
        // length. Border vertices must lean the same way although they have a neighbour on one
        // side only.
        EXPECT_LT(v.normal.x, 0.0f); // the slope faces down the hill, toward -x
        EXPECT_GT(v.normal.y, 0.0f);
    }
    for (size_t i = 0; i < mesh->indices.size(); i += 3)
    {
        const Vector3 a = mesh->vertices[mesh->indices[i]].position;
        const Vector3 n = glm::cross(mesh->vertices[mesh->indices[i + 1]].position - a,
                                     mesh->vertices[mesh->indices[i + 2]].position - a);
        EXPECT_GT(n.y, 0.0f); // the ground's top is its front
    }
    EXPECT_TRUE(Mesh::Terrain({1, 2}, 2, 2, 1.0f)->indices.empty()); // too few heights: empty, no crash
}

TEST(Meshes, BoundsMoveWithTransformsAndMergesKeepMirroredFacesOutward)
{
    const auto box = Mesh::Box({2, 2, 2});
    const Matrix4 m = engine::TRS({10, 0, 0}, engine::Euler(0, 45, 0), {1, 1, 1});
    const Bounds b = box->bounds().transformed(m);
    EXPECT_NEAR(b.center().x, 10.0f, 1e-4f);
    // Turned 45 degrees, the half width along x is cos 45 + sin 45 = 1.414, so the enclosing box
    // is 2.83 wide.
    EXPECT_NEAR(b.size().x, 2.0f * std::sqrt(2.0f), 1e-3f);
    // The point lies straight along z from the centre, so the distance is 10 less the half depth
    // of 1.414, about 8.59.
    EXPECT_NEAR(b.distanceTo({10, 0, 10}), 10.0f - std::sqrt(2.0f), 1e-3f);

    Mesh merged;
    // A scale of -1 on one axis reverses the winding. If append copied the indices in their old
    // order, the faces would turn inward and disagree with the mirrored normals.
    merged.append(*box, engine::TRS({0, 0, 0}, engine::Quaternion(1, 0, 0, 0), {-1, 1, 1}));
    for (size_t i = 0; i < merged.indices.size(); i += 3)
    {
        const Vector3 a = merged.vertices[merged.indices[i]].position;
        const Vector3 n = glm::cross(merged.vertices[merged.indices[i + 1]].position - a,
                                     merged.vertices[merged.indices[i + 2]].position - a);
        EXPECT_GT(glm::dot(n, merged.vertices[merged.indices[i]].normal), 0.0f);
    }
}

} // namespace
