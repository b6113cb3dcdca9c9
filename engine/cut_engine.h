#pragma once
// The cut engine: the strokes drawn on the net, and the development built from them once the
// cut is complete (spread/development.h).
// Nodes: 0..3 the tetrahedron vertices, then the branch nodes (capture_outcome.h), then edge
// points.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/capture_outcome.h"
#include "engine/segment_grid.h"
#include "math/vecmath.h"

struct Development;

struct StrokeSegment {
    int32_t from = 0;
    int32_t to = 0;
    int32_t face = 0;  // -1: crossing step between the two net images of one surface point
};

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
    // The development of the completed cut, none before it is built; shared and never changed
    // once built, so a reader may keep it.
    std::shared_ptr<const Development> development;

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
};

