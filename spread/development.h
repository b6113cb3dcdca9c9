#pragma once
// The development of a complete cut: the strokes split into per-face pieces, paired face
// boundaries, region loops, triangulated regions and their placement, built by one call, with
// the piece twins' packing kept here once (where the regions and copies lie is in
// development_geometry.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cut_engine.h"
#include "math/index_records.h"
#include "math/vecmath.h"

struct CutNode {
    Point2d pos;
    int32_t edge = -1;  // tetrahedron edge of an edge point, -1 for vertices and branch nodes
};

using FacePieceLists = std::vector<std::vector<CutStroke>>;

struct RegionLoop {
    int32_t face = 0;
    std::vector<uint32_t> pieces;
};

struct CutRegion {
    int32_t face = 0;
    std::vector<IndexTriple> triangles;
    std::vector<IndexPair> edges;
    std::vector<Point2d> outline;  // clockwise
    std::vector<uint32_t> boundaryPieces;
    std::vector<uint32_t> neighbours;
    int32_t tileX = 0;
    int32_t tileY = 0;
};

struct RegionPlacement {
    double parentTurn = 0.0;
    double hingeOffset = 0.0;
    double childTurn = 0.0;
    Point2d centreShift;
    Matrix2d matrix{0.0, 0.0, 0.0, 0.0};
    Point2d netShift;
    std::vector<uint32_t> children;

    void setPlacement(int32_t parentFace, int32_t face);
};

struct Development {
    std::vector<CutNode> nodes;  // 0..3 vertices, 4 and 5 branch nodes, 6 and up edge points
    FacePieceLists facePieces;   // four lists once built
    std::vector<RegionLoop> regionLoops;
    std::vector<CutRegion> regions;
    std::vector<RegionPlacement> placements;
    int32_t tileRange[4] = {0, 0, 0, 0};  // minimum x, minimum y, maximum x, maximum y
    // Unique in the process for every development built: drawing code keys what it prepares
    // on it. 0 for the empty development.
    uint64_t stamp = 0;
};

// A value never returned before in this process.
uint64_t nextDevelopmentStamp();

// The whole pipeline on the finished strokes of a complete cut, printing every stage's
// results on the console.
Development developCut(const std::vector<CutStroke>& strokes, const Point2d (&branchPoints)[2]);

// The empty development: no pieces, no regions, stamp 0.
const Development& emptyDevelopment();
// The engine's current development; the empty one while there is none.
inline const Development& currentDevelopment(const CutEngine& engine) {
    return engine.development ? *engine.development : emptyDevelopment();
}
// Whether the development has regions (the cut has been spread).
inline bool isDeveloped(const Development& development) { return !development.regions.empty(); }
// Whether the engine holds a development with regions.
inline bool isDeveloped(const CutEngine& engine) { return isDeveloped(currentDevelopment(engine)); }

// The pipeline as the engine runs it: 1 after building the development of a complete cut and
// keeping it in the engine, 0 (nothing changed) for an incomplete cut.
int32_t buildDevelopment(CutEngine& engine);

// Grey level of a landed copy (lattice column i, row j) by the parity of its indices, on the
// screen and on the printed tiling alike.
double landedShade(int32_t i, int32_t j);

// A boundary piece's twin: the same stretch seen from the adjacent face, packed as
// face + 4 * index into that face's piece list.
struct PieceRef {
    int32_t face = 0;
    int32_t index = 0;
};
int32_t packTwin(int32_t face, size_t index);
PieceRef twinOf(const CutStroke& piece);

// One stretch of a face's boundary, walked counter-clockwise: the corner it starts at and
// the edge that follows, whose points are taken in ascending (+1) or descending (-1) order.
struct FaceBoundaryEntry {
    int32_t corner = 0;
    int32_t edge = 0;
    int32_t direction = 1;
};

extern const FaceBoundaryEntry faceBoundaryTable[4][3];

// Squared distance from (1, -1): equal on both net copies of a point of the glued edges and
// monotonic along every edge, so it orders the points of one edge in either copy.
double edgeSortKey(Point2d p);

// Node indices of the edge points of each edge 0..5 in ascending edgeSortKey; points with
// equal keys keep their creation order.
std::vector<std::vector<int32_t>> sortedEdgePoints(const std::vector<CutNode>& nodes);

// The net copy of (x, y) that lies on the given face's side (x mirrored to 2 - x where the
// face holds the other copy); unchanged for a face outside 0..3.
Point2d faceLocalCopy(double x, double y, int32_t face);

// Pipeline stage: appends a finished stroke's per-face pieces and its edge points.
void SplitByFace(const CutStroke& stroke, FacePieceLists& facePieces, std::vector<CutNode>& nodes);
