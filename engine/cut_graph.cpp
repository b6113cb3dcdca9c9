// Connectivity of the cut graph: nodes are the vertices and branch nodes, edges the finished
// strokes.
#include "engine/cut_engine.h"

namespace {

// One flag per node slot, all false at first.
struct NodeFlags {
    bool set[kNodeSlots] = {};
};

bool validNode(int32_t n) { return n >= 0 && n < kNodeSlots; }

// Flags the other node of every stroke with exactly one flagged node; true when any changed.
bool floodPass(const std::vector<CutStroke>& strokes, NodeFlags& flags) {
    bool changed = false;
    for (const CutStroke& s : strokes) {
        if (!validNode(s.startNode) || !validNode(s.endNode)) continue;
        bool& a = flags.set[s.startNode];
        bool& b = flags.set[s.endNode];
        // Exactly one end flagged: the flag spreads across the stroke. Strokes with both ends or
        // neither end flagged are left alone.
        if (a != b) {
            a = true;
            b = true;
            changed = true;
        }
    }
    return changed;
}

// Floods from the flagged nodes; true as soon as n is flagged.
bool floodReaches(const std::vector<CutStroke>& strokes, NodeFlags& flags, int32_t n) {
    // Checks before each pass, so an already flagged n costs no pass. The loop stops when a pass
    // flags nothing new, and then every node connected to the flagged ones is flagged.
    do {
        if (flags.set[n]) return true;
    } while (floodPass(strokes, flags));
    return false;
}

bool strokeHasNode(const CutStroke& s, int32_t n) { return s.startNode == n || s.endNode == n; }

}  // namespace

int32_t CutEngine::isCutComplete() const {
    // A complete cut needs at least three strokes.
    if (strokes.size() < 3) return 0;
    const CutStroke& first = strokes[0];
    if (!validNode(first.startNode) || !validNode(first.endNode)) return 0;
    NodeFlags flags;
    flags.set[first.startNode] = true;
    flags.set[first.endNode] = true;
    // Each pass flags at least one more node or stops, so it ends after at most kNodeSlots passes.
    while (floodPass(strokes, flags)) {
    }
    // Every vertex and branch node in use must be joined to the first stroke.
    for (int32_t n = 0; n < branchNode(branchCount) && n < kNodeSlots; ++n) {
        if (!flags.set[n]) return 0;
    }
    return 1;
}

int32_t CutEngine::nodesConnected(int32_t a, int32_t b) const {
    if (!validNode(a) || !validNode(b)) return 0;
    NodeFlags flags;
    flags.set[a] = true;
    for (const CutStroke& s : strokes) {
        // The flood starts only if some stroke has a as an end, so a node without strokes gives 0,
        // even when a == b.
        if (strokeHasNode(s, a) && floodReaches(strokes, flags, b)) return 1;
    }
    return 0;
}

int32_t CutEngine::strokeTouchesNode(int32_t s, int32_t n) const {
    if (s < 0 || s >= strokeCount() || !validNode(n)) return 0;
    const CutStroke& stroke = strokes[s];
    if (!validNode(stroke.startNode) || !validNode(stroke.endNode)) return 0;
    NodeFlags flags;
    flags.set[stroke.startNode] = true;
    flags.set[stroke.endNode] = true;
    // True for any node connected to the stroke's ends, not only for the ends themselves.
    return floodReaches(strokes, flags, n) ? 1 : 0;
}

int32_t CutEngine::recountNodes() {
    for (int32_t& d : nodeDegree) d = 0;
    for (const CutStroke& s : strokes) {
        if (!validNode(s.startNode) || !validNode(s.endNode) || s.points.empty()) continue;
        nodeDegree[s.startNode] += 1;
        nodeDegree[s.endNode] += 1;
        // A branch node's position comes from its stroke's end point; when several strokes share
        // the node, the last one in order sets it.
        if (s.startNode >= branchNode(0)) branchPoints[s.startNode - branchNode(0)] = s.points.front();
        if (s.endNode >= branchNode(0)) branchPoints[s.endNode - branchNode(0)] = s.points.back();
    }
    return 1;
}
