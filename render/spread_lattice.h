#pragma once
// How many copies the spread lays. The tile range counts how many net strips a piece spans,
// but a piece can reach further across the lattice than that: then the middle of the spread
// would show the background wherever a copy beyond the lattice belongs. The lattice is widened
// just enough that the copies it holds cover the middle of the spread.
#include <cstdint>

#include "spread/development.h"
#include "engine/solid.h"
#include "render/piece.h"

struct LatticeSize {
    int32_t nx = 2;  // columns i = -nx .. nx
    int32_t ny = 3;  // rows j = 1 - ny .. ny
};

// A rectangle of the plane the landed copies lie in, in world units.
struct PlaneBox {
    double minX, minY, maxX, maxY;
};

// The middle of the window, where the landed copies always show the plane covered: one copy's
// cell of the lattice (a column wide, two rows high) around the point the eye looks at. The
// smallest lattice covers it with copies to spare for a piece that is one net strip.
inline const PlaneBox kSpreadMiddle = {-kLatticeUnit, -kLatticeUnit * regularSolid().flatMap.m11, kLatticeUnit,
                                       kLatticeUnit * regularSolid().flatMap.m11};

// The lattice the tile range gives: its width and height, at least 2 and 3.
LatticeSize tileLattice(const int32_t tileRange[4]);

// The smallest lattice, at least `least` each way, whose landed copies cover `middle`: every
// copy of the plane's tiling that overlaps it is among them.
LatticeSize coveringLattice(const Quatd& orientation, const Development& development, LatticeSize least,
                            const PlaneBox& middle);

// The lattice of the spread for the development's development: the tile range's, widened to cover
// kSpreadMiddle; worked out once per development.
LatticeSize spreadLattice(const Quatd& orientation, const Development& development);
