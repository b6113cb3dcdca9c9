/*
 * Checks a development against the rules a complete cut must keep and returns each broken rule as
 * a line of text, collecting all of them rather than stopping at the first. If the face pieces are
 * not four lists, nothing else is examined. Otherwise it checks, in turn, the twins, each region's
 * outline and triangles, the total area, region links, the placement tree from placementWalk and
 * the flat frames from regionFlatFrames.
 */
#include "spread/development_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "spread/placement.h"
#include "triangulate/exact_orient.h"
#include "spread/development.h"
#include "spread/development_geometry.h"

namespace {

bool sameSurfacePoint(Point2d a, Point2d b) {
    // The two net copies of a point of a glued edge differ by x -> 2 - x (up to rounding).
    const double tolerance = 1e-12;
    // (0.3, 0.2) and (1.7, 0.2) match, since 2 - 1.7 = 0.3.
    return std::fabs(a.y - b.y) <= tolerance &&
           (std::fabs(a.x - b.x) <= tolerance || std::fabs(a.x - (2 - b.x)) <= tolerance);
}

// Prefix of a fault line, such as "region 3: ".
std::string where(const char* what, size_t index) { return std::string(what) + " " + std::to_string(index) + ": "; }

// Each boundary piece needs exactly one reversed counterpart on another face. Its stored twin must
// be in range, on another face, point back, and hold the same two points in reverse order.
void checkTwins(const Development& development, std::vector<std::string>& faults) {
    const FacePieceLists& lists = development.facePieces;
    for (size_t f = 0; f < lists.size(); ++f) {
        for (size_t k = 0; k < lists[f].size(); ++k) {
            const CutStroke& piece = lists[f][k];
            if (piece.isFaceEdge != 1) continue;
            const std::string at = "face " + std::to_string(f) + " piece " + std::to_string(k) + ": ";
            int matches = 0;
            for (size_t g = 0; g < lists.size(); ++g) {
                for (const CutStroke& other : lists[g]) {
                    if (g != f && other.isFaceEdge == 1 && other.startNode == piece.endNode &&
                        other.endNode == piece.startNode) {
                        ++matches;
                    }
                }
            }
            if (matches != 1) faults.push_back(at + std::to_string(matches) + " twins");
            const size_t twinFace = static_cast<size_t>(twinOf(piece).face);
            const size_t twinIndex = static_cast<size_t>(twinOf(piece).index);
            // piece.twin < 0 is tested first and the bounds before the twin is read, so a bad
            // value is reported and never used as an index.
            if (piece.twin < 0 || twinFace == f || twinIndex >= lists[twinFace].size()) {
                faults.push_back(at + "twin out of range");
                continue;
            }
            const CutStroke& twin = lists[twinFace][twinIndex];
            if (twin.twin != packTwin(static_cast<int32_t>(f), k)) faults.push_back(at + "twin not mutual");
            if (twin.points.size() != 2 || piece.points.size() != 2 ||
                !sameSurfacePoint(piece.points[0], twin.points[1]) ||
                !sameSurfacePoint(piece.points[1], twin.points[0])) {
                faults.push_back(at + "twin covers another stretch");
            }
        }
    }
}

// The outline must be clockwise (twice area zero or below), with no point equal to its successor,
// the last compared with the first. Triangles add minus their signed area, so clockwise ones count
// positive. Their sum must match the outline: twice area -0.5 needs 0.25. Returns that sum.
double checkRegionShape(const CutRegion& region, const std::string& at, std::vector<std::string>& faults) {
    const std::vector<Point2d>& outline = region.outline;
    const double twiceArea = twiceSignedArea(outline);
    for (size_t i = 0; i < outline.size(); ++i) {
        if (samePoint(outline[i], outline[(i + 1) % outline.size()])) faults.push_back(at + "repeated outline point");
    }
    if (twiceArea > 0) faults.push_back(at + "outline counter-clockwise");
    double area = 0.0;
    for (const IndexTriple& t : region.triangles) {
        const double a = triangleArea(outline, t);
        // Nearly flat slivers: their double area may round to either sign.
        if (orientationSign(outline[t.a], outline[t.b], outline[t.c]) >= 0) {
            faults.push_back(at + "triangle not clockwise");
        }
        area -= a;
    }
    if (std::fabs(area + twiceArea / 2) > 1e-9) faults.push_back(at + "triangles do not cover the outline");
    if (region.neighbours.size() != region.boundaryPieces.size()) faults.push_back(at + "neighbour count");
    return area;
}

// Link d of region m runs through boundary piece d to neighbour i. It is symmetric only when i
// lies on the twin's face and lists the twin piece with neighbour m.
void checkLinkage(const Development& development, std::vector<std::string>& faults) {
    const std::vector<CutRegion>& regions = development.regions;
    for (size_t m = 0; m < regions.size(); ++m) {
        for (size_t d = 0; d < regions[m].boundaryPieces.size() && d < regions[m].neighbours.size(); ++d) {
            const PieceRef twin = twinOf(development.facePieces[regions[m].face][regions[m].boundaryPieces[d]]);
            const uint32_t i = regions[m].neighbours[d];
            bool back = false;
            if (i < regions.size() && regions[i].face == twin.face) {
                for (size_t j = 0; j < regions[i].boundaryPieces.size(); ++j) {
                    back = back || (regions[i].boundaryPieces[j] == static_cast<uint32_t>(twin.index) &&
                                    regions[i].neighbours[j] == m);
                }
            }
            if (!back) faults.push_back(where("region", m) + "link " + std::to_string(d) + " not symmetric");
        }
    }
}

// Every region met once from region 0: region 0 as the root and as no child, every other as
// the child of exactly one region the walk meets.
void checkPlacementTree(const Development& development, std::vector<std::string>& faults) {
    const size_t count = development.regions.size();
    if (development.placements.size() != count) {
        faults.push_back("placements do not match regions");
        return;
    }
    std::vector<int> reached(count, 0);
    // Region 0 counts once as the root, and each walked region adds one to each of its children.
    // So 0 means never placed and 2 means two parents.
    if (count > 0) reached[0] = 1;
    for (const PlacementVisit& v : placementWalk(development))
        for (uint32_t c : development.placements[v.region].children)
            if (c < count) ++reached[c];
    for (size_t r = 0; r < count; ++r) {
        if (reached[r] != 1) faults.push_back(where("region", r) + "reached " + std::to_string(reached[r]) + " times");
    }
    int32_t range[4];
    // The tile range is recomputed from the regions and must equal the stored one in all four
    // entries.
    tileRangeOf(development.regions, range);
    for (int k = 0; k < 4; ++k) {
        if (range[k] != development.tileRange[k]) faults.push_back("tile range does not fit the offsets");
    }
}

// Laid flat, a region and each of its children meet along the stretch that links them.
void checkFlatLayout(const Development& development, std::vector<std::string>& faults) {
    const size_t count = development.regions.size();
    if (development.placements.size() != count || count == 0) return;
    // Endpoint k of the parent's piece must land within 1e-9 of endpoint 1 - k of the child's
    // twin, since twins run in opposite directions.
    const std::vector<Mat4> frames = regionFlatFrames(development);
    for (size_t r = 0; r < count; ++r) {
        const CutRegion& region = development.regions[r];
        for (uint32_t c : development.placements[r].children) {
            if (c >= count) continue;
            for (size_t d = 0; d < region.boundaryPieces.size() && d < region.neighbours.size(); ++d) {
                if (region.neighbours[d] != c) continue;
                const CutStroke& mine = development.facePieces[region.face][region.boundaryPieces[d]];
                const CutStroke& twin = development.facePieces[twinOf(mine).face][twinOf(mine).index];
                for (size_t k = 0; k < 2 && mine.points.size() == 2 && twin.points.size() == 2; ++k) {
                    const Point2d a = applyToPlane(frames[r], mine.points[k]);
                    const Point2d b = applyToPlane(frames[c], twin.points[1 - k]);
                    if (std::hypot(a.x - b.x, a.y - b.y) > 1e-9) {
                        faults.push_back(where("region", c) + "laid flat off its parent's edge");
                    }
                }
            }
        }
    }
}

}  // namespace

double triangleArea(const std::vector<Point2d>& outline, const IndexTriple& t) {
    return 0.5 * twiceSignedArea(outline[t.a], outline[t.b], outline[t.c]);
}

std::vector<std::string> checkDevelopment(const Development& development, const std::string& console) {
    std::vector<std::string> faults;
    // Any "error: " in the pipeline's report is a fault in itself.
    if (console.find("error: ") != std::string::npos) faults.push_back("console reports an error");
    if (development.facePieces.size() != 4) {
        faults.push_back("face pieces are not four lists");
        // Without four lists the later checks would index faces that do not exist.
        return faults;
    }
    if (development.regions.empty()) faults.push_back("no regions");
    checkTwins(development, faults);
    double area = 0.0;
    for (size_t r = 0; r < development.regions.size(); ++r) {
        area += checkRegionShape(development.regions[r], where("region", r), faults);
    }
    // The regions' areas must sum to 2, within 1e-9.
    if (std::fabs(area - 2.0) > 1e-9) faults.push_back("regions cover area " + std::to_string(area) + ", not 2");
    checkLinkage(development, faults);
    checkPlacementTree(development, faults);
    checkFlatLayout(development, faults);
    return faults;
}
