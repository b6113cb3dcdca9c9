#pragma once
// The triangulator's construction for a handful of points: plain scans of the triangle list, no
// search structures. Constraint recovery re-triangulates thousands of tiny cavities per outline;
// for them the scans are cheapest, and the buffers are kept from one cavity to the next.
#include <cstdint>
#include <deque>
#include <vector>

#include "math/index_records.h"
#include "math/vecmath.h"
#include "triangulate/exterior_removal.h"
#include "triangulate/tri_predicates.h"

// Cavities normally shrink at every nesting, and real outlines never nest more than a few
// levels. Crossing constraints around nearly coincident points can hand the same cavity down
// forever; past this depth a cavity side is left open instead.
constexpr int32_t kMaxNesting = 64;

// Appends the three corners of the super-triangle around the points already in `vertices`.
void appendSuperTriangle(std::vector<TriVertex>& vertices);

// Removes every triangle with a corner at n or above (the super-triangle's), scanning from the
// front and moving the last triangle into each freed place.
void removeSuperTriangle(std::vector<IndexTriple>& triangles, int32_t n);

// Whether cavity vertex v belongs to the side of the constraint a->b (corners A, B) being
// filled: side 0 takes the vertices strictly left of a->b, side 1 those right of it or on it.
inline bool onCavitySide(const TriVertex& A, const TriVertex& B, const TriVertex& v, int side) {
    const double s = (v.x - A.x) * (B.y - A.y) - (v.y - A.y) * (B.x - A.x);
    return (s < 0) != (side != 0);
}

class SmallTriangulator {
public:
    // The same triangles as a ConstrainedDelaunay nested `nesting` levels deep builds as it
    // comes (no completion of the outline).
    void build(const std::vector<Point2d>& points, const std::vector<IndexPair>& constraints,
               std::vector<IndexTriple>& triangles, int32_t nesting);

private:
    // A triangle during insertion with its circumcircle.
    struct Circled {
        IndexTriple triangle;
        CircleBound circle;
    };

    // Buffers of one recursion level; a nested cavity uses the next level.
    struct Level {
        std::vector<TriVertex> vertices;
        std::vector<IndexPair> constraints;
        std::vector<IndexTriple> triangles;
        std::vector<Circled> circled;  // the triangles during insertion
        std::vector<IndexPair> edges;  // a crossed cavity's boundary
        std::vector<IndexPair> hole;   // room for an insertion's edges; only grows
        std::vector<uint8_t> cavity;  // per vertex
        std::vector<TriVertex> side;
        std::vector<int32_t> positionMap;
    };

    // Triangulates levels[depth].vertices (the points) with levels[depth].constraints into
    // levels[depth].triangles.
    void run(size_t depth, int32_t nesting);
    void insertPoints(Level& level, int32_t n);
    void recover(size_t depth, int32_t nesting, IndexPair constraint);

    std::deque<Level> levels;  // stable addresses while deeper levels are added
    ExteriorRemover exterior;
};
