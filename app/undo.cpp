/*
 * Keeps undoHistory as snapshots of the finished strokes, newest last, one for each change of the
 * cut. An undo drops the newest snapshot and loads the one now at the back into a reset engine.
 * For a cut that arrives whole, recordArrivedCut peels its lines off one by one with
 * withoutLastLine, which also rejoins a stroke that a branch split, and stores the results oldest
 * first.
 */
#include "app/undo.h"
#include "spread/development.h"

#include <algorithm>

#include "engine/capture_geometry.h"

namespace {

// Compares only counts and nodes: the number of strokes and branches, each stroke's point count
// and its end nodes. Two cuts that differ only in coordinates count as the same.
bool sameStrokes(const CutSnapshot& snapshot, const CutEngine& engine) {
    if (snapshot.strokes.size() != engine.strokes.size() || snapshot.branchCount != engine.branchCount)
        return false;
    for (size_t i = 0; i < snapshot.strokes.size(); ++i) {
        const CutStroke& a = snapshot.strokes[i];
        const CutStroke& b = engine.strokes[i];
        if (a.points.size() != b.points.size() || a.startNode != b.startNode || a.endNode != b.endNode)
            return false;
    }
    return true;
}

CutSnapshot snapshotOf(const CutEngine& engine) {
    CutSnapshot snapshot;
    snapshot.strokes = engine.strokes;
    snapshot.branchCount = engine.branchCount;
    // All kMaxBranches slots are copied, unused ones too, so restore brings back the whole array.
    std::copy(engine.branchPoints, engine.branchPoints + kMaxBranches, snapshot.branchPoints);
    return snapshot;
}

// A branch put the meeting point into the stroke it split; where that point lies on the
// segment between its neighbours, the stroke had no point there before.
void dropSplitPoint(CutStroke& stroke, size_t at) {
    const std::vector<Point2d>& p = stroke.points;
    // A point at either end of the stroke, or one whose two segments lie on different faces, is
    // kept.
    if (at == 0 || at + 1 >= p.size() || stroke.segments[at - 1].face != stroke.segments[at].face) return;
    if (capture::segmentDistance(p[at], p[at - 1], p[at + 1]) > capture::kRounding) return;
    stroke.points.erase(stroke.points.begin() + static_cast<std::ptrdiff_t>(at));
    stroke.segments.erase(stroke.segments.begin() + static_cast<std::ptrdiff_t>(at));
    // After the erase, segment i must run from point i to point i + 1. Those before at - 1 are
    // untouched; from there on they are renumbered, for example from 3→4 to 2→3.
    for (size_t i = at - 1; i < stroke.segments.size(); ++i) {
        stroke.segments[i].from = static_cast<int32_t>(i);
        stroke.segments[i].to = static_cast<int32_t>(i + 1);
    }
}

// The stroke `first` ending where `second` starts, as one stroke.
CutStroke joined(const CutStroke& first, const CutStroke& second) {
    CutStroke whole = first;
    // Point 0 of second is first's last point, so its point j becomes j + offset. With five points
    // in first, offset is 4, and second's segment 0→1 becomes 4→5.
    const int32_t offset = static_cast<int32_t>(first.points.size()) - 1;
    whole.points.insert(whole.points.end(), second.points.begin() + 1, second.points.end());
    for (const StrokeSegment& s : second.segments) whole.segments.push_back({s.from + offset, s.to + offset, s.face});
    whole.endNode = second.endNode;
    dropSplitPoint(whole, static_cast<size_t>(offset));
    return whole;
}

void restore(CutEngine& engine, const CutSnapshot& snapshot) {
    engine.strokes = snapshot.strokes;
    engine.branchCount = snapshot.branchCount;
    std::copy(snapshot.branchPoints, snapshot.branchPoints + kMaxBranches, engine.branchPoints);
    engine.recountNodes();
}

}  // namespace

void recordCutChange(AppState& state, const CutEngine& engine) {
    // An empty cut, for example after a reset, leaves nothing to take back, and the history is
    // emptied.
    if (engine.strokes.empty()) {
        state.undoHistory.clear();
        return;
    }
    if (!state.undoHistory.empty() && sameStrokes(state.undoHistory.back(), engine)) return;
    state.undoHistory.push_back(snapshotOf(engine));
}

CutSnapshot withoutLastLine(const CutSnapshot& cut) {
    CutSnapshot before = cut;
    if (before.strokes.empty()) return before;
    const CutStroke last = before.strokes.back();
    before.strokes.pop_back();
    // The last line made the newest branch node when it ended there; the stroke it split is
    // then the one ending there, and its second part the stroke appended just before it.
    const int32_t node = branchNode(before.branchCount - 1);
    // The last line counts as having made a branch only if it ended at the newest branch node and
    // the stroke now last starts there. Otherwise dropping it is the whole undo.
    if (before.branchCount == 0 || last.endNode != node || before.strokes.empty() ||
        before.strokes.back().startNode != node) {
        return before;
    }
    const CutStroke second = before.strokes.back();
    before.strokes.pop_back();
    // Only the first stroke ending at that node is joined.
    for (CutStroke& first : before.strokes) {
        if (first.endNode != node) continue;
        first = joined(first, second);
        break;
    }
    before.branchCount -= 1;
    // The freed branch slot is set back to (-1, -1).
    before.branchPoints[before.branchCount] = {-1.0, -1.0};
    return before;
}

void recordArrivedCut(AppState& state, const CutEngine& engine) {
    std::vector<CutSnapshot> lines;
    // The empty cut is not stored, as in recordCutChange. Three lines give snapshots of 3, 2 and 1
    // lines, reversed below to 1, 2, 3.
    for (CutSnapshot cut = snapshotOf(engine); !cut.strokes.empty(); cut = withoutLastLine(cut))
        lines.push_back(cut);
    std::reverse(lines.begin(), lines.end());
    state.undoHistory = std::move(lines);
}

std::string undoLastStroke(AppState& state, CutEngine& engine) {
    // A stroke in progress is dropped alone; the history is not touched.
    if (!engine.currentStroke.points.empty()) {
        engine.currentStroke.clearStroke();
        return "Dropped the line being drawn.";
    }
    if (state.undoHistory.empty()) return "Nothing to take back.";
    state.undoHistory.pop_back();
    // Read before the reset, for the message below.
    bool developed = isDeveloped(engine);
    engine.resetEngine();
    // With no snapshot left, the engine stays reset.
    if (!state.undoHistory.empty()) restore(engine, state.undoHistory.back());
    engine.recountNodes();
    if (!developed) return "Took back the last line.";
    state.dumpRegion = 0;
    return "Took back the last line; the development is gone.";
}
