#pragma once
// What became of one point or release given to the stroke capture, beside the result code
// the capture's operations return.
#include <cstdint>

// The nodes of the cut graph: the tetrahedron's vertices 0..3, then at most kMaxBranches
// branch nodes.
constexpr int32_t kMaxBranches = 2;
constexpr int32_t branchNode(int32_t branch) { return 4 + branch; }
constexpr int32_t kNodeSlots = branchNode(kMaxBranches);

enum class CaptureOutcome {
    // Taken.
    started,   // a press at a corner began a stroke
    accepted,  // the point extends the stroke, or lies too close to its last point to matter
    branched,  // the stroke ran into a finished one: a branch node was made, the stroke stored
    finished,  // released at a corner: the stroke stored
    completed,  // a stroke was stored (ended at a corner or on a stroke) and the cut is complete
    // Refused; the stroke is left as it was unless said otherwise.
    strayPoint,        // a sample it cannot follow: off the net, or past an edge it finds no way over
    startNotAtCorner,  // no stroke yet, and the point is not at a corner
    cutIsComplete,     // no stroke may start on a complete cut
    crossesItself,
    closesLoop,     // it would join corners already joined (its own start included)
    alongEdge,      // it would run along an edge of the solid
    onEdge,         // a drag sample on an edge: a stroke meets edges only where it crosses them
    cannotMeetThere,  // it meets a finished stroke at a node or on an edge, where no branch can be
    atCorner,         // the stroke has reached a corner: only the release ends it there
    branchLimit,      // it ran into a finished stroke with kMaxBranches branch nodes: abandoned
    noStroke,         // a release without a stroke
    endNotAtCorner,   // released away from the corners: the stroke waits
    nothingDrawn,     // released with only the start point: the stroke waits
    lastLegRefused,   // the last step to the end corner was refused: abandoned (stays last)
};
constexpr int32_t kCaptureOutcomeCount = static_cast<int32_t>(CaptureOutcome::lastLegRefused) + 1;

struct CaptureResult {
    int32_t code = 0;  // the operation's specified result
    CaptureOutcome outcome = CaptureOutcome::noStroke;
};

// True for the outcomes that stored a stroke.
constexpr bool strokeEnded(CaptureOutcome o) {
    return o == CaptureOutcome::branched || o == CaptureOutcome::finished || o == CaptureOutcome::completed;
}
