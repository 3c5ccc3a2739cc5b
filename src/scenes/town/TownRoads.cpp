// Carriageways ("Street"), pavements with kerbs ("Stone", walkable), paved areas, road markings
// and zebra crossings (walkable strips that join the pavements across the roads, so the
// pedestrians' mesh is one piece).
#include "scenes/town/TownContext.h"

#include "scenes/town/TownShapes.h"

#include <cmath>

namespace town
{
namespace
{
const Color kAsphalt{0.36f, 0.37f, 0.4f, 1}, kPaving{0.84f, 0.8f, 0.72f, 1}, kKerb{0.7f, 0.7f, 0.72f, 1},
    kPaint{0.96f, 0.96f, 0.92f, 1}, kYellow{0.98f, 0.82f, 0.2f, 1}, kYard{0.8f, 0.74f, 0.64f, 1},
    kPlaza{0.88f, 0.78f, 0.66f, 1};

// A paved slab over a rect, following the land where it is not flat.
void Slab(TownContext& c, const Rect& r, float lift, const std::string& look, const Color& colour,
          const std::string& tag, bool walkable)
{
    // The land's height is sampled at nine points, the corners, edge midpoints and centre of the
    // rect. Their spread decides between one flat box and a mesh draped over the land, so a bump
    // lying between the samples does not count.
    const TownData& t = c.data;
    float lo = 1e9f, hi = -1e9f;
    for (float fx : {0.0f, 0.5f, 1.0f})
        for (float fz : {0.0f, 0.5f, 1.0f})
        {
            const float h = c.ground(r.x0 + r.width() * fx, r.z0 + r.depth() * fz);
            lo = std::min(lo, h), hi = std::max(hi, h);
        }
    if (hi - lo < 0.05f)
    {
        // The top never goes below the town's ground height, even where the land dips a few
        // centimetres under it. The box is 0.5 m thick and hangs down from that top, so its sides
        // reach into the ground.
        const float top = std::max(hi, t.groundHeight) + lift;
        const Vector3 centre(r.center().x, (top + top - 0.5f) * 0.5f, r.center().y);
        const Vector3 size(r.width(), 0.5f, r.depth());
        c.meshes.box(look, centre, size, colour, 0, false);
        c.surfaces.box(tag, centre, size, walkable);
        return;
    }
    // draped: a grid of 2 m cells a little above the land
    render::Mesh m;
    // The division truncates, so cells are 2 m or a little more: 9 m gives 4 cells of 2.25 m. The
    // minimum of one keeps a strip narrower than 2 m from vanishing.
    const int nx = std::max(1, static_cast<int>(r.width() / 2.0f)),
              nz = std::max(1, static_cast<int>(r.depth() / 2.0f));
    // Gives grid corner (i, k) in world space. Neighbouring cells compute a shared corner from the
    // same i and k, so they meet without cracks.
    auto p = [&](int i, int k)
    {
        const float x = r.x0 + r.width() * i / nx, z = r.z0 + r.depth() * k / nz;
        return Vector3(x, c.ground(x, z) + lift, z);
    };
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i)
        {
            const Vector3 a = p(i, k), b = p(i + 1, k), d = p(i, k + 1), e = p(i + 1, k + 1);
            // Corners go round the cell as a, b, e, d, because AddQuad splits along the first and
            // third. The reference point 1 m below the middle makes the face look up.
            AddQuad(m, a, b, e, d, colour, (a + e) * 0.5f - Vector3(0, 1, 0));
        }
    m.markChanged();
    // The vertices are already in world coordinates, hence the identity matrix. The same mesh is
    // drawn and used as the surface, so the two cannot drift apart.
    c.meshes.add(look, m, Matrix4(1.0f), false);
    c.surfaces.add(tag, m, Matrix4(1.0f), walkable);
}
} // namespace

// Carriageways are added as not walkable and pavements as walkable, so the crossings laid further
// down are what links the two sides of a road for pedestrians. Markings are thin boxes stacked a
// few millimetres apart in height to keep their faces from sharing a plane.
void BuildRoads(TownContext& c)
{
    const TownData& t = c.data;
    const float g = t.groundHeight;
    for (const Strip& s : c.plan.carriageways)
    {
        const Rect& r = s.rect;
        // Half the 0.5 m thickness is taken off, which puts the top exactly at ground height plus
        // kRoadLift.
        const Vector3 centre(r.center().x, g + kRoadLift - 0.25f, r.center().y);
        const Vector3 size(r.width(), 0.5f, r.depth());
        c.meshes.box("asphalt", centre, size, kAsphalt, 0, false);
        c.surfaces.box("Street", centre, size, false);
        // centre line dashes and solid edge lines
        const Road& road = *s.road;
        const float len = road.to - road.from;
        // Dashes are 3 m long with 3 m gaps. A road from 0 to 30 gets them at 3-6, 9-12, 15-18 and
        // 21-24; the limit keeps the last one from running past the road's end.
        for (float a = road.from + 3.0f; a < road.to - 3.0f; a += 6.0f)
        {
            const Vector3 p = road.alongX ? Vector3(a + 1.5f, g + kRoadLift + 0.005f, road.at)
                                          : Vector3(road.at, g + kRoadLift + 0.005f, a + 1.5f);
            c.meshes.box("plain", p, road.alongX ? Vector3(3, 0.01f, 0.18f) : Vector3(0.18f, 0.01f, 3),
                         kPaint, 0, false);
        }
        for (float side : {-1.0f, 1.0f})
        {
            const float off = side * (t.roadWidth * 0.5f - 0.35f);
            const Vector3 p =
                road.alongX ? Vector3((road.from + road.to) * 0.5f, g + kRoadLift + 0.005f, road.at + off)
                            : Vector3(road.at + off, g + kRoadLift + 0.005f, (road.from + road.to) * 0.5f);
            c.meshes.box("plain", p, road.alongX ? Vector3(len, 0.01f, 0.12f) : Vector3(0.12f, 0.01f, len),
                         kPaint, 0, false);
        }
    }
    for (const Strip& s : c.plan.pavements)
    {
        Slab(c, s.rect, t.kerbHeight, "paving", kPaving, "Stone", true);
        // the kerb stone along the carriageway
        const Road& road = *s.road;
        const Rect& r = s.rect;
        // A piece no longer than the pavement is wide in both directions has no single side facing
        // a road, so it gets paving but no kerb.
        if (r.width() < t.pavementWidth + 0.1f && r.depth() < t.pavementWidth + 0.1f)
            continue; // corner square
        // Finds which side of the road's centre line the strip lies on, and so which of its edges
        // faces the carriageway. With the road at z 100 and a strip from 90 to 94, the edge is 94
        // and the 0.24 m stone covers 93.76 to 94, inside the pavement.
        const bool low = road.alongX ? r.z1 <= road.at : r.x1 <= road.at;
        const float edge = road.alongX ? (low ? r.z1 : r.z0) : (low ? r.x1 : r.x0);
        const float in = low ? -0.12f : 0.12f;
        // The stone is 0.22 m high, so its top ends 1 cm above kerb height and stands just proud
        // of the flat paving.
        const Vector3 p = road.alongX ? Vector3(r.center().x, g + t.kerbHeight - 0.1f, edge + in)
                                      : Vector3(edge + in, g + t.kerbHeight - 0.1f, r.center().y);
        c.meshes.box("plain", p,
                     road.alongX ? Vector3(r.width(), 0.22f, 0.24f) : Vector3(0.24f, 0.22f, r.depth()), kKerb,
                     0, false);
    }
    // zebra crossings on every arm of every junction, walkable for the pedestrians
    const float hr = t.roadWidth * 0.5f, hs = hr + t.pavementWidth;
    for (const Vector2& j : c.plan.junctions)
        for (int arm = 0; arm < 4; ++arm)
        {
            const float dx = arm == 0 ? 1.0f : arm == 1 ? -1.0f : 0.0f;
            const float dz = arm == 2 ? 1.0f : arm == 3 ? -1.0f : 0.0f;
            // The crossing is 3 m deep along the road, so a centre 1.8 m past the pavement's outer
            // line leaves 0.3 m between that line and the first paint.
            const Vector2 at(j.x + dx * (hs + 1.8f), j.y + dz * (hs + 1.8f));
            if (SurfaceAt(t, c.plan, at.x, at.y).tag != "Street") continue; // no road on this arm
            const bool acrossZ = dx != 0.0f; // the stripes run across a road that runs along x
            // k is the near edge of a 0.6 m stripe, with 0.5 m gaps between stripes. A road 8 m
            // wide gets seven, the first from -3.4 to -2.8 and the last from 3.2 to 3.8.
            for (float k = -hr + 0.6f; k < hr - 0.3f; k += 1.1f)
            {
                const Vector3 p = acrossZ ? Vector3(at.x, g + kRoadLift + 0.006f, j.y + k + 0.3f)
                                          : Vector3(j.x + k + 0.3f, g + kRoadLift + 0.006f, at.y);
                // At 12 mm thick the stripes end 2 mm above the centre and edge lines, so they
                // cover those where they cross.
                c.meshes.box("plain", p, acrossZ ? Vector3(3.0f, 0.012f, 0.6f) : Vector3(0.6f, 0.012f, 3.0f),
                             kPaint, 0, false);
            }
            // The strip reaches 0.2 m past each side of the carriageway to overlap the pavements.
            // Shortening it to the bare road width would lose that overlap.
            auto strip = render::Mesh::Box(acrossZ ? Vector3(3.0f, 0.1f, t.roadWidth + 0.4f)
                                                   : Vector3(t.roadWidth + 0.4f, 0.1f, 3.0f));
            c.surfaces.navOnly(*strip, Place({at.x, g + kRoadLift, at.y}));
        }
    // plazas, yards, car parks, paths, the level crossing; the platform and the pier are the station's and
    // props'
    for (const Area& a : t.areas)
    {
        if (a.kind == "platform" || a.kind == "pier") continue;
        const bool road = a.kind == "parking" || a.kind == "road";
        const Color colour = road ? kAsphalt : a.kind == "yard" ? kYard : a.kind == "path" ? kPaving : kPlaza;
        // Car parks and road areas lie 5 mm above the carriageways and the others 1 cm above the
        // pavements, so overlapping slabs do not flicker. Only the others are walkable.
        Slab(c, a.rect, road ? kRoadLift + 0.005f : t.kerbHeight + 0.01f, road ? "asphalt" : "paving", colour,
             a.surface, !road);
        // Each line is 5 m long and runs from 0.5 to 5.5 m inside the north or south edge. Its
        // height comes from the town's ground height, not from the land, so it fits only a car
        // park on level ground.
        if (a.kind == "parking" && a.rect.width() > 30.0f)
            for (float x = a.rect.x0 + 3.0f; x < a.rect.x1 - 2.0f; x += 2.8f) // bay lines
                for (float zc : {a.rect.z0 + 3.0f, a.rect.z1 - 3.0f})
                    c.meshes.box("plain", {x, g + kRoadLift + 0.012f, zc}, {0.12f, 0.01f, 5.0f}, kPaint, 0,
                                 false);
    }
    // the bus stop's yellow kerb line
    const Pose& bus = t.place("bus_stop");
    // The line's top ends 17 mm above kerb height, which clears the kerb stones' 10 mm.
    c.meshes.box("plain", {bus.position.x, g + t.kerbHeight + 0.012f, bus.position.z - 0.6f},
                 {14.0f, 0.01f, 0.2f}, kYellow, 0, false);
}

} // namespace town
