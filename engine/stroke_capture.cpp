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

using Outcome = CaptureOutcome;

CaptureResult taken(Outcome outcome) { return {1, outcome}; }
CaptureResult refused(Outcome outcome) { return {0, outcome}; }

struct Capture {
    CutEngine& engine;
    Leg leg;

    CutStroke& stroke() { return engine.currentStroke; }

    int32_t startVertex() { return snapToVertex(stroke().points.front(), kVertexTolerance); }

    // A stroke touches a vertex only at its ends: a drag sample on a vertex is kept only
    // where the stroke may end. It meets an edge only where it crosses it, where a node
    // will record the meeting: a drag sample on an edge is not kept.
    bool mayAppend(Point2d p) {
        if (leg == Leg::final) return true;
        if (isLatticePoint(p)) return engine.canEndAtVertex(vertexAtLatticePoint(p));
        return !segmentOnNetLine(p, p);
    }

    // Why mayAppend said no.
    static Outcome appendRefusal(Point2d p) { return isLatticePoint(p) ? Outcome::closesLoop : Outcome::onEdge; }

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

    // A stroke stored by the last step; the cut may be complete with it.
    CaptureResult ended(int32_t code, Outcome outcome) {
        return {code, engine.isCutComplete() ? Outcome::completed : outcome};
    }

    // The move from `from` runs into finished stroke hit.stroke at hit.point, in `face`.
    CaptureResult meetStroke(Point2d from, const StrokeCrossing& hit, int32_t face) {
        if (stroke().selfCrosses(from, hit.point)) return refused(Outcome::crossesItself);
        if (liesOnFaceBoundary(from, hit.point)) return refused(Outcome::alongEdge);
        if (engine.branchCount >= kMaxBranches) {
            // Past the branch limit branchAt abandons the stroke wherever it meets.
            engine.branchAt(hit.stroke, hit.segment, hit.point, face);
            return refused(Outcome::branchLimit);
        }
        if (engine.strokeTouchesNode(hit.stroke, startVertex())) return refused(Outcome::closesLoop);
        if (!mayBranchAt(from, hit) || !engine.branchAt(hit.stroke, hit.segment, hit.point, face))
            return refused(Outcome::cannotMeetThere);
        return ended(2, Outcome::branched);
    }

    CaptureResult moveWithinFace(Point2d last, Point2d p) {
        const StrokeCrossing hit = engine.nearestStrokeCrossing(last, p);
        if (hit.segment != -1) return meetStroke(last, hit, faceOfPoint(p));
        if (stroke().selfCrosses(last, p)) return refused(Outcome::crossesItself);
        if (leg == Leg::drag && distance(last, p) < kMinimumStep) return taken(Outcome::accepted);
        if (liesOnFaceBoundary(last, p)) return refused(Outcome::alongEdge);
        if (!mayAppend(p)) return refused(appendRefusal(p));
        stroke().appendPoint(p, faceOfPoint(p));
        return taken(Outcome::accepted);
    }

    CaptureResult moveAcrossEdge(Point2d last, Point2d p, const BoundaryCrossing& edge) {
        const StrokeCrossing before = engine.nearestStrokeCrossing(last, edge.fromSide);
        if (before.segment != -1) return meetStroke(last, before, faceOfPoint(last));
        if (stroke().selfCrosses(last, edge.fromSide)) return refused(Outcome::crossesItself);
        if (liesOnFaceBoundary(last, edge.fromSide)) return refused(Outcome::alongEdge);
        // Only appends follow, so cutting back to these sizes restores the stroke.
        const size_t keptPoints = stroke().points.size();
        const size_t keptSegments = stroke().segments.size();
        const auto restoredBecause = [&](Outcome why) {
            stroke().points.resize(keptPoints);
            stroke().segments.resize(keptSegments);
            return refused(why);
        };
        stroke().appendPoint(edge.fromSide, faceOfPoint(last));
        stroke().appendPoint(edge.toSide, -1);
        const StrokeCrossing after = engine.nearestStrokeCrossing(edge.toSide, p);
        if (after.segment == -1) {
            if (stroke().selfCrosses(edge.toSide, p)) return restoredBecause(Outcome::crossesItself);
            if (liesOnFaceBoundary(edge.toSide, p)) return restoredBecause(Outcome::alongEdge);
            if (!mayAppend(p)) return restoredBecause(appendRefusal(p));
            stroke().appendPoint(p, faceOfPoint(p));
            return taken(Outcome::accepted);
        }
        // Past the branch limit branchAt abandons the stroke; keep it abandoned.
        const bool abandons = engine.branchCount >= kMaxBranches;
        const CaptureResult result = meetStroke(edge.toSide, after, faceOfPoint(p));
        if (result.code == 0 && !abandons) return restoredBecause(result.outcome);
        return result;
    }

    CaptureResult start(Point2d p) {
        const int32_t v = snapToVertex(p, kVertexTolerance);
        if (engine.isCutComplete()) return refused(Outcome::cutIsComplete);
        if (v == -1) return refused(Outcome::startNotAtCorner);
        stroke().clearStroke();
        const Point2d corner = vertexPoint(v);
        stroke().appendPoint(corner, faceOfPoint(corner));
        return taken(Outcome::started);
    }

    CaptureResult take(Point2d p) {
        if (!normaliseNetPoint(p)) return refused(Outcome::strayPoint);
        const CaptureResult result = takeInNet(p);
        if (result.code == 2) engine.branchSamples[engine.branchCount - 1] = p;
        return result;
    }

    CaptureResult takeInNet(Point2d p) {
        if (stroke().points.empty()) return start(p);
        if (sitsOnVertex()) return refused(Outcome::atCorner);
        const Point2d last = stroke().lastPoint();
        if (leg == Leg::final && samePoint(last, p)) return taken(Outcome::accepted);
        const BoundaryCrossing edge = crossBoundary(last, p);
        if (edge.edge == -1) return moveWithinFace(last, p);
        if (!edge.found) return refused(Outcome::strayPoint);
        return moveAcrossEdge(last, p, edge);
    }
};

}  // namespace

CaptureResult CutEngine::captureStrokePoint(Point2d p) { return Capture{*this, Leg::drag}.take(p); }

int32_t CutEngine::addStrokePoint(Point2d p) { return captureStrokePoint(p).code; }

CaptureResult CutEngine::captureRelease() {
    if (currentStroke.points.empty()) return refused(Outcome::noStroke);
    const int32_t e = snapToVertex(currentStroke.lastPoint(), kVertexTolerance);
    const int32_t s = snapToVertex(currentStroke.points.front(), kVertexTolerance);
    if (e < 0) return refused(Outcome::endNotAtCorner);
    if (currentStroke.points.size() == 1) return refused(Outcome::nothingDrawn);
    if (e == s || nodesConnected(s, e)) return refused(Outcome::closesLoop);
    Capture finalLeg{*this, Leg::final};
    const CaptureResult r = finalLeg.take(vertexPoint(e));
    if (r.code == 2) return r;
    if (r.code == 1) {
        currentStroke.startNode = s;
        currentStroke.endNode = e;
        strokes.push_back(currentStroke);
        currentStroke.clearStroke();
        recountNodes();
        return finalLeg.ended(1, Outcome::finished);
    }
    currentStroke.clearStroke();
    return refused(r.outcome == Outcome::branchLimit ? Outcome::branchLimit : Outcome::lastLegRefused);
}

int32_t CutEngine::finishStroke() { return captureRelease().code; }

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
    if (branchCount >= kMaxBranches) {
        currentStroke.clearStroke();
        return 0;
    }
    const int32_t d = snapToVertex(currentStroke.points.front(), kVertexTolerance);
    if (strokeTouchesNode(s, d)) return 0;
    CutStroke first;
    CutStroke second;
    if (!strokes[s].splitAt(k, h, first, second)) return 0;
    currentStroke.appendPoint(h, face);
    const int32_t m = branchNode(branchCount);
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
