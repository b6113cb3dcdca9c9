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
    double size = std::max(std::sqrt(width * height / target), std::max(width, height) / target);
    if (!(size > 0.0) || !std::isfinite(size)) size = 1.0;
    cellSize = size;
    inverseSize = 1.0 / size;
    slack = 1e-6 * size + 1e-12 * (std::fabs(minX) + std::fabs(minY) + width + height);
    nx = std::min(kMaxCellsPerAxis, int(std::min(width / size, double(kMaxCellsPerAxis))) + 1);
    ny = std::min(kMaxCellsPerAxis, int(std::min(height / size, double(kMaxCellsPerAxis))) + 1);
    heads.assign(size_t(nx) * size_t(ny), -1);
    maxCellsPerItem = std::max(4L, std::min(kMaxCellsPerItem, long(heads.size()) / kMaxGridShare));
}

void BoxGrid::addToCell(size_t cell, int32_t id) {
    int32_t at = freeEntries;
    if (at >= 0) {
        freeEntries = pool[at].next;
        pool[at] = {id, heads[cell]};
    } else {
        at = int32_t(pool.size());
        pool.push_back({id, heads[cell]});
    }
    heads[cell] = at;
}

int BoxGrid::clampCell(double t, int count) {
    if (!(t > 0.0)) return 0;
    if (t >= double(count - 1)) return count - 1;
    return int(t);
}

// `rows(span)` calls span(row, first, last) for every row the item touches; `box` is its
// bounding box, which settles most items without counting their cells first.
template <class Rows>
void BoxGrid::insertRows(int32_t id, const double (&box)[4], const Rows& rows) {
    for (const double v : box) {
        if (!std::isfinite(v)) {
            wide.push_back(id);
            return;
        }
    }
    const long boxCells = long(cellX(box[2]) - cellX(box[0]) + 1) * long(cellY(box[3]) - cellY(box[1]) + 1);
    if (boxCells > maxCellsPerItem) {
        long total = 0;
        rows([&total](int, int first, int last) { total += last - first + 1; });
        if (total > maxCellsPerItem) {
            wide.push_back(id);
            return;
        }
    }
    rows([&](int row, int first, int last) {
        for (int i = first; i <= last; ++i) addToCell(size_t(row) * nx + i, id);
    });
}

void BoxGrid::insert(int32_t id, double x0, double y0, double x1, double y1) {
    insertRows(id, {x0, y0, x1, y1}, [&](const auto& span) {
        for (int row = cellY(y0); row <= cellY(y1); ++row) span(row, cellX(x0), cellX(x1));
    });
}

void BoxGrid::insertConvex(int32_t id, const Point2d* corners, int count, double margin) {
    double box[4] = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (int k = 1; k < count; ++k) {
        box[0] = std::min(box[0], corners[k].x);
        box[1] = std::min(box[1], corners[k].y);
        box[2] = std::max(box[2], corners[k].x);
        box[3] = std::max(box[3], corners[k].y);
    }
    const double reach = margin + slack;
    insertRows(id, {box[0] - reach, box[1] - reach, box[2] + reach, box[3] + reach},
               [&](const auto& span) { forEachConvexRow(corners, count, margin, span); });
}
