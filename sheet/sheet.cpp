/*
 * Draws one page of a development with cairo and streams it to a FILE as PDF, SVG or PNG.
 * writeSheet checks the development, makes a surface whose user space is scaled to millimetres,
 * loads the face picture if asked, builds the flat piece, and passes a CopyPainter with a layout
 * from sheet_layout to drawNet or drawTiling. CopyPainter holds the context, development, piece
 * and picture that both sheets share, and fills each copy grey before laying the picture over it
 * region by region. Cairo's errors are gathered into one status, checked once the page is
 * finished, and reported through `problem`.
 */
#include "sheet/sheet.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "files/cairo_stream.h"
#include "sheet/sheet_layout.h"
#include "sheet/sheet_paths.h"
#include "sheet/sheet_style.h"
#include "spread/development.h"

namespace {

// 72 points per inch over 25.4 mm per inch: about 2.835 PDF points to the millimetre.
const double kPointsPerMm = 72.0 / 25.4;

// At exit, once no cairo object is left: cairo's and fontconfig's font caches are let go, so a
// leak checker sees only real leaks.
void releaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

cairo_matrix_t cairoMatrix(const Affine& m) {
    cairo_matrix_t c;
    // Cairo takes the fields in the order xx, yx, xy, yy, x0, y0 and maps x' = xx·x + xy·y + x0,
    // the same rule as applied().
    cairo_matrix_init(&c, m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    return c;
}

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void polylinePath(cairo_t* cr, const Polyline& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Each polyline begins with move_to, so polylines added to one path stay separate
        // subpaths; an empty one adds nothing.
        if (i == 0)
            cairo_move_to(cr, line[i].x, line[i].y);
        else
            cairo_line_to(cr, line[i].x, line[i].y);
    }
}

// Solid or dashed, with round joins and caps: no mitred spikes at sharp turns.
void strokeLines(cairo_t* cr, const std::vector<Polyline>& lines, Rgb colour, double widthMm, bool dashed) {
    // Save and restore keep the dash, width, caps and colour to this call; all the lines are
    // stroked as one path, and the stroke consumes it.
    cairo_save(cr);
    for (const Polyline& line : lines) polylinePath(cr, line);
    if (dashed) {
        // The first two entries of kDashMm are the on and off lengths, in millimetres because user
        // space is scaled.
        cairo_set_dash(cr, kDashMm, 2, 0.0);
    }
    setColour(cr, colour);
    cairo_set_line_width(cr, widthMm);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The fill of one copy of the piece, flat grey or the face picture.
struct CopyPainter {
    cairo_t* cr;
    const Development& development;
    const FlatPiece& piece;
    cairo_surface_t* picture;  // may be null

    // Region r's net coordinates to flat, then flat to page.
    Affine netToPage(size_t r, const Affine& flatToPage) const { return product(piece.netToFlat[r], flatToPage); }

    void regionOutlinePath(size_t r, const Affine& flatToPage) const {
        polylinePath(cr, regionOutline(development, piece, r, flatToPage));
        cairo_close_path(cr);
    }

    void fillGrey(const Affine& flatToPage, double grey) const {
        // One path for the whole piece, so no seam shows between triangles.
        for (const Polyline& triangle : copyTriangles(development, piece, flatToPage)) {
            polylinePath(cr, triangle);
            cairo_close_path(cr);
        }
        // With the winding rule, overlapping triangles of the one path add up instead of
        // cancelling as they would under even-odd.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_fill(cr);
    }

    // The face picture over every region, mapped by the net's texture rule (x / 2, 1 - y).
    void fillPicture(const Affine& flatToPage, double darken) const {
        if (!picture) return;
        const double w = cairo_image_surface_get_width(picture);
        const double h = cairo_image_surface_get_height(picture);
        const cairo_matrix_t netToImage = cairoMatrix(netToPicture(w, h));
        for (size_t r = 0; r < piece.reached.size(); ++r) {
            if (!piece.reached[r]) continue;
            // A pattern's matrix maps user space to pattern space, so the net-to-page map is
            // inverted; a region whose map cannot be inverted gets no picture.
            cairo_matrix_t pageToNet = cairoMatrix(netToPage(r, flatToPage));
            if (cairo_matrix_invert(&pageToNet) != CAIRO_STATUS_SUCCESS) continue;
            cairo_save(cr);
            // The clip holds the picture to this region and is undone by the restore below, so the
            // next region starts unclipped.
            regionOutlinePath(r, flatToPage);
            cairo_clip(cr);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
            cairo_matrix_t pageToImage;
            // Applies pageToNet first, then netToImage.
            cairo_matrix_multiply(&pageToImage, &pageToNet, &netToImage);
            cairo_pattern_set_matrix(pattern, &pageToImage);
            // Repeat tiles the image, so net points outside its bounds still find pixels.
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_set_source(cr, pattern);
            cairo_paint(cr);
            cairo_pattern_destroy(pattern);
            // Translucent black of alpha `darken` over the clipped region: 0.3 keeps 70 % of each
            // picture colour.
            if (darken > 0.0) {
                cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, darken);
                cairo_paint(cr);
            }
            cairo_restore(cr);
        }
    }

    // The piece's cut outline: every cut edge of every region.
    void strokeCutOutline(const Affine& flatToPage, double widthMm) const {
        strokeLines(cr, copyCutEdges(development, piece, flatToPage), kCutColour, widthMm, false);
    }
};

void writeText(cairo_t* cr, const TextLine& line) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           line.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, line.sizeMm);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_move_to(cr, line.at.x, line.at.y);
    cairo_show_text(cr, line.text.c_str());
}

void writeTexts(cairo_t* cr, const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines) writeText(cr, line);
}

void writeLabels(cairo_t* cr, const std::vector<EdgeLabel>& labels) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (const EdgeLabel& label : labels) {
        cairo_set_font_size(cr, label.sizeMm);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label.text.c_str(), &extents);
        // Centres the ink box on label.at: with width 4 and x_bearing 0.2, x = at.x − 2.2.
        const double x = label.at.x - extents.x_bearing - extents.width / 2;
        const double y = label.at.y - extents.y_bearing - extents.height / 2;
        // A halo of the net's grey keeps the letter readable on the face picture; the letter
        // itself stays text.
        cairo_move_to(cr, x, y);
        // The text outline stroked at kLabelHaloMm gives the halo, half its width on each side of
        // the outline; the stroke consumes that path, so the letter is placed again and shown on
        // top.
        cairo_text_path(cr, label.text.c_str());
        cairo_set_source_rgb(cr, kNetGrey, kNetGrey, kNetGrey);
        cairo_set_line_width(cr, kLabelHaloMm);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, x, y);
        setColour(cr, kLabelColour);
        cairo_show_text(cr, label.text.c_str());
    }
}

void drawScaleBar(cairo_t* cr, const ScaleBar& bar) {
    // A length of zero or less draws no bar; addTilingWords sets 0 when the bar would not fit the
    // page.
    if (bar.lengthMm <= 0.0) return;
    strokeLines(cr, scaleBarLines(bar), {0.0, 0.0, 0.0}, kScaleBarLineMm, false);
}

void drawTabs(cairo_t* cr, const NetSheetLayout& layout) {
    // All the tabs go into one path and are filled once.
    for (const Polyline& tab : layout.tabs) {
        polylinePath(cr, tab);
        cairo_close_path(cr);
    }
    setColour(cr, kTabColour);
    cairo_fill(cr);
}

void drawNet(const CopyPainter& painter, const NetSheetLayout& layout) {
    cairo_t* cr = painter.cr;
    // Later items paint over earlier ones, so fold and cut lines, letters and words stay on top of
    // the grey and the picture.
    drawTabs(cr, layout);
    painter.fillGrey(layout.flatToPage, kNetGrey);
    painter.fillPicture(layout.flatToPage, 0.0);
    strokeLines(cr, layout.foldLines, kFoldColour, kLineMm, true);
    strokeLines(cr, layout.cutLines, kCutColour, kLineMm, false);
    strokeLines(cr, layout.tabOutlines, kCutColour, kLineMm, false);
    writeLabels(cr, layout.labels);
    drawScaleBar(cr, layout.scale);
    writeTexts(cr, layout.texts);
}

void drawTiling(const CopyPainter& painter, const TilingSheetLayout& layout) {
    cairo_t* cr = painter.cr;
    // The clip crops copies that reach past the area; it is restored before the scale and words,
    // which lie in the bands above and below the area.
    cairo_save(cr);
    const Rect& a = layout.area;
    cairo_rectangle(cr, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
    cairo_clip(cr);
    for (const TilingCopy& copy : layout.copies) {
        painter.fillGrey(copy.flatToPage, tilingGrey(copy.shade));
        painter.fillPicture(copy.flatToPage, tilingDarken(copy.shade));
        painter.strokeCutOutline(copy.flatToPage, kTilingLineMm);
    }
    // After all copies, the chosen copy gets a wider outline over its thin one, so no neighbour
    // paints over it; the bound test skips it when there are no copies.
    if (layout.outlined < layout.copies.size())
        painter.strokeCutOutline(layout.copies[layout.outlined].flatToPage, kOutlinedMm);
    cairo_restore(cr);
    drawScaleBar(cr, layout.scale);
    writeTexts(cr, layout.texts);
}

}  // namespace

bool writeSheet(const Development& development, SheetKind kind, const SheetOptions& options, SheetFormat format,
                std::FILE* out, std::string& problem) {
    // Each region needs its own placement, so the two counts must match.
    if (!isDeveloped(development) || development.placements.size() != development.regions.size()) {
        problem = "the cut has no development (it is not complete)";
        return false;
    }
    // A static local, so releaseFontCaches is registered with atexit only on the first call.
    static const bool cachesReleasedAtExit = std::atexit(releaseFontCaches) == 0;
    (void)cachesReleasedAtExit;
    const PageSize page = pageSize(options);
    cairo_surface_t* surface = nullptr;
    // User units per millimetre: PDF points for PDF, 1 for SVG, and for PNG 150/25.4 ≈ 5.906 dots,
    // so an A4 page is 210·5.906 + 0.5 → 1240 by 297·5.906 + 0.5 → 1754 pixels.
    double unitsPerMm = kPointsPerMm;
    switch (format) {
        case SheetFormat::pdf:
            surface = cairo_pdf_surface_create_for_stream(writeCairoBytes, out, page.widthMm * kPointsPerMm,
                                                          page.heightMm * kPointsPerMm);
            break;
        case SheetFormat::svg:
            // Drawn in millimetres, which the document's size names as its unit.
            unitsPerMm = 1.0;
            surface = cairo_svg_surface_create_for_stream(writeCairoBytes, out, page.widthMm, page.heightMm);
            // The unit is set only on a surface that was made without error.
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
                cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
            break;
        case SheetFormat::png:
            unitsPerMm = kPngDotsPerInch / 25.4;
            surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(page.widthMm * unitsPerMm + 0.5),
                                                 static_cast<int>(page.heightMm * unitsPerMm + 0.5));
            break;
        // Returns before any surface or picture exists, so there is nothing to destroy.
        case SheetFormat::unknown: problem = "the output must end in .pdf, .svg or .png"; return false;
    }
    cairo_surface_t* picture = nullptr;
    if (options.texture && !options.picturePath.empty()) {
        picture = cairo_image_surface_create_from_png(options.picturePath.c_str());
        // An unreadable picture is dropped with a warning and the sheet falls back to grey, since
        // fillPicture returns at once on null.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "quorlin: could not read the picture %s; the sheet is grey\n",
                         options.picturePath.c_str());
            cairo_surface_destroy(picture);
            picture = nullptr;
        }
    }
    cairo_t* cr = cairo_create(surface);
    // From here on every coordinate is in millimetres; the white paint is the page background,
    // which the RGB24 PNG surface otherwise lacks.
    cairo_scale(cr, unitsPerMm, unitsPerMm);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    const FlatPiece piece = flatPiece(development, options);
    // The painter holds references to piece and development, so both must outlive it; here they
    // share its scope.
    const CopyPainter painter{cr, development, piece, picture};
    if (kind == SheetKind::net)
        drawNet(painter, layOutNet(development, piece, options, page));
    else
        drawTiling(painter, layOutTiling(development, piece, options, page));
    cairo_show_page(cr);
    // Read before cairo_destroy, which ends the context.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The PNG is encoded from the image surface only after drawing, and only if drawing succeeded;
    // PDF and SVG are written by the surface itself and completed by cairo_surface_finish.
    if (format == SheetFormat::png && status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, writeCairoBytes, out);
    cairo_surface_finish(surface);
    // Keeps the first error and only otherwise takes the surface's own status.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (picture) cairo_surface_destroy(picture);
    if (status != CAIRO_STATUS_SUCCESS) {
        problem = std::string("cairo: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}
