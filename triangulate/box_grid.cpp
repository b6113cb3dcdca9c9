/*
 * Buckets items by the region they cover in a uniform grid over a fixed rectangle, so a query need
 * only look at nearby cells. The constructor picks a square cell size from the area and a cell
 * target, and caps each axis at 4096 cells. An item covering at most maxCellsPerItem cells is
 * linked into each of those cells. insert puts any other item into the wide list, while the
 * IfNarrow forms only return false and leave the choice to the caller.
 */
#include "triangulate/box_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// An item spread over more cells than this, or over a good part of the grid, is cheaper to
// test on every query.
constexpr long kMaxCellsPerItem = 256;
constexpr long kMaxGridShare = 16;
constexpr int kMaxCellsPerAxis = 4096;

}  // namespace

BoxGrid::BoxGrid(double minX, double minY, double maxX, double maxY, size_t cellTarget)
    : originX(minX), originY(minY) {
    const double width = maxX - minX;
    const double height = maxY - minY;
    // A handful of items is searched fastest as one list.
    const double target = cellTarget < 16 ? 1.0 : double(cellTarget);
    // Example: a 10 x 2 area with a target of 100 gives cells of about 0.447, a 23 x 5 grid and 7
    // cells per item. The second term keeps a flat area such as 10 x 0 from getting zero-sized
    // cells; it gives 0.1 instead.
    double size = std::max(std::sqrt(width * height / target), std::max(width, height) / target);
    // Zero extent on both axes, or NaN or infinite bounds, fall back to unit cells.
    if (!(size > 0.0) || !std::isfinite(size)) size = 1.0;
    cellSize = size;
    inverseSize = 1.0 / size;
    slack = 1e-6 * size + 1e-12 * (std::fabs(minX) + std::fabs(minY) + width + height);
    // The +1 makes room for the cell that holds the maximum edge itself. The cap is applied in
    // double before the int conversion, so a huge ratio cannot overflow it.
    nx = std::min(kMaxCellsPerAxis, int(std::min(width / size, double(kMaxCellsPerAxis))) + 1);
    ny = std::min(kMaxCellsPerAxis, int(std::min(height / size, double(kMaxCellsPerAxis))) + 1);
    heads.assign(size_t(nx) * size_t(ny), -1);
    maxCellsPerItem = std::max(4L, std::min(kMaxCellsPerItem, long(heads.size()) / kMaxGridShare));
}

void BoxGrid::insert(int32_t id, double x0, double y0, double x1, double y1) {
    if (!insertIfNarrow(id, x0, y0, x1, y1)) wide.push_back(id);
}

bool BoxGrid::insertIfNarrow(int32_t id, double x0, double y0, double x1, double y1) {
    // Non-finite coordinates are turned away before any cell conversion, so through insert such
    // items land in the wide list.
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
        return false;
    }
    const int firstColumn = cellX(x0), lastColumn = cellX(x1);
    const int firstRow = cellY(y0), lastRow = cellY(y1);
    // The product is taken in long, so a box spanning thousands of cells on each axis cannot
    // overflow it.
    if (long(lastColumn - firstColumn + 1) * long(lastRow - firstRow + 1) > maxCellsPerItem) {
        return false;
    }
    reserveEntries(size_t(lastColumn - firstColumn + 1) * size_t(lastRow - firstRow + 1));
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int i = firstColumn; i <= lastColumn; ++i) addToCell(size_t(row) * nx + i, id);
    }
    return true;
}

bool BoxGrid::insertConvexIfNarrow(int32_t id, const Point2d* corners, int count, double margin) {
    if (!std::isfinite(margin)) return false;
    for (int k = 0; k < count; ++k) {
        if (!std::isfinite(corners[k].x) || !std::isfinite(corners[k].y)) return false;
    }
    long cells = 0;
    // Two passes over the same rows: the first only counts cells, so an item that is rejected
    // leaves no entries behind.
    forEachConvexRow(corners, count, margin,
                     [&cells](int, int first, int last) { cells += last - first + 1; });
    if (cells > maxCellsPerItem) return false;
    reserveEntries(size_t(cells));
    forEachConvexRow(corners, count, margin, [&](int row, int first, int last) {
        for (int i = first; i <= last; ++i) addToCell(size_t(row) * nx + i, id);
    });
    return true;
}
