#pragma once
// Where everything on a printed sheet goes, in page millimetres (x right, y down), worked out
// before anything is painted: the painter only draws what these records say.
#include <cstdint>
#include <string>
#include <vector>

#include "spread/development.h"
#include "sheet/sheet.h"

// x' = xx x + xy y + x0, y' = yx x + yy y + y0 (cairo's order of fields).
struct Affine {
    double xx = 1.0, yx = 0.0, xy = 0.0, yy = 1.0, x0 = 0.0, y0 = 0.0;
};
Point2d applied(const Affine& m, Point2d p);
// First `first`, then `then`.
Affine product(const Affine& first, const Affine& then);
Affine translation(double x, double y);
Affine rotation(double radians);
Affine scaling(double sx, double sy);

using Polyline = std::vector<Point2d>;

// Every region's map from net coordinates into the flat copy (face edge 1, y up), walking the
// placement tree from region 0 with every hinge flat. Regions the tree does not reach stay out.
struct FlatPiece {
    std::vector<Affine> netToFlat;
    std::vector<char> reached;
};
FlatPiece flatPiece(const Development& development, const SheetOptions& options);
// The regular flat frame taken to that of the options' shape, in units of its longest edge:
// the identity for the regular solid. A linear image of the development, so it still tiles.
Affine shapeMap(const Development& development, const SheetOptions& options);

struct PageSize {
    double widthMm, heightMm;
};
PageSize pageSize(const SheetOptions& options);

struct Rect {
    double x0, y0, x1, y1;
};

// Left end of the baseline.
struct TextLine {
    Point2d at;
    double sizeMm;
    std::string text;
    bool bold;
};

// Centred on `at`.
struct EdgeLabel {
    Point2d at;
    double sizeMm;
    std::string text;
};

// One face edge as printed, with ticks at both ends.
struct ScaleBar {
    Point2d from;
    double lengthMm;
};

struct NetSheetLayout {
    Affine flatToPage;
    double edgeMm = 0.0;       // as printed
    double fit = 1.0;          // edgeMm over the edge asked for
    double turnDegrees = 0.0;  // the flat piece turned by this much to fit the page
    std::vector<Polyline> tabs;         // closed outlines, the hinge first
    std::vector<Polyline> tabOutlines;  // the part of each tab's outline that is cut
    std::vector<Polyline> cutLines;
    std::vector<Polyline> foldLines;  // between faces and along every tab's hinge
    std::vector<EdgeLabel> labels;    // each text twice, once on each edge of a glued pair
    ScaleBar scale;
    std::vector<TextLine> texts;
};
NetSheetLayout layOutNet(const Development& development, const FlatPiece& piece, const SheetOptions& options,
                         PageSize page);

struct TilingCopy {
    Affine flatToPage;
    double shade;  // 0 dark to 1 light, by the parity of its place
};

struct TilingSheetLayout {
    double edgeMm = 0.0;
    Rect area;  // copies are clipped to it
    std::vector<TilingCopy> copies;
    size_t outlined = 0;  // the copy drawn with a heavy outline
    ScaleBar scale;
    std::vector<TextLine> texts;
};
TilingSheetLayout layOutTiling(const Development& development, const FlatPiece& piece, const SheetOptions& options,
                               PageSize page);

// The cut edges of a region (outline index k joins point k to k + 1).
bool isCutEdge(const CutRegion& region, size_t k);
