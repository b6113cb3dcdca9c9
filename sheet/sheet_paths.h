#pragma once
// The lines and shapes of a laid-out sheet in page millimetres, as every painter draws them:
// one copy of the flat piece placed on the page by `flatToPage`, and the scale bar.
#include <vector>

#include "spread/development.h"
#include "sheet/sheet_layout.h"

// The triangles of every region the piece reaches, each a closed outline of three points.
std::vector<Polyline> copyTriangles(const Development& development, const FlatPiece& piece, const Affine& flatToPage);

// Region r's outline, closed.
Polyline regionOutline(const Development& development, const FlatPiece& piece, size_t r, const Affine& flatToPage);

// Every cut edge of every region the piece reaches: the copy's cut outline.
std::vector<Polyline> copyCutEdges(const Development& development, const FlatPiece& piece, const Affine& flatToPage);

// The face picture's rule: net (x, y) lies over picture pixel (x / 2 w, (1 - y) h) of a w x h
// picture, top row first; the picture repeats.
Affine netToPicture(double width, double height);

// The map that undoes m; m itself when it cannot be undone.
Affine inverse(const Affine& m);

// The bar itself and its two end ticks.
std::vector<Polyline> scaleBarLines(const ScaleBar& bar);
