/*
 * Turns a flat piece into page-millimetre polylines by sending each region's net points through
 * its netToFlat map and then flatToPage, composed with product. The triangles, outlines and cut
 * edges all use that same composition. netToPicture, inverse and scaleBarLines stand apart from
 * it.
 */
#include "sheet/sheet_paths.h"

#include "sheet/sheet_style.h"
#include "spread/development.h"

namespace {

// Calls visit(region, netToPage) for every region the piece reaches.
template <typename Visit>
void eachReachedRegion(const Development& development, const FlatPiece& piece, const Affine& flatToPage, Visit visit) {
    // reached and netToFlat are indexed by region alike; unreached regions are skipped, so their
    // maps are never read.
    for (size_t r = 0; r < piece.reached.size(); ++r)
        if (piece.reached[r]) visit(development.regions[r], product(piece.netToFlat[r], flatToPage));
}

}  // namespace

std::vector<Polyline> copyTriangles(const Development& development, const FlatPiece& piece, const Affine& flatToPage) {
    std::vector<Polyline> triangles;
    eachReachedRegion(development, piece, flatToPage, [&](const CutRegion& region, const Affine& m) {
        for (const IndexTriple& t : region.triangles)
            triangles.push_back({applied(m, region.outline[t.a]), applied(m, region.outline[t.b]),
                                 applied(m, region.outline[t.c])});
    });
    return triangles;
}

Polyline regionOutline(const Development& development, const FlatPiece& piece, size_t r, const Affine& flatToPage) {
    // Unlike the other two, this uses r's map without looking at reached.
    const Affine m = product(piece.netToFlat[r], flatToPage);
    Polyline outline;
    for (const Point2d& p : development.regions[r].outline) outline.push_back(applied(m, p));
    return outline;
}

std::vector<Polyline> copyCutEdges(const Development& development, const FlatPiece& piece, const Affine& flatToPage) {
    std::vector<Polyline> edges;
    eachReachedRegion(development, piece, flatToPage, [&](const CutRegion& region, const Affine& m) {
        const size_t n = region.outline.size();
        for (size_t k = 0; k < n; ++k)
            if (isCutEdge(region, k)) edges.push_back({applied(m, region.outline[k]), applied(m, region.outline[(k + 1) % n])});
    });
    return edges;
}

Affine netToPicture(double width, double height) {
    Affine m;
    // Example: a 100 x 50 picture sends net (1, 0.5) to pixel (50, 25).
    m.xx = width / 2.0;
    m.yy = -height;
    m.y0 = height;
    return m;
}

Affine inverse(const Affine& m) {
    const double det = m.xx * m.yy - m.xy * m.yx;
    // A zero determinant gives m back unchanged.
    if (det == 0.0) return m;
    Affine i;
    i.xx = m.yy / det;
    i.xy = -m.xy / det;
    i.yx = -m.yx / det;
    i.yy = m.xx / det;
    // The offsets are chosen so that i takes m's image of the origin, (x0, y0), back to the
    // origin.
    i.x0 = -(i.xx * m.x0 + i.xy * m.y0);
    i.y0 = -(i.yx * m.x0 + i.yy * m.y0);
    return i;
}

std::vector<Polyline> scaleBarLines(const ScaleBar& bar) {
    const Point2d a = bar.from, b{bar.from.x + bar.lengthMm, bar.from.y};
    // Each tick is vertical and 2 x kScaleTickMm = 3 mm long, centred on the bar's end.
    return {{a, b}, {{a.x, a.y - kScaleTickMm}, {a.x, a.y + kScaleTickMm}}, {{b.x, b.y - kScaleTickMm}, {b.x, b.y + kScaleTickMm}}};
}
