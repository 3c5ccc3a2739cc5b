// The roads as traffic sees them: waypoints on the centre of each lane and one-way links
// between them in the direction of travel. A two-way street is two lanes, each with its own
// waypoints on its side of the road; a junction is a waypoint with several links out.
//
// The town builder writes it as JSON:
//
//   {
//     "laneWidth": 3.5,                                   optional, metres (default 3.5)
//     "nodes": [ {"id": "a1", "position": [780.0, 20.0, 810.0], "speed": 40}, ... ],
//     "links": [ {"from": "a1", "to": "a2"}, {"from": "a2", "to": "a1", "twoWay": false}, ... ],
//     "lanes": [ {"points": [[x, y, z], ...], "loop": true, "speed": 30, "id": "ring"} ]
//   }
//
// A node's id is a string or a number, unique in the file; its "speed" (km/h, optional) is the
// speed limit on the links that leave it (default 50). A link with "twoWay": true also links
// back. A lane is a shortcut for a chain of nodes linked in order ("ring/0", "ring/1", ...;
// "loop" links the last back to the first); links may join lane nodes to other nodes by those
// ids. Bad data is refused whole, with a message naming what is wrong.
#pragma once

#include "platform/engine/Math.h"

#include <string>
#include <vector>

namespace kit
{

using engine::Vector3;

struct Waypoint
{
    std::string id;
    Vector3 position{0.0f};
    float speedKmh = 50.0f;
    std::vector<int> next; // indices of the waypoints linked from this one
    std::vector<int> prev;
};

class WaypointGraph
{
public:
    float laneWidth = 3.5f;

    int addNode(const Vector3& position, float speedKmh = 50.0f, std::string id = {}); // returns its index
    bool link(int from, int to); // false for bad indices or a self-link
    std::vector<int> addLane(const std::vector<Vector3>& points, bool loop, float speedKmh = 50.0f,
                             const std::string& idPrefix = {});

    bool loadJson(const std::string& text,
                  std::string& error); // replaces the graph; on error it is unchanged
    bool loadFile(const std::string& path, std::string& error);
    std::string toJson() const;

    int size() const { return static_cast<int>(nodes_.size()); }
    const Waypoint& node(int i) const { return nodes_.at(i); }
    int find(const std::string& id) const;                         // -1 when there is none
    int nearest(const Vector3& p, float maxDistance = 1e9f) const; // -1 when none is that close
    // The nearest point on any link, with that link's end waypoints; false for a graph without links.
    bool nearestOnLinks(const Vector3& p, Vector3& point, int& from, int& to) const;
    float distanceToRoad(const Vector3& p) const; // horizontal distance to the nearest link, metres

private:
    std::vector<Waypoint> nodes_;
};

} // namespace kit
