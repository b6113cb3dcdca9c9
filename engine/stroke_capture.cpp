// Stroke capture: turns picked net points into strokes that keep the cut graph a forest
// of non-crossing strokes from node to node.
#include <algorithm>
#include <cmath>

#include "engine/capture_geometry.h"
#include "engine/cut_engine.h"
#include "engine/net_topology.h"

using namespace capture;

namespace {

const double kMinimumStep = 0.02;

// A drag sample, or the final leg that a release draws to the end vertex.
enum class Leg { drag, final };

// Brings a point that is in the net up to rounding exactly into it, and exactly onto a
// lattice point it rounds to; false for a point that is not in the net.
bool normaliseNetPoint(Point2d& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (p.x < -kRounding || p.x > 2.0 + kRounding || p.y < -kRounding || p.y > 1.0 + kRounding) {
        return false;
    }
    p.x = std::clamp(p.x, 0.0, 2.0);
    p.y = std::clamp(p.y, 0.0, 1.0);
    const Point2d lattice{std::round(p.x), std::round(p.y)};
    if (distance(p, lattice) <= kRounding) p = lattice;
    return true;
}

// The development cannot show a cut running along a face boundary.
bool liesOnFaceBoundary(Point2d a, Point2d b) { return !samePoint(a, b) && segmentOnNetLine(a, b); }

int32_t vertexAtLatticePoint(Point2d p) {
    return kLatticeVertex[static_cast<int32_t>(p.x) + 3 * static_cast<int32_t>(p.y)];
}

struct Capture {
    CutEngine& engine;
    Leg leg;

    CutStroke& stroke() { return engine.currentStroke; }

    // A stroke touches a vertex only at its ends: a drag sample on a vertex is kept only
    // where the stroke may end. It meets an edge only where it crosses it, where a node
    // will record the meeting: a drag sample on an edge is not kept.
    bool mayAppend(Point2d p) {
        if (leg == Leg::final) return true;
        if (isLatticePoint(p)) return engine.canEndAtVertex(vertexAtLatticePoint(p));
        return !segmentOnNetLine(p, p);
    }

    // A stroke that reached a vertex in mid-drag stays there until the release ends it.
    bool sitsOnVertex() {
        return leg == Leg::drag && stroke().points.size() > 1 && isLatticePoint(stroke().lastPoint());
    }

    // A branch node splits a finished stroke inside a face: not at the stroke's ends (a node
    // already), not on an edge (where only crossings are recorded), not where the move starts
    // (it would have met the stroke on arriving there).
    bool mayBranchAt(Point2d from, const StrokeCrossing& hit) {
        const CutStroke& met = engine.strokes[hit.stroke];
        const Point2d h = hit.point;
        return distance(h, met.points.front()) > kRounding && distance(h, met.points.back()) > kRounding &&
               distance(h, from) > kRounding && !segmentOnNetLine(h, h);
    }

    // The move from `from` runs into finished stroke hit.stroke at hit.point, in `face`.
    int32_t meetStroke(Point2d from, const StrokeCrossing& hit, int32_t face) {
        if (stroke().selfCrosses(from, hit.point) || liesOnFaceBoundary(from, hit.point)) return 0;
        // Past the branch limit branchAt abandons the stroke wherever it meets.
        if (engine.branchCount < 2 && !mayBranchAt(from, hit)) return 0;
        return engine.branchAt(hit.stroke, hit.segment, hit.point, face) ? 2 : 0;
    }

    int32_t moveWithinFace(Point2d last, Point2d p) {
        const StrokeCrossing hit = engine.nearestStrokeCrossing(last, p);
        if (hit.segment != -1) return meetStroke(last, hit, faceOfPoint(p));
        if (stroke().selfCrosses(last, p)) return 0;
        if (leg == Leg::drag && distance(last, p) < kMinimumStep) return 1;
        if (liesOnFaceBoundary(last, p) || !mayAppend(p)) return 0;
        stroke().appendPoint(p, faceOfPoint(p));
        return 1;
    }

    int32_t moveAcrossEdge(Point2d last, Point2d p, const BoundaryCrossing& edge) {
        const StrokeCrossing before = engine.nearestStrokeCrossing(last, edge.fromSide);
        if (before.segment != -1) return meetStroke(last, before, faceOfPoint(last));
        if (stroke().selfCrosses(last, edge.fromSide) || liesOnFaceBoundary(last, edge.fromSide)) return 0;
        // Only appends follow, so cutting back to these sizes restores the stroke.
        const size_t keptPoints = stroke().points.size();
        const size_t keptSegments = stroke().segments.size();
        const auto restore = [&] {
            stroke().points.resize(keptPoints);
            stroke().segments.resize(keptSegments);
        };
        stroke().appendPoint(edge.fromSide, faceOfPoint(last));
        stroke().appendPoint(edge.toSide, -1);
        const StrokeCrossing after = engine.nearestStrokeCrossing(edge.toSide, p);
        if (after.segment == -1) {
            if (stroke().selfCrosses(edge.toSide, p) || liesOnFaceBoundary(edge.toSide, p) || !mayAppend(p)) {
                restore();
                return 0;
            }
            stroke().appendPoint(p, faceOfPoint(p));
            return 1;
        }
        // Past the branch limit branchAt abandons the stroke; keep it abandoned.
        const bool abandons = engine.branchCount >= 2;
        const int32_t result = meetStroke(edge.toSide, after, faceOfPoint(p));
        if (result == 0 && !abandons) restore();
        return result;
    }

    int32_t start(Point2d p) {
        const int32_t v = snapToVertex(p, kVertexTolerance);
        if (engine.isCutComplete() || v == -1) return 0;
        stroke().clearStroke();
        const Point2d corner = vertexPoint(v);
        stroke().appendPoint(corner, faceOfPoint(corner));
        return 1;
    }

    int32_t take(Point2d p) {
        if (!normaliseNetPoint(p)) return 0;
        const int32_t result = takeInNet(p);
        if (result == 2) engine.branchSamples[engine.branchCount - 1] = p;
        return result;
    }

    int32_t takeInNet(Point2d p) {
        if (stroke().points.empty()) return start(p);
        if (sitsOnVertex()) return 0;
        const Point2d last = stroke().lastPoint();
        if (leg == Leg::final && samePoint(last, p)) return 1;
        const BoundaryCrossing edge = crossBoundary(last, p);
        if (edge.edge == -1) return moveWithinFace(last, p);
        if (!edge.found) return 0;
        return moveAcrossEdge(last, p, edge);
    }
};

}  // namespace

int32_t CutEngine::addStrokePoint(Point2d p) { return Capture{*this, Leg::drag}.take(p); }

int32_t CutEngine::finishStroke() {
    if (currentStroke.points.empty()) return 0;
    const int32_t e = snapToVertex(currentStroke.lastPoint(), kVertexTolerance);
    const int32_t s = snapToVertex(currentStroke.points.front(), kVertexTolerance);
    if (e < 0 || e == s || nodesConnected(s, e)) return 0;
    const int32_t r = Capture{*this, Leg::final}.take(vertexPoint(e));
    if (r == 2) return 2;
    if (r == 1) {
        currentStroke.startNode = s;
        currentStroke.endNode = e;
        strokes.push_back(currentStroke);
        currentStroke.clearStroke();
        recountNodes();
        return 1;
    }
    currentStroke.clearStroke();
    return 0;
}

StrokeCrossing CutEngine::nearestStrokeCrossing(Point2d a, Point2d b) const {
    StrokeCrossing best;
    double bestDistance = kFarAway;
    for (size_t i = 0; i < strokes.size(); ++i) {
        const SegmentHit hit = strokes[i].nearestCrossing(a, b);
        if (hit.segment == -1) continue;
        const double d = distance(a, hit.point);
        if (d < bestDistance) {
            bestDistance = d;
            best = {hit.segment, hit.point, static_cast<int32_t>(i)};
        }
    }
    return best;
}

int32_t CutEngine::branchAt(int32_t s, int32_t k, Point2d h, int32_t face) {
    if (s < 0 || s >= strokeCount() || currentStroke.points.empty()) return 0;
    if (branchCount >= 2) {
        currentStroke.clearStroke();
        return 0;
    }
    const int32_t d = snapToVertex(currentStroke.points.front(), kVertexTolerance);
    if (strokeTouchesNode(s, d)) return 0;
    CutStroke first;
    CutStroke second;
    if (!strokes[s].splitAt(k, h, first, second)) return 0;
    currentStroke.appendPoint(h, face);
    const int32_t m = 4 + branchCount;
    first.startNode = strokes[s].startNode;
    first.endNode = m;
    second.startNode = m;
    second.endNode = strokes[s].endNode;
    currentStroke.startNode = d;
    currentStroke.endNode = m;
    strokes[s] = first;
    strokes.push_back(second);
    strokes.push_back(currentStroke);
    currentStroke.clearStroke();
    branchCount += 1;
    recountNodes();
    return 1;
}

int32_t CutEngine::startVertexAt(Point2d p) const {
    if (!currentStroke.points.empty()) return -1;
    const int32_t v = snapToVertex(p, kVertexTolerance);
    return isCutComplete() ? -1 : v;
}

bool CutEngine::canEndAtVertex(int32_t v) const {
    if (currentStroke.points.empty()) return false;
    const int32_t s = snapToVertex(currentStroke.points.front(), kVertexTolerance);
    return v != s && !nodesConnected(s, v);
}

bool CutEngine::canEndOnStroke(int32_t j) const {
    if (currentStroke.points.empty()) return false;
    const int32_t s = snapToVertex(currentStroke.points.front(), kVertexTolerance);
    return !strokeTouchesNode(j, s);
}
