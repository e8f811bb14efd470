#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class World;

// Where a ground-bound agent may walk: the samples of the world's height fields that lie at or
// above the water line and whose ground rises no more than the slope limit towards any
// neighbour. The fields share one sample spacing and lie on one lattice (as map tiles do), so
// paths cross from field to field.
class NavGrid {
public:
    struct Rules {
        float waterLine = -1e30f;
        float maxSlope = 1;  // rise per unit
    };

    explicit NavGrid(Rules rules) : rules(rules) {}
    // Every height-field collider of the world, as it stands now.
    static NavGrid FromWorld(const World& world, Rules rules);

    // A field of columns x rows heights, sample (c, r) at origin + (c, height, r) * spacing.
    // A field of another spacing or off the first field's lattice is left out (false).
    bool AddField(Vec2 origin, float spacing, int columns, int rows,
                  const std::vector<float>& heights);

    // The walkable sample nearest to `point` within `maxDistance` (in 3D); none when there is
    // none.
    std::optional<Vec3> NearestWalkable(const Vec3& point, float maxDistance) const;
    // A walkable route from the sample nearest `from` to the sample nearest `to`, both ends
    // included as the samples; empty when either end has no walkable sample or no route within
    // the search budget joins them.
    std::vector<Vec3> FindPath(const Vec3& from, const Vec3& to) const;
    bool Walkable(const Vec3& point) const;
    bool Empty() const { return fields.empty(); }

    // The search looks at no more than this many samples.
    static constexpr int MaxSearchNodes = 20000;

private:
    struct Node {
        std::int32_t x = 0, z = 0;
        bool operator==(const Node&) const = default;
    };
    struct Field {
        std::int32_t x0 = 0, z0 = 0;  // lattice index of sample (0, 0)
        int columns = 0, rows = 0;
        std::vector<float> heights;
        std::vector<std::uint8_t> walkable;
    };

    const Field* FieldOf(Node node, std::size_t* sample) const;
    bool WalkableAt(Node node) const;
    std::optional<Vec3> PointOf(Node node) const;
    Node Nearest(const Vec3& point) const;
    std::optional<Node> NearestWalkableNode(const Vec3& point, float maxDistance) const;

    Rules rules;
    float spacing = 0;
    Vec2 lattice{0};  // world position of lattice index (0, 0)
    std::vector<Field> fields;
};

}  // namespace engine
