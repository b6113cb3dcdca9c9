/*
 * Turns each region loop into a polygon region. The loop's pieces are chained end to start and
 * joined into an outline whose signed area is not positive. The outline is then triangulated, and
 * edges lying on net lines are dropped. Once every region exists, each boundary piece is matched
 * with the region holding its twin, which fills the neighbour lists; each outline and the final
 * linkage are printed.
 */
#include "spread/region_outline.h"

#include <algorithm>

#include "engine/net_topology.h"
#include "engine/console_print.h"
#include "triangulate/constrained_delaunay.h"
#include "triangulate/outline_completion.h"

namespace {

// Index of the first unused link that continues the chain at node `at`; `reversed` tells
// whether it is walked from its end. -1 when none does.
int32_t nextLink(const std::vector<LoopLink>& links, const std::vector<char>& used, int32_t at,
                 int32_t& reversed) {
    // This is a linear scan in link order, so chaining n links costs up to n squared tests. The
    // from end is tried first, so a link with both ends at `at` is walked forwards.
    for (size_t j = 0; j < links.size(); ++j) {
        if (used[j]) continue;
        if (links[j].from == at) {
            reversed = 0;
            return static_cast<int32_t>(j);
        }
        if (links[j].to == at) {
            reversed = 1;
            return static_cast<int32_t>(j);
        }
    }
    return -1;
}

std::vector<LoopLink> loopLinks(const std::vector<CutStroke>& pieces, const RegionLoop& loop) {
    std::vector<LoopLink> links;
    links.reserve(loop.pieces.size());
    for (uint32_t v : loop.pieces) {
        const CutStroke& piece = pieces[v];
        // The flag carries isFaceEdge at this point; chainLoopPieces reads it to pick boundary
        // pieces, then reuses the field for the walking direction.
        links.push_back({piece.startNode, piece.endNode, static_cast<int32_t>(v), piece.isFaceEdge});
    }
    return links;
}

// Builds the region of one loop and prints its outline (nothing for an empty one).
CutRegion regionFromLoop(const std::vector<CutStroke>& pieces, const RegionLoop& loop) {
    CutRegion region;
    region.face = loop.face;
    std::vector<LoopLink> chain;
    // A broken chain just gives a shorter outline.
    chainLoopPieces(loopLinks(pieces, loop), chain, region.boundaryPieces);
    // The list is zero-filled with one entry per boundary piece, so an entry that linkRegions
    // never matches stays 0, which names region 0.
    region.neighbours.assign(region.boundaryPieces.size(), 0);
    region.outline = chainOutline(pieces, chain);
    if (region.outline.empty()) return region;
    // Reversing makes the signed area not positive, whichever direction the chain happened to
    // walk.
    if (twiceSignedArea(region.outline) > 0) std::reverse(region.outline.begin(), region.outline.end());
    region.edges = outlineEdges(region.outline.size());
    // The triangulation sees every outline edge, net-line ones included; the edge list is cut down
    // only after it.
    ConstrainedDelaunay triangulation(region.outline, region.edges, region.triangles);
    keepCutEdges(region.outline, region.edges);
    printPolyline(region.outline);
    endLine();
    return region;
}

// Pairs every boundary piece with the region that owns its twin. The last region is only
// ever found as a partner; a later match overwrites an earlier one.
void linkRegions(std::vector<CutRegion>& regions, const FacePieceLists& facePieces) {
    const size_t count = regions.size();
    for (size_t m = 0; m + 1 < count; ++m) {
        for (size_t d = 0; d < regions[m].boundaryPieces.size(); ++d) {
            const PieceRef partner = twinOf(facePieces[regions[m].face][regions[m].boundaryPieces[d]]);
            const int32_t partnerFace = partner.face;
            const int64_t partnerPiece = partner.index;
            // The search starts at m itself, so a piece whose twin lies in the same region makes
            // that region its own neighbour.
            for (size_t i = m; i < count; ++i) {
                CutRegion& other = regions[i];
                if (other.face != partnerFace) continue;
                for (size_t j = 0; j < other.boundaryPieces.size(); ++j) {
                    if (other.boundaryPieces[j] != partnerPiece) continue;
                    regions[m].neighbours[d] = static_cast<uint32_t>(i);
                    other.neighbours[j] = static_cast<uint32_t>(m);
                }
            }
        }
    }
}

void printLinkage(const std::vector<CutRegion>& regions) {
    consoleOut() << "linkage";
    endLine();
    for (size_t i = 0; i < regions.size(); ++i) {
        consoleOut() << i << ":";
        printIndexList(regions[i].neighbours);
        endLine();
    }
}

}  // namespace

int32_t chainLoopPieces(const std::vector<LoopLink>& links, std::vector<LoopLink>& chain,
                        std::vector<uint32_t>& boundary) {
    const size_t count = links.size();
    if (count == 0) return 0;  // a loop without pieces: an empty outline
    std::vector<char> used(count, 0);
    const size_t chainStart = chain.size();
    int32_t i = 0;
    int32_t reversed = 0;
    for (;;) {
        // The first step is link 0 walked forwards, and each later step is the first unused link
        // touching the previous end. For example, links (3,5), (7,5), (7,3) chain as 3 to 5, then
        // 5 to 7 reversed, then 7 to 3.
        const LoopLink& link = links[i];
        used[i] = 1;
        LoopLink step{link.from, link.to, link.piece, reversed};
        if (reversed == 1) std::swap(step.from, step.to);
        if (link.flag == 1) boundary.push_back(static_cast<uint32_t>(link.piece));
        chain.push_back(step);
        if (chain.size() - chainStart == count) return 0;
        i = nextLink(links, used, step.to, reversed);
        if (i < 0) return -1;
    }
}

// The capture refuses stroke segments on the same lines with the same test.
bool liesOnNetLine(Point2d a, Point2d b) { return segmentOnNetLine(a, b); }

std::vector<Point2d> chainOutline(const std::vector<CutStroke>& pieces,
                                  const std::vector<LoopLink>& chain) {
    std::vector<Point2d> outline;
    auto append = [&outline](Point2d p) {
        // Pieces that share a node each carry that point, so consecutive equal points collapse to
        // one.
        if (outline.empty() || !samePoint(outline.back(), p)) outline.push_back(p);
    };
    for (const LoopLink& step : chain) {
        const std::vector<Point2d>& points = pieces[step.piece].points;
        if (step.flag == 1) {
            for (auto it = points.rbegin(); it != points.rend(); ++it) append(*it);
        } else {
            for (Point2d p : points) append(p);
        }
    }
    if (!outline.empty() && samePoint(outline.front(), outline.back())) outline.pop_back();
    return outline;
}

void keepCutEdges(const std::vector<Point2d>& outline, std::vector<IndexPair>& edges) {
    size_t k = 0;
    while (k < edges.size()) {
        if (liesOnNetLine(outline[edges[k].a], outline[edges[k].b])) {
            // The last edge is moved into this place and k is not advanced, so the moved edge is
            // tested next. For example, [A, B, C] with A on a net line becomes [C, B], and C is
            // checked at index 0.
            edges[k] = edges.back();
            edges.pop_back();
        } else {
            ++k;
        }
    }
}

void outlineRegions(const std::vector<RegionLoop>& regionLoops, const FacePieceLists& facePieces,
                    std::vector<CutRegion>& regions) {
    regions.clear();
    for (const RegionLoop& loop : regionLoops) {
        regions.push_back(regionFromLoop(facePieces[loop.face], loop));
    }
    // Linking runs only after all regions exist, because matches look at regions later in the
    // list.
    linkRegions(regions, facePieces);
    printLinkage(regions);
}

int32_t buildRegions(Development& development) {
    development.stamp = nextDevelopmentStamp();
    outlineRegions(development.regionLoops, development.facePieces, development.regions);
    return 1;
}
