// Cuts a finished stroke into per-face pieces; every edge crossing becomes an edge point node.
#include "spread/development.h"
#include "engine/net_topology.h"
#include "engine/console_print.h"

namespace {

bool isCrossingStep(const StrokeSegment& s) { return s.face == -1; }

// All points equal (x and y compared exactly); an empty or one-point piece counts too.
bool isDegenerate(const CutStroke& piece) {
    for (const Point2d& p : piece.points) {
        if (p.x != piece.points[0].x || p.y != piece.points[0].y) return false;
    }
    return true;
}

void startPiece(CutStroke& piece, int32_t startNode) {
    piece.clearStroke();
    piece.isFaceEdge = 0;
    piece.twin = 0;
    piece.startNode = startNode;
}

// The splitter reads the tag of the segment after every crossing step and every point of
// every segment; a stroke that breaks this shape is refused as a whole. Empty text: fine.
const char* strokeShapeError(const CutStroke& stroke) {
    const std::vector<StrokeSegment>& segs = stroke.segments;
    if (segs.empty()) return "stroke has no segments";
    if (stroke.points.size() != segs.size() + 1) return "stroke points and segments do not match";
    if (isCrossingStep(segs.back())) return "stroke ends with a crossing step";
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
        if (isCrossingStep(segs[i]) && isCrossingStep(segs[i + 1])) return "stroke has two crossing steps in a row";
    }
    return "";
}

void printFaceTags(const CutStroke& stroke) {
    for (const StrokeSegment& s : stroke.segments) consoleOut() << s.face << " ";
    endLine();
}

}  // namespace

void SplitByFace(const CutStroke& stroke, FacePieceLists& facePieces, std::vector<CutNode>& nodes) {
    const std::vector<Point2d>& points = stroke.points;
    const std::vector<StrokeSegment>& segments = stroke.segments;
    consoleOut() << "SplitByFace";
    endLine();
    printFaceTags(stroke);
    const char* shapeError = strokeShapeError(stroke);
    if (*shapeError != '\0') {
        consoleOut() << "error: " << shapeError << "!";
        endLine();
        return;
    }

    const int32_t n = static_cast<int32_t>(segments.size());
    int32_t cur = segments[0].face;
    int32_t last = -1;
    CutStroke piece;
    startPiece(piece, stroke.startNode);
    piece.appendPoint(points[0], cur);

    for (int32_t i = 0; i < n; ++i) {
        if (cur == -1) {
            cur = segments[i + 1].face;
        } else if (isCrossingStep(segments[i])) {
            const int32_t next = segments[i + 1].face;
            piece.appendPoint(points[i], cur);
            piece.endNode = static_cast<int32_t>(nodes.size());
            if (isDegenerate(piece)) {
                // Touched the edge and left at once: no node, the next piece keeps this start.
                consoleOut() << "simplex:" << cur;
                endLine();
                piece.clearStroke();
                cur = next;
            } else {
                facePieces[cur].push_back(piece);
                startPiece(piece, static_cast<int32_t>(nodes.size()));
                nodes.push_back({points[i], edgeBetweenFaces(cur, next)});
                last = cur;
                cur = next;
                consoleOut() << "append:" << last << " to:" << cur;
                endLine();
            }
        } else if (i > 0) {
            piece.appendPoint(points[i], cur);
        }
    }

    piece.appendPoint(points[n], cur);
    piece.endNode = stroke.endNode;
    if (!isDegenerate(piece)) {
        consoleOut() << "lastappend:" << cur;
        endLine();
        facePieces[cur].push_back(piece);
    } else if (last >= 0) {
        // Ended exactly on the edge crossed last: that crossing node is the end node itself.
        consoleOut() << "lastsimplex:" << cur;
        endLine();
        facePieces[last].back().endNode = stroke.endNode;
        nodes.pop_back();
    }
}
