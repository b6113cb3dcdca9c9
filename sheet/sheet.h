#pragma once
// Printed sheets of a development, drawn with cairo as PDF, SVG or PNG: the net at real size,
// to cut out and fold into the solid, and a sheet of landed copies tiling the page.
// Needs no display.
#include <cstdio>
#include <string>

#include "spread/development.h"

enum class SheetKind { net, tiling };
enum class SheetFormat { pdf, svg, png, unknown };

struct SheetOptions {
    double edgeMm = 0.0;       // a face's edge on paper; 0: the sheet's own default below
    bool letter = false;       // US letter instead of A4
    bool texture = true;       // the face picture, else flat light grey
    bool tabs = true;          // glue tabs on the net
    std::string picturePath;   // PNG file laid over the net; unreadable: flat grey
    // The solid's box proportions (1:1:1 the regular tetrahedron); for another shape the edge
    // above is its longest edge.
    double shape[3] = {1.0, 1.0, 1.0};
};

constexpr double kNetEdgeMm = 60.0;
// Small enough that a page shows a dozen copies and more of any cut.
constexpr double kTilingEdgeMm = 30.0;
constexpr double kMinEdgeMm = 5.0;
constexpr double kMaxEdgeMm = 1000.0;
// PNG sheets are drawn at this resolution.
constexpr double kPngDotsPerInch = 150.0;

// The edge asked for, or the sheet's default.
double sheetEdgeMm(SheetKind kind, const SheetOptions& options);

// The format named by the path's ending (.pdf, .svg, .png, any case).
SheetFormat sheetFormatOf(const std::string& path);

// Draws the sheet of the development's development into `out`. False, with `problem`, when there
// is no development or cairo fails.
bool writeSheet(const Development& development, SheetKind kind, const SheetOptions& options, SheetFormat format,
                std::FILE* out, std::string& problem);
