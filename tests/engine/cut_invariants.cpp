/*
 * Checks that the strokes held by a finished CutEngine keep the cut's invariants, and returns the
 * first violation as text, or "" when all hold. checkCut runs checkGraph before anything else so
 * that node indices are known to be in range. Then, for each stroke, it checks the net shape, the
 * end points and the surface path built by onSurface. Last, checkNoMeetings compares every pair of
 * surface segments. Net-level tests use samePoint and the face triangles, while surface tests work
 * in 3D within kMeet. describe attaches stroke and segment indices to each message.
 */
#include "tests/engine/cut_invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/net_topology.h"

namespace {

// Two surface points closer than this are one point.
const double kMeet = 1e-9;

// Euclidean length of a − b on the solid's surface.
double dist(Vec3d a, Vec3d b) { return std::sqrt(dot(sub(a, b), sub(a, b))); }

// A piece of a stroke on the surface: a face segment with distinct end points.
struct SurfaceSegment {
    Vec3d a;
    Vec3d b;
    // lo and hi are the segment's axis-aligned bounding box, filled by surfaceSegment, so that
    // boxesApart can reject far pairs without the full distance computation.
    Vec3d lo;
    Vec3d hi;
};

SurfaceSegment surfaceSegment(Vec3d a, Vec3d b) {
    return {a,
            b,
            {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
            {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
}

// Each box is grown by kMeet. If the boxes are separated on any axis, the segments are more than
// kMeet apart and segmentDistance can be skipped.
bool boxesApart(const SurfaceSegment& u, const SurfaceSegment& v) {
    return u.hi.x + kMeet < v.lo.x || v.hi.x + kMeet < u.lo.x || u.hi.y + kMeet < v.lo.y ||
           v.hi.y + kMeet < u.lo.y || u.hi.z + kMeet < v.lo.z || v.hi.z + kMeet < u.lo.z;
}

double pointSegmentDistance(Vec3d p, const SurfaceSegment& s) {
    const Vec3d d = sub(s.b, s.a);
    // Projects p onto the segment's line and clamps the parameter to [0, 1] so the nearest point
    // stays on the segment. The segment must have nonzero length; onSurface drops segments whose
    // two net points are samePoint.
    const double t = std::clamp(dot(sub(p, s.a), d) / dot(d, d), 0.0, 1.0);
    return dist(p, add(s.a, scale(d, t)));
}

// Closest distance between two segments (clamped closest points of the two lines).
double segmentDistance(const SurfaceSegment& u, const SurfaceSegment& v) {
    const Vec3d d1 = sub(u.b, u.a);
    const Vec3d d2 = sub(v.b, v.a);
    const Vec3d r = sub(u.a, v.a);
    const double a = dot(d1, d1);
    const double e = dot(d2, d2);
    const double f = dot(d2, r);
    const double c = dot(d1, r);
    const double b = dot(d1, d2);
    const double denom = a * e - b * b;
    // s runs along u and t along v, and denom is zero for parallel lines, in which case s is fixed
    // at 0. Example: u from (0,0,0) to (1,0,0) and v from (0.5,1,0) to (0.5,−1,0) give a=1, e=4,
    // f=2, c=−0.5 and b=0, so denom=4, s=0.5, t=0.5, both points are (0.5,0,0) and the distance is
    // 0.
    double s = denom > 1e-18 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
    double t = (b * s + f) / e;
    // When t falls off v, it is clamped to the nearer end of v, and s is recomputed as the closest
    // point on u to that end: −c/a for v.a, (b−c)/a for v.b.
    if (t < 0.0) {
        t = 0.0;
        s = std::clamp(-c / a, 0.0, 1.0);
    } else if (t > 1.0) {
        t = 1.0;
        s = std::clamp((b - c) / a, 0.0, 1.0);
    }
    const double viaLines = dist(add(u.a, scale(d1, s)), add(v.a, scale(d2, t)));
    // The end point distances guard the clamping against rounding near parallel lines.
    return std::min({viaLines, pointSegmentDistance(u.a, v), pointSegmentDistance(u.b, v),
                     pointSegmentDistance(v.a, u), pointSegmentDistance(v.b, u)});
}

// Two segments that meet may do so only at x, where both end, without overlapping.
bool meetOnlyAt(const SurfaceSegment& u, const SurfaceSegment& v, Vec3d x) {
    // Both segments must end at x. The far end of each must then stay more than kMeet from the
    // other segment, which rejects collinear segments that run back over each other.
    const bool uEndsThere = dist(u.a, x) <= kMeet || dist(u.b, x) <= kMeet;
    const bool vEndsThere = dist(v.a, x) <= kMeet || dist(v.b, x) <= kMeet;
    if (!uEndsThere || !vEndsThere) return false;
    const Vec3d uFar = dist(u.a, x) <= kMeet ? u.b : u.a;
    const Vec3d vFar = dist(v.a, x) <= kMeet ? v.b : v.a;
    return pointSegmentDistance(uFar, v) > kMeet && pointSegmentDistance(vFar, u) > kMeet;
}

// The stroke's face segments on the surface, in stroke order. start and end are the first
// segment's a and the last segment's b, and keep their defaults when no segment survives.
struct StrokeOnSurface {
    std::vector<SurfaceSegment> segments;
    Vec3d start;
    Vec3d end;
};

std::string describe(const char* what, size_t stroke, size_t segment) {
    std::ostringstream out;
    out << what << " (stroke " << stroke << ", segment " << segment << ")";
    return out.str();
}

// Crossing steps (face < 0) are skipped because their two net points stand for one surface point,
// which checkStrokeShape verifies. Zero-length face segments are skipped as well.
StrokeOnSurface onSurface(const CutStroke& stroke) {
    StrokeOnSurface result;
    for (const StrokeSegment& s : stroke.segments) {
        if (s.face < 0) continue;
        const Point2d p = stroke.points[s.from];
        const Point2d q = stroke.points[s.to];
        if (samePoint(p, q)) continue;
        result.segments.push_back(surfaceSegment(surfaceOf(p, s.face), surfaceOf(q, s.face)));
    }
    if (!result.segments.empty()) {
        result.start = result.segments.front().a;
        result.end = result.segments.back().b;
    }
    return result;
}

// Nodes 0..3 are the solid's vertices at fixed positions. Any higher node is a branch node whose
// position is taken from the stroke's own end, so the start and end tests in checkSurfacePath can
// only fail for vertex nodes.
Vec3d nodePosition(int32_t node, const StrokeOnSurface& s, bool atStart) {
    if (node <= 3) return regularSolid().vertices[node];
    return atStart ? s.start : s.end;
}

// The path must start and end at its nodes and be continuous within kMeet between consecutive
// segments. It may pass within kMeet of a vertex only in its first or last segment, and only where
// that end is the vertex itself.
std::string checkSurfacePath(const StrokeOnSurface& s, const CutStroke& stroke, size_t index) {
    if (s.segments.empty()) return describe("stroke without extent", index, 0);
    if (dist(s.start, nodePosition(stroke.startNode, s, true)) > kMeet) {
        return describe("stroke does not start at its node", index, 0);
    }
    if (dist(s.end, nodePosition(stroke.endNode, s, false)) > kMeet) {
        return describe("stroke does not end at its node", index, s.segments.size() - 1);
    }
    for (size_t i = 0; i < s.segments.size(); ++i) {
        if (i > 0 && dist(s.segments[i - 1].b, s.segments[i].a) > kMeet) {
            return describe("stroke breaks off on the surface", index, i);
        }
        for (int32_t v = 0; v < 4; ++v) {
            if (pointSegmentDistance(regularSolid().vertices[v], s.segments[i]) > kMeet) continue;
            const bool ownStart =
                v == stroke.startNode && i == 0 && dist(s.start, regularSolid().vertices[v]) <= kMeet;
            const bool ownEnd =
                v == stroke.endNode && i + 1 == s.segments.size() && dist(s.end, regularSolid().vertices[v]) <= kMeet;
            if (!ownStart && !ownEnd) return describe("stroke runs through a vertex", index, i);
        }
    }
    return "";
}

// Meeting points allowed between two different strokes: the nodes both end at.
std::vector<Vec3d> sharedNodes(const CutStroke& a, const StrokeOnSurface& sa, const CutStroke& b) {
    // One point is added for each end of a that is shared with b. A stroke whose two ends are both
    // shared yields two allowed points, and branch positions come from a's own path.
    std::vector<Vec3d> result;
    if (a.startNode == b.startNode || a.startNode == b.endNode)
        result.push_back(nodePosition(a.startNode, sa, true));
    if (a.endNode == b.startNode || a.endNode == b.endNode)
        result.push_back(nodePosition(a.endNode, sa, false));
    return result;
}

bool meetingAllowed(const SurfaceSegment& u, const SurfaceSegment& v, const std::vector<Vec3d>& at) {
    for (const Vec3d& x : at) {
        if (meetOnlyAt(u, v, x)) return true;
    }
    return false;
}

// Visits every unordered pair of strokes, each stroke paired with itself included. Within one
// stroke, j starts at i+1 so each segment pair is seen once, and neighbouring segments may touch
// only at their common end u.b. Segments of different strokes may touch only at a shared node
// where both of them end.
std::string checkNoMeetings(const CutEngine& engine, const std::vector<StrokeOnSurface>& paths) {
    for (size_t a = 0; a < paths.size(); ++a) {
        for (size_t b = a; b < paths.size(); ++b) {
            const std::vector<Vec3d> shared =
                a == b ? std::vector<Vec3d>{} : sharedNodes(engine.strokes[a], paths[a], engine.strokes[b]);
            for (size_t i = 0; i < paths[a].segments.size(); ++i) {
                const SurfaceSegment& u = paths[a].segments[i];
                for (size_t j = a == b ? i + 1 : 0; j < paths[b].segments.size(); ++j) {
                    const SurfaceSegment& v = paths[b].segments[j];
                    // The cheap box test runs before the exact distance.
                    if (boxesApart(u, v) || segmentDistance(u, v) > kMeet) continue;
                    if (a == b && j == i + 1 && meetOnlyAt(u, v, u.b)) continue;
                    if (a != b && meetingAllowed(u, v, shared)) continue;
                    std::ostringstream out;
                    out << (a == b ? "stroke touches itself" : "strokes meet away from a shared node")
                        << " (stroke " << a << " segment " << i << ", stroke " << b << " segment " << j
                        << ")";
                    return out.str();
                }
            }
        }
    }
    return "";
}

// Union-find with path halving: each step repoints n to its grandparent before moving on.
int32_t findRoot(std::vector<int32_t>& parent, int32_t n) {
    while (parent[n] != n) n = parent[n] = parent[parent[n]];
    return n;
}

// Each stroke is an edge between nodes 0..3+branchCount. A stroke whose ends already share a root,
// a self-loop included, closes a cycle, so the accepted strokes form a forest. Example: with
// branchCount 1 there are 5 nodes, and three strokes from node 4 to vertices 0, 1 and 2 give node
// 4 degree 3 and pass.
std::string checkGraph(const CutEngine& engine) {
    if (engine.branchCount < 0 || engine.branchCount > 2) return "branchCount out of range";
    const int32_t nodeCount = 4 + engine.branchCount;
    std::vector<int32_t> parent(nodeCount);
    for (int32_t n = 0; n < nodeCount; ++n) parent[n] = n;
    // Six slots: four vertices plus at most two branch nodes, matching the branchCount range
    // check. All six are compared with nodeDegree, so unused branch slots must read 0.
    int32_t degree[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < engine.strokes.size(); ++i) {
        const CutStroke& s = engine.strokes[i];
        if (s.startNode < 0 || s.startNode >= nodeCount || s.endNode < 0 || s.endNode >= nodeCount) {
            return describe("stroke node out of range", i, 0);
        }
        const int32_t ra = findRoot(parent, s.startNode);
        const int32_t rb = findRoot(parent, s.endNode);
        if (ra == rb) return describe("strokes close a cycle", i, 0);
        parent[ra] = rb;
        degree[s.startNode] += 1;
        degree[s.endNode] += 1;
    }
    for (int32_t n = 0; n < 6; ++n) {
        if (degree[n] != engine.nodeDegree[n]) return "nodeDegree differs from the strokes";
    }
    for (int32_t n = 4; n < nodeCount; ++n) {
        if (degree[n] < 3) return "branch node with fewer than three strokes";
    }
    return "";
}

// Vertex ends sit on the canonical point, branch ends on the recorded branch point.
bool endsAtNodePoint(const CutEngine& engine, int32_t node, Point2d p) {
    if (node <= 3) return samePoint(p, vertexPoint(node));
    return samePoint(p, engine.branchPoints[node - 4]);
}

// A stroke point on an edge that is neither a crossing step's end nor a stroke end nor a
// vertex: the stroke touches the edge where no node will record it.
bool touchesEdgeUnmarked(const CutStroke& stroke, size_t i) {
    // i is a point index. The last point is exempt, and so is any point next to a crossing step,
    // whose edge point the crossing records. The caller passes i+1 with i ≥ 0, so i−1 is valid.
    if (i + 1 >= stroke.points.size() || stroke.segments[i].face < 0 || stroke.segments[i - 1].face < 0) {
        return false;
    }
    const Point2d p = stroke.points[i];
    return !isLatticePoint(p) && segmentOnNetLine(p, p);
}

}  // namespace

// Maps through faceNetToSurface using the regular solid's vertices.
Vec3d surfaceOf(Point2d p, int32_t face) { return faceNetToSurface(regularSolid().vertices, face, p); }

bool inClosedFace(Point2d p, int32_t face, double tolerance) {
    const Point2d b = faceCoordinates(face, p);
    // The closed triangle is b.x ≥ 0, b.y ≥ 0, b.x+b.y ≤ 1, each widened by tolerance, so a point
    // up to tolerance outside the edge still counts.
    return b.x >= -tolerance && b.y >= -tolerance && b.x + b.y <= 1.0 + tolerance;
}

// An empty stroke passes only when it has no segments; otherwise there must be exactly one segment
// fewer than points. Starting at firstSegment allows a check of only the segments added since the
// last one. Messages use stroke 0, and checkCut appends the real stroke index.
std::string checkStrokeShape(const CutStroke& stroke, size_t firstSegment) {
    const size_t n = stroke.points.size();
    if (n == 0) return stroke.segments.empty() ? "" : "segments without points";
    if (stroke.segments.size() != n - 1) return "segment count is not point count - 1";
    for (size_t i = firstSegment; i + 1 < n; ++i) {
        const StrokeSegment& s = stroke.segments[i];
        if (s.from != static_cast<int32_t>(i) || s.to != static_cast<int32_t>(i) + 1) {
            return describe("segment numbering", 0, i);
        }
        const Point2d p = stroke.points[i];
        const Point2d q = stroke.points[i + 1];
        if (s.face >= 0 && s.face <= 3) {
            if (!inClosedFace(p, s.face, 1e-9) || !inClosedFace(q, s.face, 1e-9)) {
                return describe("segment leaves its face", 0, i);
            }
            // A zero-length face segment is exempt from the net-line test.
            if (!samePoint(p, q) && segmentOnNetLine(p, q)) return describe("segment on a net line", 0, i);
            // Passes the segment's end point; touchesEdgeUnmarked ignores the stroke's last point.
            if (touchesEdgeUnmarked(stroke, i + 1))
                return describe("stroke touches an edge between crossings", 0, i);
            continue;
        }
        if (s.face != -1) return describe("bad face tag", 0, i);
        // A crossing step needs a face segment on each side, so it cannot be the first or last
        // segment.
        if (i == 0 || i + 2 >= n) return describe("crossing step at a stroke end", 0, i);
        const int32_t from = stroke.segments[i - 1].face;
        const int32_t to = stroke.segments[i + 1].face;
        if (from < 0 || to < 0 || from == to) return describe("crossing step not between two faces", 0, i);
        if (dist(surfaceOf(p, from), surfaceOf(q, to)) > kMeet || !inClosedFace(p, from, 1e-9) ||
            !inClosedFace(q, to, 1e-9)) {
            return describe("crossing step joins different surface points", 0, i);
        }
        // Later stages map one copy onto the other by x -> 2 - x; that must land exactly.
        const bool sameCopy = samePoint(p, q);
        // Exact floating equality, tested in both directions, because 2 − (2 − x) need not give
        // back x after rounding.
        const bool mirrored = p.y == q.y && p.x == 2.0 - q.x && q.x == 2.0 - p.x;
        if (!sameCopy && !mirrored) return describe("crossing step copies are not exact mirrors", 0, i);
    }
    return "";
}

// Checks run in a fixed order and the first failure is returned. Because checkGraph has already
// bounded the node indices, endsAtNodePoint and nodePosition can index with them. checkNoMeetings
// runs only after every stroke has passed.
std::string checkCut(const CutEngine& engine) {
    const std::string graph = checkGraph(engine);
    if (!graph.empty()) return graph;
    std::vector<StrokeOnSurface> paths;
    for (size_t i = 0; i < engine.strokes.size(); ++i) {
        const CutStroke& s = engine.strokes[i];
        const std::string shape = checkStrokeShape(s);
        if (!shape.empty()) return describe(shape.c_str(), i, 0);
        // A stroke with a single point passes the shape check but has no segment, so it is
        // rejected here.
        if (s.points.size() < 2) return describe("finished stroke with one point", i, 0);
        if (!endsAtNodePoint(engine, s.startNode, s.points.front()) ||
            !endsAtNodePoint(engine, s.endNode, s.points.back())) {
            return describe("stroke end is not its node's point", i, 0);
        }
        paths.push_back(onSurface(s));
        const std::string path = checkSurfacePath(paths.back(), s, i);
        if (!path.empty()) return path;
    }
    return checkNoMeetings(engine, paths);
}
