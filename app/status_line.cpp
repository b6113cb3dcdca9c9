#include "app/status_line.h"

#include "engine/net_topology.h"

void showStatus(AppState& state, const std::string& text, unsigned nowMs) {
    state.status.text = text;
    state.status.shownAt = nowMs;
}

bool strokeWaiting(const AppState& state, const CutEngine& engine) {
    return !state.drawing && !engine.currentStroke.points.empty();
}

std::string statusTextAt(const AppState& state, const CutEngine& engine, unsigned nowMs) {
    // Unsigned difference: right across a wrap of the tick counter.
    if (!state.status.text.empty() && nowMs - state.status.shownAt < kStatusShowMs)
        return state.status.text;
    if (strokeWaiting(state, engine))
        return engine.currentStroke.points.size() == 1 ? say::kWaitingAtStart : say::kWaitingEnd;
    return "";
}

void updateMarkers(AppState& state, const CutEngine& engine, unsigned nowMs) {
    state.markPendingEnd = strokeWaiting(state, engine) ? 1 : 0;
    bool saying = state.markPendingEnd || !statusTextAt(state, engine, nowMs).empty();
    state.markBranches = engine.branchCount > 0 && (state.thickLines || saying) ? 1 : 0;
}

namespace {

const float kVertexTolerance = 0.1f;

// A corner the stroke from `start` may not end at: its own start or one joined to it.
bool closesLoopAt(const CutEngine& engine, int32_t start, Point2d p) {
    if (!isLatticePoint(p)) return false;
    int32_t v = kLatticeVertex[static_cast<int32_t>(p.x) + 3 * static_cast<int32_t>(p.y)];
    return v == start || engine.nodesConnected(start, v);
}

// Why the straight move a -> b inside one face is refused; "" when it is not, or for no
// reason that can be named.
std::string legReason(const CutEngine& engine, const CutStroke& stroke, Point2d a, Point2d b,
                      bool lastLeg) {
    int32_t start = snapToVertex(stroke.points.front(), kVertexTolerance);
    StrokeCrossing hit = engine.nearestStrokeCrossing(a, b);
    if (hit.segment != -1) {
        if (stroke.selfCrosses(a, hit.point)) return say::kWouldCrossItself;
        if (engine.branchCount >= 2) return say::kBranchLimit;
        if (engine.strokeTouchesNode(hit.stroke, start)) return say::kWouldCloseLoop;
        if (segmentOnNetLine(a, hit.point)) return say::kAlongEdge;
        return "";
    }
    if (stroke.selfCrosses(a, b)) return say::kWouldCrossItself;
    if (!samePoint(a, b) && segmentOnNetLine(a, b)) return say::kAlongEdge;
    if (lastLeg && closesLoopAt(engine, start, b)) return say::kWouldCloseLoop;
    return "";
}

}  // namespace

std::string refusalReason(const CutEngine& engine, const CutStroke& stroke, Point2d p) {
    if (stroke.points.empty())
        return engine.isCutComplete() ? say::kCutComplete : say::kStartAtCorner;
    Point2d last = stroke.lastPoint();
    if (stroke.points.size() > 1 && isLatticePoint(last)) return say::kAtCorner;
    BoundaryCrossing edge = crossBoundary(last, p);
    if (edge.edge == -1) return legReason(engine, stroke, last, p, true);
    if (!edge.found) return "";
    std::string first = legReason(engine, stroke, last, edge.fromSide, false);
    return first.empty() ? legReason(engine, stroke, edge.toSide, p, true) : first;
}
