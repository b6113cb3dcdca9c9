#pragma once
// Where the copies of a development land: flat in the lattice without gaps or overlaps, and
// folded back onto the solid.
#include <string>

#include "engine/cut_engine.h"

// Which copies of the lattice to land: those of the tile range alone; those the spread draws
// (the tile range's lattice, widened where the piece reaches further); or as many again as
// the piece is wide and high. A wide piece's regions land far from their copy's place, so the
// middle of the lattice is then covered partly by copies beyond those of the tile range.
enum class LandedCopies { tileRange, spread, widened };

// Empty when the landed copies tile the plane: random points (from the seed) lie each in
// exactly one landed triangle, and the triangles' area is the copies' count times the
// surface's. Otherwise what is wrong. The points: for the widened lattice, of a window around
// where region 0 of the middle copy lands; otherwise of the middle of the window, which the
// spread must fill.
std::string tilingFault(const CutEngine& engine, unsigned seed, LandedCopies copies);

// Empty when a copy folded up (fold parameter 1) puts every region's face corners onto the
// vertices of the solid the copies are drawn for (pieceSolid). Otherwise what is wrong.
std::string closingFault(const CutEngine& engine);
