// The railway: a double track along z from the bridge over the bay in the south to the cutting
// in the northern hills, the platform with its canopy, railings and ramp down to the forecourt,
// the three places the trains are made at, and the walk-in zone over the platform where a new
// arrival's train waits.
#include "scenes/town/TownContext.h"

#include "scenes/town/TownScene.h"
#include "scenes/town/TownShapes.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

#include <cmath>

namespace town
{

void BuildStation(TownContext& c)
{
    const TownData& t = c.data;
    const Railway& rw = t.railway;
    const float g = t.groundHeight;
    const Color concrete{0.8f, 0.78f, 0.74f, 1}, edge{0.98f, 0.84f, 0.15f, 1}, ballast{0.55f, 0.5f, 0.46f, 1},
        sleeper{0.42f, 0.3f, 0.22f, 1}, rail{0.62f, 0.62f, 0.66f, 1}, canopy{0.62f, 0.74f, 0.84f, 1},
        pillar{0.9f, 0.9f, 0.88f, 1}, bridge{0.7f, 0.66f, 0.6f, 1}, railing{0.3f, 0.34f, 0.38f, 1};

    // platform, its safety line and the ramp down to the forecourt
    const Rect& p = rw.platform;
    const Vector3 pc(p.center().x, (g - 0.1f + rw.platformHeight) * 0.5f, p.center().y);
    const Vector3 ps(p.width(), rw.platformHeight - (g - 0.1f), p.depth());
    c.meshes.box("paving", pc, ps, concrete);
    c.surfaces.box("Floor", pc, ps, true);
    c.meshes.box("plain", {p.x0 + 0.5f, rw.platformHeight + 0.005f, p.center().y}, {0.3f, 0.01f, p.depth()},
                 edge, 0, false);
    const Rect& ramp = rw.ramp;
    const render::Mesh rampMesh =
        SlopedBlock(ramp.x0, ramp.x1, ramp.z0, ramp.z1, g - 0.1f, rw.rampFrom, rw.rampTo, concrete);
    c.meshes.add("paving", rampMesh, Matrix4(1.0f));
    c.surfaces.add("Floor", rampMesh, Matrix4(1.0f), true);
    // railings on the open east edge (but not across the ramp) and along the ramp's sides
    auto rail_ = [&](float x0, float z0, float x1, float z1, float y0, float y1)
    {
        const Vector3 a(x0, y0, z0), b(x1, y1, z1);
        const Vector3 mid = (a + b) * 0.5f;
        const float len = std::hypot(x1 - x0, z1 - z0);
        const float yaw = std::atan2(x1 - x0, z1 - z0) * engine::kRad2Deg;
        const float pitch = -std::atan2(y1 - y0, len) * engine::kRad2Deg;
        c.meshes.add("metal", *render::Mesh::Box({0.06f, 0.06f, len}, railing),
                     engine::TRS(mid + Vector3(0, 1.0f, 0), engine::Euler(pitch, yaw, 0), Vector3(1)));
        c.solid(Vector3(mid.x, std::max(y0, y1) + 0.5f, mid.z),
                {std::fabs(x1 - x0) + 0.1f, 1.2f, std::fabs(z1 - z0) + 0.1f});
        for (float f = 0; f <= 1.001f; f += 1.0f / std::max(1.0f, std::round(len / 3.0f)))
            c.meshes.box("metal", Vector3(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f + 0.5f, z0 + (z1 - z0) * f),
                         {0.06f, 1.0f, 0.06f}, railing);
    };
    rail_(p.x1 - 0.1f, p.z0, p.x1 - 0.1f, ramp.z0, rw.platformHeight, rw.platformHeight);
    rail_(p.x1 - 0.1f, ramp.z1, p.x1 - 0.1f, p.z1, rw.platformHeight, rw.platformHeight);
    rail_(ramp.x0, ramp.z0 + 0.1f, ramp.x1, ramp.z0 + 0.1f, rw.rampFrom, rw.rampTo);
    rail_(ramp.x0, ramp.z1 - 0.1f, ramp.x1, ramp.z1 - 0.1f, rw.rampFrom, rw.rampTo);
    rail_(p.x0 + 0.2f, p.z0 + 0.1f, p.x1 - 0.1f, p.z0 + 0.1f, rw.platformHeight, rw.platformHeight);
    rail_(p.x0 + 0.2f, p.z1 - 0.1f, p.x1 - 0.1f, p.z1 - 0.1f, rw.platformHeight, rw.platformHeight);

    // canopy on slim pillars, with the station's name boards
    const Rect& cn = rw.canopy;
    const float roofY = rw.platformHeight + 3.6f;
    c.meshes.box("roof", {cn.center().x, roofY, cn.center().y}, {cn.width(), 0.25f, cn.depth()}, canopy);
    // the roof is solid: the camera behind a player jumping on the platform stays under it
    c.solid({cn.center().x, roofY, cn.center().y}, {cn.width(), 0.25f, cn.depth()});
    for (float z = cn.z0 + 2.0f; z < cn.z1; z += 9.0f)
    {
        c.meshes.add("metal", *render::Mesh::Cylinder(0.15f, 3.6f, 10, pillar),
                     Place({cn.center().x + 2.0f, rw.platformHeight + 1.8f, z}));
        c.solid({cn.center().x + 2.0f, rw.platformHeight + 1.8f, z}, {0.3f, 3.6f, 0.3f}, "Floor");
    }
    for (float z : {cn.z0 + 10.0f, cn.z1 - 10.0f})
    {
        c.meshes.box("plain", {cn.center().x + 2.0f, roofY - 0.7f, z}, {0.12f, 0.7f, 3.2f},
                     {0.12f, 0.3f, 0.6f, 1});
        c.meshes.box("glow", {cn.center().x + 1.93f, roofY - 0.7f, z}, {0.02f, 0.35f, 2.4f}, {1, 1, 1, 1}, 0,
                     false);
    }

    // the track bed, sleepers and rails; a bridge where the line crosses the bay
    for (float x : rw.tracks)
    {
        for (float z0 = rw.fromZ; z0 < rw.toZ; z0 += 100.0f)
        {
            const float z1 = std::min(rw.toZ, z0 + 100.0f);
            const float zc = (z0 + z1) * 0.5f, len = z1 - z0;
            c.meshes.box("plain", {x, g + 0.1f, zc}, {3.2f, 0.5f, len}, ballast, 0, false);
            for (float off : {-0.72f, 0.72f})
                c.meshes.box("metal", {x + off, g + 0.44f, zc}, {0.08f, 0.15f, len}, rail, 0, false);
        }
        for (float z = rw.fromZ + 0.6f; z < rw.toZ; z += 1.2f)
            c.meshes.box("plain", {x, g + 0.4f, z}, {2.4f, 0.1f, 0.26f}, sleeper, 0, false);
    }
    const float bx0 = rw.tracks[1] - 4.0f, bx1 = rw.tracks[0] + 3.0f;
    const float bridgeZ0 = rw.fromZ - 40.0f;
    c.meshes.box("plain", {(bx0 + bx1) * 0.5f, g - 0.5f, (bridgeZ0 + rw.bridgeToZ) * 0.5f},
                 {bx1 - bx0, 1.2f, rw.bridgeToZ - bridgeZ0}, bridge);
    c.surfaces.box("Floor", {(bx0 + bx1) * 0.5f, g - 0.5f, (bridgeZ0 + rw.bridgeToZ) * 0.5f},
                   {bx1 - bx0, 1.2f, rw.bridgeToZ - bridgeZ0}, false);
    for (float z = bridgeZ0 + 12.0f; z < rw.bridgeToZ - 6.0f; z += 26.0f)
    {
        const float foot = std::min(c.ground((bx0 + bx1) * 0.5f, z), t.terrain.seaLevel) - 3.0f;
        const float h = g - 1.1f - foot;
        for (float x : {bx0 + 1.5f, bx1 - 1.5f})
        {
            c.meshes.box("plain", {x, foot + h * 0.5f, z}, {1.6f, h, 2.2f}, bridge);
            c.solid({x, foot + h * 0.5f, z}, {1.6f, h, 2.2f});
        }
    }

    // where the trains are made: 1 runs north and stops here, 2 runs south, the intro stands here
    for (const auto& [name, pose] : t.trainSpawns)
        c.object(name, "Railway", pose);
    c.object("Train_controller", "Railway", {{rw.tracks[0], g, p.center().y}, 0});
    // the whole platform, a little over head height: whoever stands on it is on the platform
    const float zoneHeight = 2.5f;
    engine::GameObject* zone = c.object(kTrainIntroZone, "Railway",
                                        {{p.center().x, rw.platformHeight + zoneHeight * 0.5f, p.center().y}, 0});
    auto* box = zone->addComponent<physics::BoxCollider>();
    box->setSize({p.width(), zoneHeight, p.depth()});
    box->setTrigger(true);
}

} // namespace town
