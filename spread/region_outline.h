#pragma once
// Region outlines: a region loop's pieces joined into a clockwise polygon, triangulated,
// and the regions linked to their neighbours across uncut edge stretches.
#include <cstdint>
#include <vector>

#include "spread/development.h"

// Pipeline stage: outlineRegions on the development's loops and pieces, giving it a new
// stamp; always 1.
int32_t buildRegions(Development& development);

// One triangulated region per loop (outline printed), then the regions
// linked to their neighbours (linkage printed). Replaces `regions`.
void outlineRegions(const std::vector<RegionLoop>& regionLoops, const FacePieceLists& facePieces,
                    std::vector<CutRegion>& regions);

// One piece of a region loop. Input: from = startNode, to = endNode, flag = isFaceEdge.
// Chained: from and to in walking order, flag 1 when the piece is walked backwards.
struct LoopLink {
    int32_t from = 0;
    int32_t to = 0;
    int32_t piece = 0;
    int32_t flag = 0;
};

// Walks the links end to start from the first one, appending every step to `chain` and
// the piece of every boundary link (flag 1) to `boundary`. 0 when every link was chained
// (an empty input included), -1 when no remaining link continues the chain.
int32_t chainLoopPieces(const std::vector<LoopLink>& links, std::vector<LoopLink>& chain,
                        std::vector<uint32_t>& boundary);

// True when both points lie on one of the seven net lines that carry the face boundaries.
bool liesOnNetLine(Point2d a, Point2d b);

// Outline of a chained loop: the pieces' points in walking order, no point repeated
// twice in a row, the closing point dropped.
std::vector<Point2d> chainOutline(const std::vector<CutStroke>& pieces,
                                  const std::vector<LoopLink>& chain);

// Drops the edges that lie on a net line, moving the last edge into each freed place.
void keepCutEdges(const std::vector<Point2d>& outline, std::vector<IndexPair>& edges);
