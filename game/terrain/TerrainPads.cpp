/*
 * Collects fixed points from the game tables and the start plan, and turns points into level pads.
 * FromPoints works in two passes: it first assigns each point to a site, then measures each
 * finished site for its centre and radii. The measuring has to wait, because a new member can
 * shift the centre.
 */
#include "game/terrain/TerrainPads.hpp"

#include <algorithm>
#include <cmath>

#include "game/world/tables/GameTables.hpp"
#include "game/world/tables/ServerStartPlan.hpp"

namespace game {

namespace {
// Points of one site (a recycler with its loot) lie within this of the site's first point.
constexpr double SiteRadius = 80.0;
// Level ground kept around the outermost point of a site, and the width of the slope back to
// the hills.
constexpr double FlatMargin = 25.0;
constexpr double BlendWidth = 150.0;

struct Site {
    double firstX, firstZ, height;
    std::vector<engine::Vec3> members;
};
}  // namespace

std::vector<engine::Vec3> TerrainPads::AuthoredPoints(const GameTables& tables) {
    std::vector<engine::Vec3> points;
    for (const SpawnPoint& point : tables.recyclerSpawnPoints) points.push_back(point.position);
    for (const SpawnPoint& point : ServerStartPlan::FixedRecyclerPoints())
        points.push_back(point.position);
    for (const ObjectsToSpawn& entry : tables.objectsToSpawn) points.push_back(entry.spawnPoint);
    return points;
}

std::vector<TerrainPad> TerrainPads::FromPoints(const std::vector<engine::Vec3>& points) {
    std::vector<Site> sites;
    for (const engine::Vec3& p : points) {
        Site* home = nullptr;
        for (Site& site : sites) {
            double dx = p.x - site.firstX;
            double dz = p.z - site.firstZ;
            // Distance is taken from the site's first point, not its centre, so a site cannot
            // creep along a chain of points. Heights must match exactly, and the first site that
            // fits wins, so the grouping depends on input order.
            if (site.height == p.y && dx * dx + dz * dz <= SiteRadius * SiteRadius) {
                home = &site;
                break;
            }
        }
        // The pointer is used at once, because a later emplace_back may move the elements.
        if (!home) home = &sites.emplace_back(Site{p.x, p.z, p.y, {}});
        home->members.push_back(p);
    }
    std::vector<TerrainPad> pads;
    for (const Site& site : sites) {
        double cx = 0;
        double cz = 0;
        for (const engine::Vec3& m : site.members) {
            cx += m.x;
            cz += m.z;
        }
        cx /= static_cast<double>(site.members.size());
        cz /= static_cast<double>(site.members.size());
        double reach = 0;
        for (const engine::Vec3& m : site.members) {
            double dx = m.x - cx;
            double dz = m.z - cz;
            reach = std::max(reach, std::sqrt(dx * dx + dz * dz));
        }
        // Two points 40 apart have a reach of 20, so the ground is level out to 45 and blended out
        // to 195.
        double flat = reach + FlatMargin;
        pads.push_back({cx, cz, site.height, flat, flat + BlendWidth});
    }
    return pads;
}

}  // namespace game
