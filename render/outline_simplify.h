#pragma once
// A region drawn small needs far fewer outline points than it has: a simplified copy of its
// outline, within a given distance of the full one, for drawing only.
#include <cstdint>
#include <vector>

#include "spread/development.h"

// Positions of the outline points kept, in outline order: every point where the outline turns
// from cut line to uncut face edge or back, every point at one of `fixedPoints` (sorted by x,
// then y), and enough others that every dropped point lies within `tolerance` (net units) of
// the kept polyline of its stretch. A stretch of cut line between fixed points is simplified
// the same way in both regions it separates, so that they still meet without gaps.
std::vector<uint32_t> simplifiedOutline(const CutRegion& region, double tolerance,
                                        const std::vector<Point2d>& fixedPoints);

// Every region of the development's development with only the points simplifiedOutline keeps (the
// development's nodes fixed), triangulated again. A point kept in one region is kept in every region
// it lies in, so the two sides of a cut stay the same line; a region whose kept outline its new
// triangles do not tile exactly is returned in full, and so are the points it shares.
std::vector<CutRegion> simplifiedRegions(const Development& development, double tolerance);

// The nodes of the development's cut, sorted as simplifiedOutline wants them.
std::vector<Point2d> sortedNodePoints(const Development& development);
