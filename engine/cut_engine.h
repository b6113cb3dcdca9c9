#pragma once
// The cut engine: everything drawn on the net and everything derived from it.
// Nodes: 0..3 the tetrahedron vertices, then the branch nodes (capture_outcome.h), then edge
// points.
#include <cstdint>
#include <vector>

#include "engine/capture_outcome.h"
#include "engine/segment_grid.h"
#include "math/index_records.h"
#include "math/vecmath.h"

struct StrokeSegment {
    int32_t from = 0;
    int32_t to = 0;
    int32_t face = 0;  // -1: crossing step between the two net images of one surface point
};

struct CutNode {
    Point2d pos;
    int32_t edge = -1;  // tetrahedron edge of an edge point, -1 for vertices and branch nodes
};

struct CutStroke;
using FacePieceLists = std::vector<std::vector<CutStroke>>;

// A crossing of a move with a stroke: segment index (-1 for none) and the point.
struct SegmentHit {
    int32_t segment = -1;
    Point2d point;
};

struct CutStroke {
    std::vector<Point2d> points;
    std::vector<StrokeSegment> segments;
    int32_t isFaceEdge = 0;
    int32_t twin = 0;  // face + 4 * index into that face's piece list
    int32_t startNode = 0;
    int32_t endNode = 0;
    // Where the segments lie, for the capture's tests of a move against a long stroke.
    mutable SegmentGrid nearby;

    int32_t appendPoint(Point2d p, int32_t face);
    int32_t clearStroke();
    Point2d lastPoint() const;
    int32_t selfCrosses(Point2d a, Point2d b) const;
    SegmentHit nearestCrossing(Point2d a, Point2d b) const;
    // Splits at segment k in point h into `first` (p0..pk, h) and `second` (h, pk+1..);
    // returns 0 (both left untouched) for a negative k, else 1.
    int32_t splitAt(int32_t k, Point2d h, CutStroke& first, CutStroke& second) const;
    // Appends this stroke's per-face pieces and its edge points (pipeline stage).
    void SplitByFace(FacePieceLists& facePieces, std::vector<CutNode>& nodes) const;
};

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

struct StrokeCrossing {
    int32_t segment = -1;  // -1: no finished stroke is crossed
    Point2d point;
    int32_t stroke = -1;
};

struct CutEngine {
    std::vector<CutStroke> strokes;
    CutStroke currentStroke;
    int32_t nodeDegree[kNodeSlots] = {};
    int32_t branchCount = 0;
    Point2d branchPoints[kMaxBranches];
    // The drag sample (or, for a release, the end vertex) whose move made each branch node:
    // what a cut file keeps so that loading makes the same node to the last bit.
    Point2d branchSamples[kMaxBranches];
    std::vector<RegionLoop> regionLoops;
    std::vector<CutNode> nodes;
    FacePieceLists facePieces;
    std::vector<CutRegion> regions;
    std::vector<RegionPlacement> placements;
    int32_t tileRange[4] = {0, 0, 0, 0};
    // A new value, unique in the process, whenever regions or placements are rebuilt or
    // cleared: drawing code keys what it prepares from them on it.
    uint64_t developmentStamp = 0;

    CutEngine();
    int32_t resetEngine();
    int32_t strokeCount() const;
    const CutStroke& strokeAt(int32_t index) const;

    // Stroke capture. The capture* forms also say what became of the point or release;
    // addStrokePoint and finishStroke return their codes.
    CaptureResult captureStrokePoint(Point2d p);
    CaptureResult captureRelease();
    int32_t addStrokePoint(Point2d p);
    int32_t finishStroke();
    int32_t isCutComplete() const;
    int32_t nodesConnected(int32_t a, int32_t b) const;
    int32_t strokeTouchesNode(int32_t s, int32_t n) const;
    int32_t recountNodes();
    int32_t startVertexAt(Point2d p) const;
    bool canEndAtVertex(int32_t v) const;
    bool canEndOnStroke(int32_t j) const;
    StrokeCrossing nearestStrokeCrossing(Point2d a, Point2d b) const;
    int32_t branchAt(int32_t s, int32_t k, Point2d h, int32_t face);

    // Spreading pipeline. The stages are free functions in spread/ and triangulate/, called in
    // order by buildDevelopment; these members run one stage on the engine's own fields.
    int32_t buildDevelopment();
    int32_t findFaceRegions(int32_t face);
    int32_t buildRegions();
    int32_t placeRegions();
};

// A value never returned before in this process.
uint64_t nextDevelopmentStamp();

// The one engine of the program, constructed before main.
extern CutEngine cutEngine;
