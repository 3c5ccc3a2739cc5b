/*
 * Keeps a directed graph of waypoints and answers position queries against it. Nodes sit in one
 * vector and refer to each other by index; they are only appended, so an index stays good until a
 * load replaces the graph. Edges are made through link, which keeps the next and prev lists in
 * step. Loading fills a second graph in the order nodes, lanes, links, since links name waypoints
 * by id, and moves it over this one only once the whole document has passed. Writing flattens
 * lanes into plain nodes and links.
 */
#include "platform/kit/WaypointGraph.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_map>

namespace kit
{
namespace
{
using nlohmann::json;

// Accepts exactly three finite numbers. A failure part-way leaves the earlier components written
// to out, so callers must drop out when this returns false.
bool ReadVec3(const json& j, Vector3& out)
{
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
    {
        if (!j[i].is_number()) return false;
        const float v = j[i].get<float>();
        if (!std::isfinite(v)) return false;
        out[i] = v;
    }
    return true;
}

// Whole numbers become text, so 7 and "7" name the same waypoint. A fraction such as 7.5 and an
// empty string are refused.
bool ReadId(const json& j, std::string& out)
{
    if (j.is_string())
        out = j.get<std::string>();
    else if (j.is_number_integer())
        out = std::to_string(j.get<long long>());
    else
        return false;
    return !out.empty();
}

// A missing speed takes the fallback, but one that is present must be finite and above zero. An
// explicit 0 is therefore an error here, while addNode would quietly turn it into 50.
bool ReadSpeed(const json& j, float fallback, float& out)
{
    if (!j.contains("speed"))
    {
        out = fallback;
        return true;
    }
    if (!j["speed"].is_number()) return false;
    out = j["speed"].get<float>();
    return std::isfinite(out) && out > 0.0f;
}

// Projects p on the segment in the x/z plane, so height never affects the distance, but closest
// gets its y from the slope of the segment. With p (5,9,3), a (0,0,0) and b (10,4,0), t is 50/100
// = 0.5, closest is (5,2,0) and the result is 3.
float FlatDistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b, Vector3& closest)
{
    const engine::Vector2 pa{p.x - a.x, p.z - a.z}, ab{b.x - a.x, b.z - a.z};
    const float len2 = glm::dot(ab, ab);
    // A segment with almost no horizontal length would divide by about zero; t = 0 then makes a
    // the closest point. The clamp keeps t on the segment rather than on its endless line.
    const float t = len2 > 1e-8f ? std::clamp(glm::dot(pa, ab) / len2, 0.0f, 1.0f) : 0.0f;
    closest = a + (b - a) * t;
    const engine::Vector2 d{p.x - closest.x, p.z - closest.z};
    return std::sqrt(glm::dot(d, d));
}
} // namespace

// A speed of zero or less becomes 50. Without an id the node takes its own index as text, read
// before the push, so the first node becomes "0".
int WaypointGraph::addNode(const Vector3& position, float speedKmh, std::string id)
{
    Waypoint w;
    w.position = position;
    w.speedKmh = speedKmh > 0.0f ? speedKmh : 50.0f;
    w.id = id.empty() ? std::to_string(nodes_.size()) : std::move(id);
    nodes_.push_back(std::move(w));
    return size() - 1;
}

bool WaypointGraph::link(int from, int to)
{
    if (from < 0 || to < 0 || from >= size() || to >= size() || from == to) return false;
    auto& n = nodes_[from].next;
    // Linking the same pair again adds nothing yet still returns true. prev is touched only when
    // next is, so each link appears once in both lists.
    if (std::find(n.begin(), n.end(), to) == n.end())
    {
        n.push_back(to);
        nodes_[to].prev.push_back(from);
    }
    return true;
}

std::vector<int> WaypointGraph::addLane(const std::vector<Vector3>& points, bool loop, float speedKmh,
                                        const std::string& idPrefix)
{
    std::vector<int> ids;
    for (size_t i = 0; i < points.size(); ++i)
        ids.push_back(addNode(points[i], speedKmh,
                              idPrefix.empty() ? std::string{} : idPrefix + "/" + std::to_string(i)));
    for (size_t i = 1; i < ids.size(); ++i)
        link(ids[i - 1], ids[i]);
    // With two points the closing link would only be the reverse of the single link, so a loop
    // needs at least three: 0 to 1, 1 to 2, 2 to 0.
    if (loop && ids.size() > 2) link(ids.back(), ids.front());
    return ids;
}

bool WaypointGraph::loadJson(const std::string& text, std::string& error)
{
    // Exceptions are switched off, so broken text comes back as a discarded value. The returns
    // below use the comma operator: they set error, then return false.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return error = "the road graph is not valid JSON", false;
    if (!doc.is_object()) return error = "the road graph must be a JSON object", false;

    // Everything goes into this local graph, so an early return leaves the current one as it was.
    WaypointGraph g;
    if (doc.contains("laneWidth"))
    {
        if (!doc["laneWidth"].is_number() || doc["laneWidth"].get<float>() <= 0.0f)
            return error = "laneWidth must be a positive number", false;
        g.laneWidth = doc["laneWidth"].get<float>();
    }
    std::unordered_map<std::string, int> byId;
    // Ids are shared between nodes and lane points: a node called "ring/0" clashes with the first
    // point of a lane called "ring". The check comes before addNode so that byId keeps one index
    // per id.
    auto addUnique = [&](const std::string& id, const Vector3& p, float speed) -> bool
    {
        if (byId.count(id)) return error = "waypoint id \"" + id + "\" is used twice", false;
        byId[id] = g.addNode(p, speed, id);
        return true;
    };
    if (doc.contains("nodes"))
    {
        if (!doc["nodes"].is_array()) return error = "\"nodes\" must be an array", false;
        for (size_t i = 0; i < doc["nodes"].size(); ++i)
        {
            const json& n = doc["nodes"][i];
            const std::string where = "node " + std::to_string(i);
            std::string id;
            Vector3 p;
            float speed = 50.0f;
            if (!n.is_object() || !n.contains("id") || !ReadId(n["id"], id))
                return error = where + " needs an \"id\" (a string or a whole number)", false;
            if (!n.contains("position") || !ReadVec3(n["position"], p))
                return error = where + " (\"" + id + "\") needs a \"position\" of three numbers", false;
            if (!ReadSpeed(n, 50.0f, speed))
                return error = where + " (\"" + id + "\") has a bad \"speed\"", false;
            if (!addUnique(id, p, speed)) return false;
        }
    }
    if (doc.contains("lanes"))
    {
        if (!doc["lanes"].is_array()) return error = "\"lanes\" must be an array", false;
        for (size_t i = 0; i < doc["lanes"].size(); ++i)
        {
            const json& l = doc["lanes"][i];
            const std::string where = "lane " + std::to_string(i);
            if (!l.is_object() || !l.contains("points") || !l["points"].is_array() || l["points"].size() < 2)
                return error = where + " needs \"points\": at least two positions", false;
            // An unnamed lane is called after its place in the array, so the second point of the
            // first lane becomes "lane0/1".
            std::string prefix = "lane" + std::to_string(i);
            if (l.contains("id") && !ReadId(l["id"], prefix))
                return error = where + " has a bad \"id\"", false;
            float speed = 50.0f;
            if (!ReadSpeed(l, 50.0f, speed)) return error = where + " has a bad \"speed\"", false;
            bool loop = false;
            if (l.contains("loop"))
            {
                if (!l["loop"].is_boolean()) return error = where + ": \"loop\" must be true or false", false;
                loop = l["loop"].get<bool>();
            }
            std::vector<int> chain;
            for (size_t k = 0; k < l["points"].size(); ++k)
            {
                Vector3 p;
                if (!ReadVec3(l["points"][k], p))
                    return error = where + " point " + std::to_string(k) + " is not three numbers", false;
                if (!addUnique(prefix + "/" + std::to_string(k), p, speed)) return false;
                chain.push_back(g.size() - 1);
            }
            for (size_t k = 1; k < chain.size(); ++k)
                g.link(chain[k - 1], chain[k]);
            if (loop && chain.size() > 2) g.link(chain.back(), chain.front());
        }
    }
    if (doc.contains("links"))
    {
        if (!doc["links"].is_array()) return error = "\"links\" must be an array", false;
        for (size_t i = 0; i < doc["links"].size(); ++i)
        {
            const json& l = doc["links"][i];
            const std::string where = "link " + std::to_string(i);
            std::string from, to;
            if (!l.is_object() || !l.contains("from") || !l.contains("to") || !ReadId(l["from"], from) ||
                !ReadId(l["to"], to))
                return error = where + " needs \"from\" and \"to\" waypoint ids", false;
            if (!byId.count(from))
                return error = where + " starts at unknown waypoint \"" + from + "\"", false;
            if (!byId.count(to)) return error = where + " ends at unknown waypoint \"" + to + "\"", false;
            if (from == to) return error = where + " links waypoint \"" + from + "\" to itself", false;
            g.link(byId[from], byId[to]);
            if (l.contains("twoWay") && l["twoWay"].is_boolean() && l["twoWay"].get<bool>())
                g.link(byId[to], byId[from]);
        }
    }
    *this = std::move(g);
    return true;
}

// Errors from loadJson get the path put in front, so the message says which file was refused.
bool WaypointGraph::loadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in) return error = "cannot read the road graph " + path, false;
    std::stringstream s;
    s << in.rdbuf();
    if (!loadJson(s.str(), error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Each link is written once, from its start node; a two-way link comes out as two entries. prev is
// not written because link rebuilds it on load.
std::string WaypointGraph::toJson() const
{
    json doc;
    doc["laneWidth"] = laneWidth;
    doc["nodes"] = json::array();
    doc["links"] = json::array();
    for (const Waypoint& w : nodes_)
    {
        doc["nodes"].push_back(
            {{"id", w.id}, {"position", {w.position.x, w.position.y, w.position.z}}, {"speed", w.speedKmh}});
        for (int n : w.next)
            doc["links"].push_back({{"from", w.id}, {"to", nodes_[n].id}});
    }
    return doc.dump(1);
}

int WaypointGraph::find(const std::string& id) const
{
    for (int i = 0; i < size(); ++i)
        if (nodes_[i].id == id) return i;
    return -1;
}

// Uses the full 3D distance, unlike the link queries below. The limit itself still counts, and on
// a tie the later node wins.
int WaypointGraph::nearest(const Vector3& p, float maxDistance) const
{
    int best = -1;
    float bestD = maxDistance;
    for (int i = 0; i < size(); ++i)
    {
        const float d = engine::Distance(p, nodes_[i].position);
        if (d <= bestD) best = i, bestD = d;
    }
    return best;
}

// Tries every link, so the cost grows with their number. On an exact tie the first one found
// stays, and the outputs are left untouched when there are no links.
bool WaypointGraph::nearestOnLinks(const Vector3& p, Vector3& point, int& from, int& to) const
{
    float best = std::numeric_limits<float>::max();
    bool any = false;
    for (int i = 0; i < size(); ++i)
        for (int n : nodes_[i].next)
        {
            Vector3 c;
            const float d = FlatDistanceToSegment(p, nodes_[i].position, nodes_[n].position, c);
            if (d < best) best = d, point = c, from = i, to = n, any = true;
        }
    return any;
}

// Infinity for a graph without links, so a "closer than" test simply fails.
float WaypointGraph::distanceToRoad(const Vector3& p) const
{
    Vector3 c;
    int a, b;
    if (!nearestOnLinks(p, c, a, b)) return std::numeric_limits<float>::infinity();
    return std::sqrt((p.x - c.x) * (p.x - c.x) + (p.z - c.z) * (p.z - c.z));
}

} // namespace kit
