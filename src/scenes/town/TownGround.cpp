/*
 * Works out from TownData alone how high the ground is, where streets and pavements lie, what
 * surface a point has, and where teleport points, lamps and traffic waypoints go. TerrainHeight is
 * the base that heights are taken from. PlanStreets comes first for callers, since SurfaceAt and
 * LampPoints walk the strips it returns; each strip points at its road inside the TownData, which
 * must outlive the plan with its roads list unchanged. TrafficGraph builds its nodes straight from
 * the roads, and TrafficGraphJson writes them out. In a Vector2 the y holds the world's z.
 */
#include "scenes/town/TownGround.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace town
{
namespace
{
// Eases from 0 to 1 with no slope at either end; clamping lets callers pass values outside that
// range. 0.25 gives about 0.156, 0.5 gives 0.5.
float Smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The three intervals of a road's axis that its lanes and pavements occupy across it.
float HalfRoad(const TownData& t)
{
    return t.roadWidth * 0.5f;
}
float HalfStreet(const TownData& t)
{
    return t.roadWidth * 0.5f + t.pavementWidth;
}

// Parallel roads never cross. The margin of half a street counts a road that ends just short of
// the other: with a half street of 9, a road ending at 100 still meets one at 105.
bool Crosses(const TownData& t, const Road& a, const Road& b)
{
    if (a.alongX == b.alongX) return false;
    const float m = HalfStreet(t);
    return b.at >= a.from - m && b.at <= a.to + m && a.at >= b.from - m && a.at <= b.to + m;
}

Rect Span(bool alongX, float at, float from, float to, float lo, float hi)
{
    return alongX ? Rect{from, at + lo, to, at + hi} : Rect{at + lo, from, at + hi, to};
}
} // namespace

// The order of the layers matters: the cutting flattens only the ranges, hills are laid on
// afterwards with max, and the shore comes last with min so that it cuts into everything before
// it.
float TerrainHeight(const TownData& t, float x, float z)
{
    const Terrain& g = t.terrain;
    float h = t.groundHeight;
    // Ranges close the world: gentle folds so the hills do not read as ramps.
    float ranges = 0.0f;
    for (const Range& r : g.ranges)
    {
        float d = 0.0f, along = 0.0f;
        if (r.side == "north")
            d = z - r.from, along = x;
        else if (r.side == "east")
            d = x - r.from, along = z;
        else if (r.side == "west")
            d = r.from - x, along = z;
        if (d <= 0.0f) continue;
        const float fold =
            0.78f + 0.16f * std::sin(along / 57.0f) + 0.06f * std::sin(along / 13.0f + d / 21.0f);
        // fold stays between 0.56 and 1.0, so a range never climbs above its own rise; where two
        // ranges overlap, their heights add up.
        ranges += r.rise * Smooth(d / r.width) * fold;
    }
    // The railway runs level through a cutting in the hills.
    const float dx = std::fabs(x - g.cuttingX) - g.cuttingHalfWidth;
    // Within the half width dx is negative and Smooth clamps it to 0, so the ranges vanish there.
    // With the defaults, x = 670 gives dx 15 of 30 and half the height.
    if (dx < g.cuttingBlend) ranges *= Smooth(dx / g.cuttingBlend);
    h += ranges;
    for (const Hill& hill : g.hills)
    {
        const float r = std::hypot(x - hill.centre.x, z - hill.centre.y);
        if (r < hill.radius)
        {
            // Testing the plateau first also covers a hill whose plateau equals its radius, where
            // the division would be by zero.
            const float s =
                r <= hill.plateau ? 1.0f : Smooth((hill.radius - r) / (hill.radius - hill.plateau));
            h = std::max(h, t.groundHeight + (hill.top - t.groundHeight) * s);
        }
    }
    // The shore: a beach down to the waterline, then the sea floor.
    if (z < g.shoreFlatZ)
    {
        // Both pieces meet 0.25 below sea level at shoreWaterZ, so there is no step. With the
        // defaults the height runs from 20 at z 505 to 17.15 at 462 and 11.15 at 400, and stays
        // there beyond.
        float shore;
        if (z >= g.shoreWaterZ)
            shore = t.groundHeight - (t.groundHeight - (g.seaLevel - 0.25f)) *
                                         Smooth((g.shoreFlatZ - z) / (g.shoreFlatZ - g.shoreWaterZ));
        else
            shore =
                (g.seaLevel - 0.25f) - 6.0f * Smooth((g.shoreWaterZ - z) / (g.shoreWaterZ - g.shoreDeepZ));
        h = std::min(h, shore);
    }
    return h;
}

// Looks at the terrain only, so a point on a pier over the sea still counts as under water.
bool IsUnderwater(const TownData& t, float x, float z)
{
    return TerrainHeight(t, x, z) < t.terrain.seaLevel;
}

StreetPlan PlanStreets(const TownData& t)
{
    StreetPlan plan;
    const float hr = HalfRoad(t), hs = HalfStreet(t);
    for (const Road& r : t.roads)
        plan.carriageways.push_back({Span(r.alongX, r.at, r.from, r.to, -hr, hr), &r});
    for (const Road& r : t.roads)
    {
        // the pavement stops where another street crosses, and starts again on the far side
        std::vector<std::pair<float, float>> cuts;
        for (const Road& o : t.roads)
            if (Crosses(t, r, o)) cuts.push_back({o.at - hs, o.at + hs});
        std::sort(cuts.begin(), cuts.end());
        std::vector<std::pair<float, float>> pieces;
        // Sweeps along the road with s as the end of the last cut. A road from 0 to 100 crossed at
        // 50 by a street with half width 9 gives the pieces 0 to 41 and 59 to 100.
        float s = r.from;
        for (auto [a, b] : cuts)
        {
            if (a > s) pieces.push_back({s, std::min(a, r.to)});
            s = std::max(s, b);
        }
        if (s < r.to) pieces.push_back({s, r.to});
        for (auto [a, b] : pieces)
        {
            if (b - a < 0.5f) continue;
            plan.pavements.push_back({Span(r.alongX, r.at, a, b, -hs, -hr), &r});
            plan.pavements.push_back({Span(r.alongX, r.at, a, b, hr, hs), &r});
        }
    }
    for (size_t i = 0; i < t.roads.size(); ++i)
        for (size_t j = i + 1; j < t.roads.size(); ++j)
        {
            const Road& a = t.roads[i];
            const Road& b = t.roads[j];
            if (!Crosses(t, a, b)) continue;
            const Vector2 c = a.alongX ? Vector2(b.at, a.at) : Vector2(a.at, b.at);
            plan.junctions.push_back(c);
            // corner squares, only where both streets reach the corner
            for (int sx = -1; sx <= 1; sx += 2)
                for (int sz = -1; sz <= 1; sz += 2)
                {
                    // The centre of the corner square, which is what gets tested against the road
                    // ends; widths of 10 and 4 put it 7 from the junction on each axis.
                    const Vector2 q(c.x + sx * (hr + t.pavementWidth * 0.5f),
                                    c.y + sz * (hr + t.pavementWidth * 0.5f));
                    const Road& ex = a.alongX ? a : b;
                    const Road& ez = a.alongX ? b : a;
                    if (q.x < ex.from - 0.1f || q.x > ex.to + 0.1f || q.y < ez.from - 0.1f ||
                        q.y > ez.to + 0.1f)
                        continue;
                    const float x0 = sx < 0 ? c.x - hs : c.x + hr;
                    const float z0 = sz < 0 ? c.y - hs : c.y + hr;
                    plan.pavements.push_back({Rect{x0, z0, x0 + t.pavementWidth, z0 + t.pavementWidth}, &a});
                }
        }
    return plan;
}

Surface SurfaceAt(const TownData& t, const StreetPlan& plan, float x, float z)
{
    // decks and plazas lie over the streets where they meet them, the carriageway over the pavement
    for (const Area& a : t.areas)
        if (a.rect.contains(x, z))
        {
            if (a.kind == "platform") return {a.surface, t.railway.platformHeight, a.name};
            if (a.kind == "pier") return {a.surface, t.groundHeight, a.name};
            const float lift = a.kind == "parking" || a.kind == "road" ? kRoadLift : t.kerbHeight;
            return {a.surface, std::max(TerrainHeight(t, x, z), t.groundHeight) + lift, a.name};
        }
    const Rect& ramp = t.railway.ramp;
    if (ramp.contains(x, z))
    {
        // Runs from rampFrom at x0 to rampTo at x1; the defaults 22.5 and 20.15 give 21.325
        // halfway.
        const float f = (x - ramp.x0) / ramp.width();
        return {"Floor", t.railway.rampFrom + (t.railway.rampTo - t.railway.rampFrom) * f, "Station ramp"};
    }
    for (const Strip& s : plan.carriageways)
        if (s.rect.contains(x, z)) return {"Street", TerrainHeight(t, x, z) + kRoadLift, s.road->name};
    for (const Strip& s : plan.pavements)
        if (s.rect.contains(x, z))
            return {"Stone", TerrainHeight(t, x, z) + t.kerbHeight, s.road->name + " pavement"};
    const float h = TerrainHeight(t, x, z);
    if (h < t.terrain.seaLevel) return {"", t.terrain.seaLevel, "sea"};
    return {"Grass", h, "grass"};
}

std::vector<Pose> TeleportPoints(const TownData& t, const StreetPlan&)
{
    // Along both lanes of every road, staggered so that the points of one road alternate sides.
    std::vector<Pose> out;
    const float lane = t.roadWidth * 0.25f;
    for (const Road& r : t.roads)
    {
        int k = 0;
        // Half the spacing per step, with the side changing each time, leaves one full spacing
        // between points in the same lane: with 22, forward points lie 11, 33 and 55 from the
        // start, the others 22 and 44.
        for (float s = r.from + t.teleportSpacing * 0.5f; s < r.to - 2.0f; s += t.teleportSpacing * 0.5f, ++k)
        {
            const bool forward = k % 2 == 0;
            const float off = forward ? -lane : lane; // the right-hand lane of the way the car faces
            Pose p;
            if (r.alongX)
            {
                p.position = {s, 0, r.at + off};
                p.yaw = forward ? 90.0f : 270.0f;
            }
            else
            {
                // The sign is reversed against the branch above: facing +x the right-hand side is
                // -z, facing +z it is +x.
                p.position = {r.at - off, 0, s};
                p.yaw = forward ? 0.0f : 180.0f;
            }
            p.position.y = TerrainHeight(t, p.position.x, p.position.z) + 0.6f;
            out.push_back(p);
        }
    }
    return out;
}

std::vector<Pose> LampPoints(const TownData& t, const StreetPlan& plan)
{
    std::vector<Pose> out;
    for (const Strip& s : plan.pavements)
    {
        const Road& r = *s.road;
        const float len = r.alongX ? s.rect.width() : s.rect.depth();
        // Drops short pieces; with the defaults this includes the 4 m corner squares, which lie
        // under the limit of 17.
        if (len < t.lampSpacing * 0.5f) continue;
        const bool low =
            r.alongX ? s.rect.z1 <= r.at : s.rect.x1 <= r.at; // the pavement below/left of the road
        const float edge = low ? -(t.roadWidth * 0.5f + 0.6f) : (t.roadWidth * 0.5f + 0.6f);
        // Rounding down spaces lamps wider than asked, not closer: 100 m at 34 gives 2 lamps, 50
        // apart, at 25 and 75. A piece of 20 m still gets one, in the middle.
        const int n = std::max(1, static_cast<int>(len / t.lampSpacing));
        const float step = len / n;
        for (int i = 0; i < n; ++i)
        {
            const float a = (r.alongX ? s.rect.x0 : s.rect.z0) + step * (i + 0.5f);
            Pose p;
            p.position = r.alongX ? Vector3(a, 0, r.at + edge) : Vector3(r.at + edge, 0, a);
            p.position.y = TerrainHeight(t, p.position.x, p.position.z) + t.kerbHeight;
            // the lamp's arm reaches over the road
            p.yaw = r.alongX ? (low ? 0.0f : 180.0f) : (low ? 90.0f : 270.0f);
            out.push_back(p);
        }
    }
    return out;
}

std::vector<Waypoint> TrafficGraph(const TownData& t, const StreetPlan&)
{
    std::vector<Waypoint> nodes;
    const float lane = t.roadWidth * 0.25f;
    // Distance from a junction's centre to the nodes before and after it: 8 with a road 10 wide.
    // The turn links further down look stations up by this same value.
    const float approach = t.roadWidth * 0.5f + 3.0f;
    struct Lane
    {
        int road;
        int dir;                                     // +1 toward `to`, -1 toward `from`
        std::vector<std::pair<float, int>> stations; // along the axis, node index
    };
    std::vector<Lane> lanes;
    auto place = [&](const Road& r, int dir, float s)
    {
        Waypoint w;
        const float off = dir > 0 ? -lane : lane;
        if (r.alongX)
        {
            w.position = {s, 0, r.at + off};
            w.yaw = dir > 0 ? 90.0f : 270.0f;
        }
        else
        {
            w.position = {r.at - off, 0, s};
            w.yaw = dir > 0 ? 0.0f : 180.0f;
        }
        w.position.y = TerrainHeight(t, w.position.x, w.position.z) + 0.05f;
        w.road = r.name;
        nodes.push_back(w);
        return static_cast<int>(nodes.size()) - 1;
    };
    for (size_t ri = 0; ri < t.roads.size(); ++ri)
    {
        const Road& r = t.roads[ri];
        std::vector<float> marks;
        for (const Road& o : t.roads)
            if (Crosses(t, r, o))
                for (float m : {o.at - approach, o.at + approach})
                    if (m > r.from + 1.0f && m < r.to - 1.0f) marks.push_back(m);
        // The two end marks give each lane its first stations whatever the crossings, and the
        // turn-round links rely on there being one.
        marks.push_back(r.from + 2.0f);
        marks.push_back(r.to - 2.0f);
        std::sort(marks.begin(), marks.end());
        std::vector<float> stations;
        for (size_t i = 0; i < marks.size(); ++i)
        {
            stations.push_back(marks[i]);
            if (i + 1 < marks.size())
            {
                const float gap = marks[i + 1] - marks[i];
                // a junction's own two marks stay close; long gaps get nodes at the spacing
                const int extra = static_cast<int>(gap / t.waypointSpacing);
                // Splits a long gap evenly: 70 at a spacing of 30 gets two extra nodes, at about
                // 23.3 and 46.7.
                for (int k = 1; k <= extra; ++k)
                    stations.push_back(marks[i] + gap * k / (extra + 1));
            }
        }
        // The turn-round loop takes lanes in pairs, so the forward lane must be pushed right
        // before the backward one.
        for (int dir : {1, -1})
        {
            Lane l{static_cast<int>(ri), dir, {}};
            std::vector<float> order = stations;
            if (dir < 0) std::reverse(order.begin(), order.end());
            for (float s : order)
                l.stations.push_back({s, place(r, dir, s)});
            for (size_t i = 0; i + 1 < l.stations.size(); ++i)
                nodes[l.stations[i].second].next.push_back(l.stations[i + 1].second);
            lanes.push_back(l);
        }
    }
    // Dead ends turn round onto the other lane; junctions let a car turn onto the crossing road.
    for (size_t li = 0; li < lanes.size(); li += 2)
    {
        Lane& fwd = lanes[li];
        Lane& back = lanes[li + 1];
        nodes[fwd.stations.back().second].next.push_back(back.stations.front().second);
        nodes[back.stations.back().second].next.push_back(fwd.stations.front().second);
    }
    for (const Lane& l : lanes)
    {
        const Road& r = t.roads[l.road];
        for (const Lane& o : lanes)
        {
            const Road& c = t.roads[o.road];
            if (!Crosses(t, r, c)) continue;
            const float entry = c.at - l.dir * approach; // where this lane reaches the junction
            const float exit = r.at + o.dir * approach;  // where the crossing lane leaves it
            // Stays -1 when a mark was left out for lying too near a road's end or beyond it, and
            // then no turn is linked. The match allows 0.01 for rounding.
            int from = -1, to = -1;
            for (auto [s, n] : l.stations)
                if (std::fabs(s - entry) < 0.01f) from = n;
            for (auto [s, n] : o.stations)
                if (std::fabs(s - exit) < 0.01f) to = n;
            if (from >= 0 && to >= 0) nodes[from].next.push_back(to);
        }
    }
    return nodes;
}

// next holds positions in this same list, so nodes must be written in the vector's order. Numbers
// use the stream's default of six significant digits: 1234.567 becomes 1234.57.
std::string TrafficGraphJson(const std::vector<Waypoint>& graph)
{
    std::ostringstream o;
    o << "{\"nodes\":[";
    for (size_t i = 0; i < graph.size(); ++i)
    {
        const Waypoint& w = graph[i];
        o << (i ? ",\n" : "\n") << "{\"p\":[" << w.position.x << "," << w.position.y << "," << w.position.z
          << "],\"yaw\":" << w.yaw << ",\"road\":\"" << w.road << "\",\"next\":[";
        for (size_t k = 0; k < w.next.size(); ++k)
            o << (k ? "," : "") << w.next[k];
        o << "]}";
    }
    o << "\n]}\n";
    return o.str();
}

} // namespace town
