/*
 * Turns height fields into a lattice of walkable samples and searches it for routes. AddField
 * places each field at whole lattice indices and decides once which samples can be walked; later
 * queries turn a world point into a Node, find the field that covers it and read the stored
 * answer. FindPath snaps both ends to walkable samples and runs an A* search between them. The
 * first field accepted fixes the spacing and lattice that later ones must match.
 */
#include "engine/navigation/NavGrid.hpp"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_map>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/HeightFieldCollider.hpp"

namespace engine {

namespace {
// Compared with world units for the spacing, but with lattice steps for a field's offset.
constexpr float kLatticeTolerance = 1e-3f;

// Packs both indices into one distinct key. The unsigned cast keeps a negative z from spreading
// its sign into the half that holds x: (1, -1) gives 0x1FFFFFFFF.
std::int64_t Key(std::int32_t x, std::int32_t z) {
    return (std::int64_t(x) << 32) ^ std::int64_t(std::uint32_t(z));
}

// Octile distance in lattice steps: the length of the shortest 8-way route without obstacles.
float Octile(std::int32_t dx, std::int32_t dz) {
    // For (3, 1) this gives 3 + 0.41 = 3.41: one diagonal step and two straight ones.
    const float a = float(std::abs(dx)), b = float(std::abs(dz));
    return std::max(a, b) + (std::sqrt(2.0f) - 1) * std::min(a, b);
}
}  // namespace

// Inactive objects are left out by the search's default. Only position and centre place a field;
// rotation and scale are not applied.
NavGrid NavGrid::FromWorld(const World& world, Rules rules) {
    NavGrid grid(rules);
    for (const HeightFieldCollider* field : world.FindObjectsOfType<HeightFieldCollider>()) {
        const int columns = field->Columns(), rows = field->Rows();
        if (int(field->Heights().size()) != columns * rows) continue;
        const float spacing = field->Size().x / float(columns - 1);
        // The lattice has one spacing for both axes, so a field whose samples are spaced
        // differently along x and z is skipped.
        if (std::abs(field->Size().y / float(rows - 1) - spacing) > kLatticeTolerance) continue;
        const Vec3 origin = field->GetGameObject().GetTransform().Position() + field->Center();
        std::vector<float> heights = field->Heights();
        for (float& height : heights) height += origin.y;
        grid.AddField({origin.x, origin.z}, spacing, columns, rows, heights);
    }
    return grid;
}

bool NavGrid::AddField(Vec2 origin, float fieldSpacing, int columns, int rows,
                       const std::vector<float>& heights) {
    // Written as a negation so that a NaN spacing is refused too.
    if (columns < 2 || rows < 2 || int(heights.size()) != columns * rows || !(fieldSpacing > 0))
        return false;
    if (fields.empty()) {
        spacing = fieldSpacing;
        lattice = origin;
    } else if (std::abs(fieldSpacing - spacing) > kLatticeTolerance) {
        return false;
    }
    // With spacing 2 and the lattice at 0, an origin at 20 is index 10, while one at 21 falls at
    // 10.5 and is refused.
    const Vec2 steps = (origin - lattice) / spacing;
    const Vec2 whole = glm::round(steps);
    if (glm::length(steps - whole) > kLatticeTolerance) return false;

    Field field{.x0 = std::int32_t(whole.x),
                .z0 = std::int32_t(whole.y),
                .columns = columns,
                .rows = rows,
                .heights = heights};
    field.walkable.resize(heights.size());
    // The slope limit becomes a height difference between neighbouring samples: slope 1 at spacing
    // 2 allows a rise of 2.
    const float maxRise = rules.maxSlope * spacing;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const float height = heights[std::size_t(row * columns + column)];
            bool walkable = std::isfinite(height) && height >= rules.waterLine;
            const int near[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : near) {
                const int c = column + step[0], r = row + step[1];
                if (!walkable || c < 0 || r < 0 || c >= columns || r >= rows) continue;
                // Compares the four straight neighbours inside this field. A NaN neighbour fails
                // the comparison, so samples beside a hole are not walkable either.
                walkable = std::abs(heights[std::size_t(r * columns + c)] - height) <= maxRise;
            }
            field.walkable[std::size_t(row * columns + column)] = walkable;
        }
    fields.push_back(std::move(field));
    return true;
}

// Where fields overlap, as on a shared border, the one added first answers. `sample` is written
// only when a field is found.
const NavGrid::Field* NavGrid::FieldOf(Node node, std::size_t* sample) const {
    for (const Field& field : fields) {
        const std::int32_t column = node.x - field.x0, row = node.z - field.z0;
        if (column < 0 || row < 0 || column >= field.columns || row >= field.rows) continue;
        *sample = std::size_t(row) * std::size_t(field.columns) + std::size_t(column);
        return &field;
    }
    return nullptr;
}

bool NavGrid::WalkableAt(Node node) const {
    std::size_t sample = 0;
    const Field* field = FieldOf(node, &sample);
    return field && field->walkable[sample];
}

std::optional<Vec3> NavGrid::PointOf(Node node) const {
    std::size_t sample = 0;
    const Field* field = FieldOf(node, &sample);
    if (!field) return std::nullopt;
    return Vec3(lattice.x + float(node.x) * spacing, field->heights[sample],
                lattice.y + float(node.z) * spacing);
}

// Needs a finite point and at least one field, since the spacing is 0 before that; both callers
// check this first.
NavGrid::Node NavGrid::Nearest(const Vec3& point) const {
    return {std::int32_t(std::lround((point.x - lattice.x) / spacing)),
            std::int32_t(std::lround((point.z - lattice.y) / spacing))};
}

// Height plays no part: a point far above a walkable sample counts as walkable.
bool NavGrid::Walkable(const Vec3& point) const {
    return !fields.empty() && IsFinite(point) && WalkableAt(Nearest(point));
}

std::optional<NavGrid::Node> NavGrid::NearestWalkableNode(const Vec3& point,
                                                          float maxDistance) const {
    if (fields.empty() || !IsFinite(point) || !(maxDistance >= 0)) return std::nullopt;
    const Node centre = Nearest(point);
    // The extra step makes up for the rounding of the centre. A distance of 2 at spacing 1 gives a
    // reach of 3, so 49 samples are tried; the work grows with the square of the distance.
    const std::int32_t reach = std::int32_t(std::ceil(maxDistance / spacing)) + 1;
    std::optional<Node> best;
    float bestDistance = maxDistance;
    for (std::int32_t dz = -reach; dz <= reach; ++dz)
        for (std::int32_t dx = -reach; dx <= reach; ++dx) {
            const Node node{centre.x + dx, centre.z + dz};
            if (!WalkableAt(node)) continue;
            const float distance = glm::length(*PointOf(node) - point);
            // Starting from maxDistance makes the limit inclusive, and on a tie the sample scanned
            // later wins.
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = node;
            }
        }
    return best;
}

std::optional<Vec3> NavGrid::NearestWalkable(const Vec3& point, float maxDistance) const {
    const std::optional<Node> node = NearestWalkableNode(point, maxDistance);
    return node ? PointOf(*node) : std::nullopt;
}

std::vector<Vec3> NavGrid::FindPath(const Vec3& from, const Vec3& to) const {
    // An end a little off the walkable ground snaps to the nearest walkable sample.
    const std::optional<Node> start = NearestWalkableNode(from, spacing * 2);
    const std::optional<Node> goal = NearestWalkableNode(to, spacing * 2);
    if (!start || !goal) return {};

    struct Visit {
        float cost = 0;
        Node parent;
        bool closed = false;
    };
    struct Open {
        float estimate;
        Node node;
        // Reversed, because priority_queue pops its greatest element and the search needs the
        // lowest estimate.
        bool operator<(const Open& other) const { return estimate > other.estimate; }
    };
    std::unordered_map<std::int64_t, Visit> visits;
    std::priority_queue<Open> open;
    visits[Key(start->x, start->z)] = {0, *start};
    open.push({Octile(goal->x - start->x, goal->z - start->z), *start});
    bool found = false;
    int searched = 0;
    while (!open.empty() && searched < MaxSearchNodes) {
        const Node node = open.top().node;
        open.pop();
        Visit& visit = visits[Key(node.x, node.z)];
        // A node is pushed again when a cheaper way to it turns up; its older entries are dropped
        // here and do not count against the budget.
        if (visit.closed) continue;
        visit.closed = true;
        ++searched;
        if (node == *goal) {
            found = true;
            break;
        }
        const float cost = visit.cost;
        for (std::int32_t dz = -1; dz <= 1; ++dz)
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                const Node next{node.x + dx, node.z + dz};
                if ((dx == 0 && dz == 0) || !WalkableAt(next)) continue;
                // No corner cutting past a sample that is not walkable.
                if (dx != 0 && dz != 0 &&
                    (!WalkableAt({node.x + dx, node.z}) || !WalkableAt({node.x, node.z + dz})))
                    continue;
                // Costs are in lattice steps, the unit Octile uses, so the estimate never exceeds
                // the true remaining cost. Climbing adds nothing.
                const float nextCost = cost + ((dx != 0 && dz != 0) ? std::sqrt(2.0f) : 1.0f);
                auto [entry, added] = visits.try_emplace(Key(next.x, next.z));
                // `added` is tested first because a fresh entry has cost 0 and would look cheaper
                // than any route.
                if (!added && (entry->second.closed || entry->second.cost <= nextCost)) continue;
                entry->second = {nextCost, node};
                open.push({nextCost + Octile(goal->x - next.x, goal->z - next.z), next});
            }
    }
    // An exhausted budget and a missing route give the same empty result.
    if (!found) return {};
    std::vector<Vec3> path;
    // Follows the parents back from the goal, hence the reversal below. When both ends snap to one
    // sample, the path is that single point.
    for (Node node = *goal;; node = visits[Key(node.x, node.z)].parent) {
        path.push_back(*PointOf(node));
        if (node == *start) break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace engine
