/*
 * Hangs each region on a placement tree. A depth-first walk from region 0 over the neighbour lists
 * records each child, gives it a hinge placement read from per-face-pair tables, and steps its
 * tile offset from its parent's. The tables are built once from the regular solid's flat map, and
 * setPlacement only indexes them, so face numbers must lie in 0 to 3. After the walk the tile
 * range is taken over all regions and printed with the offsets.
 */
#include "spread/placement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/net_topology.h"
#include "engine/console_print.h"
#include "engine/solid.h"

namespace {

// Turn tables are indexed by parent face (row) and child face (column); the matrix and net shift
// are indexed by face. Both turn tables have zeros on the diagonal, so a region placed as its own
// parent gets no turn.
struct PlacementTables {
    double sqrt3 = 0.0;
    double parentTurn[4][4] = {};
    double childTurn[4][4] = {};
    Matrix2d matrix[4];
    Point2d netShift[4];
};

PlacementTables makePlacementTables() {
    PlacementTables t;
    // This is twice the regular solid's flat map entry m11; setPlacement uses a sixth of it for
    // hingeOffset and centreShift.
    t.sqrt3 = 2.0 * regularSolid().flatMap.m11;
    const double third = kPi / 3;
    const double twoThirds = 2 * kPi / 3;
    const double fourThirds = 4 * kPi / 3;
    const double fiveThirds = 5 * kPi / 3;
    const double parentTurn[4][4] = {
        {0, third, kPi, fiveThirds},
        {kPi, 0, third, fiveThirds},
        {kPi, fiveThirds, 0, third},
        {third, fiveThirds, kPi, 0},
    };
    const double childTurn[4][4] = {
        {0, 0, 0, twoThirds},
        {twoThirds, 0, fourThirds, fourThirds},
        {0, twoThirds, 0, 0},
        {fourThirds, fourThirds, twoThirds, 0},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t.parentTurn[r][c] = parentTurn[r][c];
            t.childTurn[r][c] = childTurn[r][c];
        }
    }
    // Faces 0 and 2 stand upright in the net; 1 and 3 are upside down, so they are first
    // sheared onto the upright shape.
    const Matrix2d upright = regularSolid().flatMap;
    const Matrix2d flipped =
        upright.multiply(Matrix2d{1.0, -1.0, 0.0, 1.0}).multiply(Matrix2d{1.0, 0.0, 1.0, 1.0});
    const Point2d shifts[4] = {{0, 0}, {0, -1}, {-1, 0}, {-1, -1}};
    for (int f = 0; f < 4; ++f) {
        t.matrix[f] = (f % 2 == 0) ? upright : flipped;
        t.netShift[f] = shifts[f];
    }
    return t;
}

// Built on first use and kept for the life of the program.
const PlacementTables& placementTables() {
    static const PlacementTables tables = makePlacementTables();
    return tables;
}

// The low bit is read through unsigned, so negative rows work: -1 becomes all ones and counts as
// odd, and -2 counts as even.
bool isOdd(int32_t v) { return (static_cast<uint32_t>(v) & 1u) != 0; }

void printTileOffsets(const std::vector<CutRegion>& regions, const int32_t (&tileRange)[4]) {
    consoleOut() << "offset";
    endLine();
    for (size_t i = 0; i < regions.size(); ++i) {
        const CutRegion& r = regions[i];
        consoleOut() << i << ":";
        printIntPair(r.tileX, r.tileY);
        endLine();
    }
    consoleOut() << "region:";
    printIntBox(tileRange[0], tileRange[1], tileRange[2], tileRange[3]);
    endLine();
    consoleOut() << "diag:";
    printIntPair(tileRange[2] - tileRange[0], tileRange[3] - tileRange[1]);
    endLine();
}

}  // namespace

TileOffset tileStep(int32_t parentFace, int32_t face, TileOffset parent) {
    // An odd parent row gives +1 and an even one gives -1. For example, parent (2, 1) gives child
    // (2, 2) across edge 2 and (2, 0) across edge 3; any other edge leaves the offset as it is.
    const int32_t sign = isOdd(parent.y) ? 1 : -1;
    TileOffset child = parent;
    switch (edgeBetweenFaces(parentFace, face)) {
        case 0:
            child.x += parentFace == 0 ? sign : -sign;
            break;
        case 2:
            child.y += sign;
            break;
        case 3:
            child.y -= sign;
            break;
        default:
            break;
    }
    return child;
}

void RegionPlacement::setPlacement(int32_t parentFace, int32_t face) {
    const PlacementTables& t = placementTables();
    parentTurn = t.parentTurn[parentFace][face];
    hingeOffset = t.sqrt3 / 6;
    childTurn = t.childTurn[parentFace][face];
    centreShift = {-0.5, -t.sqrt3 / 6};
    matrix = t.matrix[face];
    netShift = t.netShift[face];
}

int32_t placeRegions(Development& development) {
    development.stamp = nextDevelopmentStamp();
    hangRegions(development.regions, development.placements, development.tileRange);
    return 1;
}

void hangRegions(std::vector<CutRegion>& regions, std::vector<RegionPlacement>& placements,
                 int32_t (&tileRange)[4]) {
    // Placements are reset first, so children lists from an earlier run do not pile up.
    placements.assign(regions.size(), RegionPlacement{});
    for (int32_t& t : tileRange) t = 0;
    // Nothing to hang: the tile range stays at zero.
    if (regions.empty()) return;
    std::vector<char> visited(regions.size(), 0);
    std::vector<uint32_t> stack{0};
    for (CutRegion& r : regions) r.tileX = r.tileY = 0;
    // Region 0 is the root: it has tile (0, 0) and is placed as its own parent.
    placements[0].setPlacement(regions[0].face, regions[0].face);
    while (!stack.empty()) {
        const uint32_t f = stack.back();
        stack.pop_back();
        visited[f] = 1;
        for (uint32_t v : regions[f].neighbours) {
            if (visited[v]) continue;
            CutRegion& parent = regions[f];
            CutRegion& child = regions[v];
            placements[f].children.push_back(v);
            placements[v].setPlacement(parent.face, child.face);
            stack.push_back(v);
            // The parent's tile is already final here, set when it was pushed, or zero for region
            // 0.
            const TileOffset offset = tileStep(parent.face, child.face, {parent.tileX, parent.tileY});
            child.tileX = offset.x;
            child.tileY = offset.y;
        }
    }
    tileRangeOf(regions, tileRange);
    printTileOffsets(regions, tileRange);
}

void tileRangeOf(const std::vector<CutRegion>& regions, int32_t (&range)[4]) {
    // The range starts at zero, so tile (0, 0) is always inside it. For example, x offsets 1 and 3
    // give an x range of 0 to 3.
    for (int32_t& t : range) t = 0;
    for (const CutRegion& r : regions) {
        range[0] = std::min(range[0], r.tileX);
        range[2] = std::max(range[2], r.tileX);
        range[1] = std::min(range[1], r.tileY);
        range[3] = std::max(range[3], r.tileY);
    }
}
