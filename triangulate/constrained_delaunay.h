#pragma once
// Constrained Delaunay triangulation of one clockwise outline, done entirely in the constructor.
#include <cstdint>
#include <vector>

#include "math/index_records.h"
#include "math/vecmath.h"
#include "triangulate/exterior_removal.h"
#include "triangulate/small_triangulation.h"
#include "triangulate/tri_predicates.h"

class ConstrainedDelaunay {
public:
    // fillOutline: when the edges are one clockwise cycle through all points and the Delaunay
    // construction leaves part of that outline uncovered, the outline is triangulated completely
    // another way. asBuilt: the construction's triangles as they come; nested triangulators
    // work this way.
    enum class Completion { fillOutline, asBuilt };

    // `triangles` (empty on entry) receives clockwise triangles as positions in `points`.
    ConstrainedDelaunay(const std::vector<Point2d>& points, const std::vector<IndexPair>& edges,
                        std::vector<IndexTriple>& triangles,
                        Completion completion = Completion::fillOutline);

    uint32_t vertexCount() const { return uint32_t(vertices.size()); }
    TriVertex vertexAt(int32_t k) const { return vertices[k]; }
    bool segmentCrossesTriangle(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) const;

private:
    ConstrainedDelaunay(const std::vector<Point2d>& points, const std::vector<IndexPair>& edges,
                        std::vector<IndexTriple>& triangles, Completion completion,
                        int32_t nesting);

    void build(const std::vector<Point2d>& points, Completion completion);
    void insertPoints(int32_t n);
    void recoverConstraints();
    // Re-triangulates the hole around a-b: first the side left of a->b, then the side right of
    // it, each from the hole's vertices there plus a and b (`vertexIds`: those of the whole hole
    // with a and b, ascending).
    void fillCavity(int32_t a, int32_t b, const std::vector<int32_t>& vertexIds,
                    const std::vector<IndexPair>& boundary, std::vector<IndexTriple>& added);
    void fillCavitySide(const std::vector<TriVertex>& list, const std::vector<IndexPair>& boundary,
                        std::vector<IndexTriple>& added);

    std::vector<TriVertex> vertices;
    std::vector<IndexPair> constraints;
    std::vector<IndexTriple>& triangles;
    // Scratch for the cavity: -1 between uses; -2 marks a hole's vertex while it is collected.
    std::vector<int32_t> positionMap;
    // Kept from one cavity side to the next, so that filling one allocates nothing.
    struct CavityScratch {
        std::vector<TriVertex> sides[2];
        std::vector<Point2d> points;
        std::vector<IndexPair> constraints;
        std::vector<IndexTriple> triangles;
    };
    CavityScratch cavityScratch;
    int32_t nesting = 0;               // how many triangulators this one is nested in
    SmallTriangulator small;           // for a handful of points, and for small cavity sides
};
