#include "app/undo.h"

namespace {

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

}  // namespace

void recordCutChange(AppState& state, const CutEngine& engine) {
    if (engine.strokes.empty()) {
        state.undoHistory.clear();
        return;
    }
    if (!state.undoHistory.empty() && sameStrokes(state.undoHistory.back(), engine)) return;
    CutSnapshot snapshot;
    snapshot.strokes = engine.strokes;
    snapshot.branchCount = engine.branchCount;
    snapshot.branchPoints[0] = engine.branchPoints[0];
    snapshot.branchPoints[1] = engine.branchPoints[1];
    state.undoHistory.push_back(snapshot);
}

std::string undoLastStroke(AppState& state, CutEngine& engine) {
    if (!engine.currentStroke.points.empty()) {
        engine.currentStroke.clearStroke();
        return "Dropped the line being drawn.";
    }
    if (state.undoHistory.empty()) return "Nothing to take back.";
    state.undoHistory.pop_back();
    bool developed = !engine.regions.empty();
    engine.resetEngine();
    if (!state.undoHistory.empty()) {
        const CutSnapshot& back = state.undoHistory.back();
        engine.strokes = back.strokes;
        engine.branchCount = back.branchCount;
        engine.branchPoints[0] = back.branchPoints[0];
        engine.branchPoints[1] = back.branchPoints[1];
    }
    engine.recountNodes();
    if (!developed) return "Took back the last line.";
    state.dumpRegion = 0;
    return "Took back the last line; the development is gone.";
}
