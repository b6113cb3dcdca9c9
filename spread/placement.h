#pragma once
// Region placement: every region hung on its parent as a hinged equilateral triangle, and
// its tile offset counted from region 0.
#include <cstdint>
#include <vector>

#include "spread/development.h"

// Pipeline stage: hangRegions on the development's regions, giving it a new stamp; always 1.
int32_t placeRegions(Development& development);

// Hangs every region on the tree of neighbours from region 0, giving each
// its placement and tile offset; writes the tile range and prints the offsets.
void hangRegions(std::vector<CutRegion>& regions, std::vector<RegionPlacement>& placements,
                 int32_t (&tileRange)[4]);

// The range of the regions' tile offsets, tile (0, 0) always included: minimum x, minimum y,
// maximum x, maximum y.
void tileRangeOf(const std::vector<CutRegion>& regions, int32_t (&range)[4]);

struct TileOffset {
    int32_t x = 0;
    int32_t y = 0;
};

// The child's tile offset: the parent's, changed by a passage over a glued edge (0, 2 or 3)
// shared by the two faces; the sign of the step follows the parity of the parent's row.
TileOffset tileStep(int32_t parentFace, int32_t face, TileOffset parent);
