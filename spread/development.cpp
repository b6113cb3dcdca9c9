/*
 * Turns the finished strokes of a complete cut into a Development. It seeds six fixed nodes and
 * splits every stroke into per-face pieces, which appends edge points to the nodes. It then sorts
 * those points along each of the six edges and closes each face with boundary pieces walked from
 * faceBoundaryTable. Boundary pieces on different faces that join the same nodes in opposite
 * directions are linked as twins before regions are found, built and placed.
 */
#include "spread/development.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/console_print.h"
#include "spread/development_check.h"
#include "spread/placement.h"
#include "spread/region_outline.h"
#include "spread/region_search.h"

const FaceBoundaryEntry faceBoundaryTable[4][3] = {
    {{0, 2, -1}, {1, 4, 1}, {2, 0, -1}},
    {{2, 4, -1}, {1, 1, 1}, {3, 3, 1}},
    {{3, 1, -1}, {1, 2, 1}, {0, 5, 1}},
    {{3, 5, -1}, {0, 0, 1}, {2, 3, -1}},
};

namespace {

using EdgePointLists = std::vector<std::vector<int32_t>>;

// A debug build checks every development it makes, as an assertion: a fault stops it at once,
// naming what broke, before anything draws or prints the development.
void assertSoundDevelopment([[maybe_unused]] const Development& development) {
#ifndef NDEBUG
    // Only debug builds run the check; it gets an empty console text, so only the development
    // itself is judged.
    const std::vector<std::string> faults = checkDevelopment(development, std::string());
    if (faults.empty()) return;
    for (const std::string& fault : faults) std::cerr << "development check: " << fault << "\n";
    std::abort();
#endif
}

// Nodes 0..3 sit at the unit square's corners and 4, 5 at the branch points. All have edge -1, so
// sortedEdgePoints skips them; splitting appends edge points after these six.
std::vector<CutNode> fixedNodes(const Point2d branchPoints[kMaxBranches]) {
    return {{{0, 0}, -1}, {{1, 0}, -1}, {{0, 1}, -1}, {{1, 1}, -1},
            {branchPoints[0], -1}, {branchPoints[1], -1}};
}

void printEdgePoints(const EdgePointLists& lists, const std::vector<CutNode>& nodes) {
    consoleOut() << "sorted midpoint";
    endLine();
    for (size_t e = 0; e < lists.size(); ++e) {
        consoleOut() << "edge:" << e;
        endLine();
        for (int32_t j : lists[e]) {
            consoleOut() << "(";
            printPoint(nodes[j].pos);
            consoleOut() << ")";
        }
        endLine();
    }
}

// Node indices around the face, counter-clockwise: each corner, then its edge's points.
std::vector<int32_t> faceBoundaryLoop(int32_t face, const EdgePointLists& lists) {
    // With no edge points the loop is just the three corners. Each edge's points come in sorted
    // order or reversed, by the entry's direction.
    std::vector<int32_t> loop;
    for (const FaceBoundaryEntry& entry : faceBoundaryTable[face]) {
        loop.push_back(entry.corner);
        const std::vector<int32_t>& points = lists[entry.edge];
        if (entry.direction > 0) {
            loop.insert(loop.end(), points.begin(), points.end());
        } else {
            loop.insert(loop.end(), points.rbegin(), points.rend());
        }
    }
    return loop;
}

CutStroke boundaryPiece(int32_t face, int32_t from, int32_t to, const std::vector<CutNode>& nodes) {
    CutStroke piece;
    piece.isFaceEdge = 1;
    piece.startNode = from;
    piece.endNode = to;
    // Both ends are mapped to this face's net copy, so the piece lies on the face's own side.
    piece.appendPoint(faceLocalCopy(nodes[from].pos.x, nodes[from].pos.y, face), face);
    piece.appendPoint(faceLocalCopy(nodes[to].pos.x, nodes[to].pos.y, face), face);
    return piece;
}

void appendBoundaryPieces(int32_t face, const EdgePointLists& lists,
                          const std::vector<CutNode>& nodes, std::vector<CutStroke>& pieces) {
    const std::vector<int32_t> loop = faceBoundaryLoop(face, lists);
    for (size_t n = 0; n < loop.size(); ++n) {
        // One two-point piece for each consecutive pair, the last wrapping to the first, so a loop
        // of n nodes gives n pieces.
        pieces.push_back(boundaryPiece(face, loop[n], loop[(n + 1) % loop.size()], nodes));
    }
}

// Every edge is walked in opposite directions by its two faces, so each boundary piece
// meets its reversed copy on the other face.
void pairBoundaryPieces(FacePieceLists& facePieces) {
    // Each pair of different faces is compared once (f below g), so face 3 takes part only as g. A
    // match writes the twin on both pieces.
    for (int32_t f = 0; f < 3; ++f) {
        for (size_t k = 0; k < facePieces[f].size(); ++k) {
            CutStroke& mine = facePieces[f][k];
            if (mine.isFaceEdge != 1) continue;
            for (int32_t g = f + 1; g < 4; ++g) {
                for (size_t l = 0; l < facePieces[g].size(); ++l) {
                    CutStroke& other = facePieces[g][l];
                    if (other.isFaceEdge != 1) continue;
                    if (mine.startNode != other.endNode || mine.endNode != other.startNode) continue;
                    mine.twin = packTwin(g, l);
                    other.twin = packTwin(f, k);
                }
            }
        }
    }
}

void printFacePieces(const FacePieceLists& facePieces) {
    consoleOut() << "splitedges";
    endLine();
    for (size_t f = 0; f < facePieces.size(); ++f) {
        consoleOut() << "f:" << f;
        endLine();
        for (const CutStroke& piece : facePieces[f]) {
            printPolyline(piece);
            endLine();
        }
    }
}

}  // namespace

EdgePointLists sortedEdgePoints(const std::vector<CutNode>& nodes) {
    EdgePointLists lists(6);
    for (size_t j = 0; j < nodes.size(); ++j) {
        if (nodes[j].edge >= 0) lists[nodes[j].edge].push_back(static_cast<int32_t>(j));
    }
    for (std::vector<int32_t>& list : lists) {
        std::stable_sort(list.begin(), list.end(), [&nodes](int32_t a, int32_t b) {
            return edgeSortKey(nodes[a].pos) < edgeSortKey(nodes[b].pos);
        });
    }
    return lists;
}

// For example, (1, 0) gives 0 + 1 = 1 and (0, 1) gives 1 + 4 = 5.
double edgeSortKey(Point2d p) { return (p.x - 1) * (p.x - 1) + (p.y + 1) * (p.y + 1); }

Point2d faceLocalCopy(double x, double y, int32_t face) {
    bool mirrored = false;
    switch (face) {
        case 0:
            mirrored = x + y > 1 && (2 - x) + y <= 1;
            break;
        case 1:
            mirrored = x > 1;
            break;
        case 2:
            mirrored = x < 1;
            break;
        case 3:
            mirrored = x + y < 2 && (2 - x) + y >= 2;
            break;
        default:
            break;
    }
    // For face 1 the point (1.5, 0.3) becomes (0.5, 0.3); face 2 keeps it.
    return {mirrored ? 2 - x : x, y};
}

uint64_t nextDevelopmentStamp() {
    // Incremented before returning, so the first stamp is 1 and 0 stays for the empty development.
    static uint64_t last = 0;
    return ++last;
}

double landedShade(int32_t i, int32_t j) {
    static const double shades[2][2] = {{1.0, 0.7}, {0.55, 0.85}};
    // `& 1` gives the parity of negative indices too: (-1, 0) reads the same entry as (1, 0),
    // which is 0.55.
    return shades[i & 1][j & 1];
}

// Face 2 with index 5 packs to 22, and twinOf gives back 22 % 4 = 2 and 22 / 4 = 5; this holds
// only for faces 0..3.
int32_t packTwin(int32_t face, size_t index) { return face + 4 * static_cast<int32_t>(index); }

PieceRef twinOf(const CutStroke& piece) { return {piece.twin % 4, piece.twin / 4}; }

Development developCut(const std::vector<CutStroke>& strokes, const Point2d (&branchPoints)[2]) {
    Development d;
    // The order matters: edge points exist only after every stroke is split, the boundary loops
    // need them sorted, and pairing needs all four faces' boundary pieces before regions are
    // searched.
    d.nodes = fixedNodes(branchPoints);
    d.facePieces.assign(4, std::vector<CutStroke>());
    for (const CutStroke& stroke : strokes) SplitByFace(stroke, d.facePieces, d.nodes);
    const EdgePointLists edgePoints = sortedEdgePoints(d.nodes);
    printEdgePoints(edgePoints, d.nodes);
    for (int32_t f = 0; f < 4; ++f) appendBoundaryPieces(f, edgePoints, d.nodes, d.facePieces[f]);
    pairBoundaryPieces(d.facePieces);
    printFacePieces(d.facePieces);
    for (int32_t f = 0; f < 4; ++f) findFaceRegions(d, f);
    buildRegions(d);
    placeRegions(d);
    assertSoundDevelopment(d);
    return d;
}

const Development& emptyDevelopment() {
    // A function-local static that lives until exit, so the returned reference stays valid.
    static const Development none;
    return none;
}

int32_t buildDevelopment(CutEngine& engine) {
    if (!engine.isCutComplete()) return 0;
    // The new development replaces the engine's pointer; the old one lives on while another holder
    // keeps it.
    engine.development = std::make_shared<const Development>(developCut(engine.strokes, engine.branchPoints));
    return 1;
}
