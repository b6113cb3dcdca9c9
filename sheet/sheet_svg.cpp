/*
 * Writes a developed cut's printed sheet as one SVG document, every length in page millimetres.
 * writeSheetSvg checks the development, optionally reads a PNG picture and embeds it once as a
 * base64 image, then passes the layout from layOutNet or layOutTiling to SvgSheet. SvgSheet's net
 * and tiling methods append elements to one string in painting order, and the whole string is
 * written to the stream at the end. SvgSheet borrows the development, the flat piece and the
 * picture by reference, and its pattern counter keeps picture ids distinct across all copies on a
 * sheet.
 */
#include "sheet/sheet_svg.h"

#include <cstdint>
#include <vector>

#include "files/regular_file.h"
#include "sheet/sheet_layout.h"
#include "sheet/sheet_paths.h"
#include "sheet/sheet_style.h"
#include "spread/development.h"

namespace {

// Three decimals: 12.34567 becomes "12.346", and 2 becomes "2.000".
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

// Channels from 0 to 1 are scaled to 0..255 and rounded to nearest, so 0.5 gives 127.5 + 0.5,
// which truncates to 128.
std::string colour(Rgb c) {
    const auto byte = [](double v) { return std::to_string(static_cast<int>(v * 255.0 + 0.5)); };
    return "rgb(" + byte(c.r) + "," + byte(c.g) + "," + byte(c.b) + ")";
}

std::string grey(double g) { return colour({g, g, g}); }

// SVG's matrix(a b c d e f) maps (x, y) to (a x + c y + e, b x + d y + f), so the fields go in the
// order xx, yx, xy, yy, x0, y0.
std::string matrix(const Affine& m) {
    return "matrix(" + number(m.xx) + " " + number(m.yx) + " " + number(m.xy) + " " + number(m.yy) + " " +
           number(m.x0) + " " + number(m.y0) + ")";
}

std::string pathData(const std::vector<Polyline>& lines, bool closed) {
    std::string d;
    for (const Polyline& line : lines) {
        for (size_t i = 0; i < line.size(); ++i)
            d += (i == 0 ? "M" : "L") + number(line[i].x) + " " + number(line[i].y);
        if (closed) d += "Z";
    }
    return d;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Each group of three bytes becomes four characters, and a short last group is padded with '='.
// Five bytes give eight characters, ending in one '='.
std::string base64(const std::string& bytes) {
    const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        text += alphabet[(n >> 18) & 63];
        text += alphabet[(n >> 12) & 63];
        text += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return text;
}

// A PNG file's bytes and size in pixels; empty when it cannot be read as a PNG.
struct Picture {
    std::string png;
    uint32_t width = 0, height = 0;
};

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
    return v;
}

// A file counts as a PNG only when it is longer than 24 bytes, with "PNG" at offset 1 and "IHDR"
// at offset 12. Width and height are then the big-endian words at 16 and 20. Any failure, or a
// zero size, gives the empty Picture, whose width 0 is what callers test.
Picture readPicture(const std::string& path) {
    Picture picture;
    std::string problem;
    if (!readWholeFile(path, SIZE_MAX, picture.png, problem)) return Picture();
    const bool png = picture.png.size() > 24 && picture.png.compare(1, 3, "PNG") == 0 &&
                     picture.png.compare(12, 4, "IHDR") == 0;
    if (png) {
        picture.width = bigEndian(picture.png, 16);
        picture.height = bigEndian(picture.png, 20);
    }
    if (!png || picture.width == 0 || picture.height == 0) picture = Picture();
    return picture;
}

// The document being written: shapes in page millimetres.
struct SvgSheet {
    const Development& development;
    const FlatPiece& piece;
    const Picture& picture;
    std::string text;
    // Picture patterns written so far; each region of each copy takes the next number for its id,
    // so ids never repeat in one document.
    int patterns = 0;

    // One unfilled, round-capped path for all polylines; an empty list writes nothing. Dashed
    // lines take their dash and gap from kDashMm.
    void lines(const std::vector<Polyline>& polylines, Rgb c, double widthMm, bool dashed) {
        if (polylines.empty()) return;
        text += "<path fill=\"none\" stroke=\"" + colour(c) + "\" stroke-width=\"" + number(widthMm) +
                "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        if (dashed) text += " stroke-dasharray=\"" + number(kDashMm[0]) + " " + number(kDashMm[1]) + "\"";
        text += " d=\"" + pathData(polylines, false) + "\"/>\n";
    }

    // fill-opacity is written only below 1, so the default stays opaque.
    void fill(const std::vector<Polyline>& shapes, const std::string& paint, double opacity = 1.0) {
        if (shapes.empty()) return;
        text += "<path fill=\"" + paint + "\"";
        if (opacity < 1.0) text += " fill-opacity=\"" + number(opacity) + "\"";
        text += " d=\"" + pathData(shapes, true) + "\"/>\n";
    }

    // The piece's copy: grey, the picture over each region (darkened), no lines.
    void copy(const Affine& flatToPage, double greyLevel, double darken) {
        // The grey goes first so the picture and darkening paint over it. Without a picture no
        // pattern may name #face, because that image is defined only when a picture was read.
        fill(copyTriangles(development, piece, flatToPage), grey(greyLevel));
        if (picture.width == 0) return;
        // The pattern tile is the picture in its own pixels, mapped by the inverse of
        // netToPicture, the region's netToFlat and flatToPage. Each reached region gets its own
        // pattern because each region has its own netToFlat.
        const Affine pictureToNet = inverse(netToPicture(picture.width, picture.height));
        for (size_t r = 0; r < piece.reached.size(); ++r) {
            if (!piece.reached[r]) continue;
            const std::string id = "picture" + std::to_string(patterns++);
            const Affine pictureToPage = product(pictureToNet, product(piece.netToFlat[r], flatToPage));
            text += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" +
                    std::to_string(picture.width) + "\" height=\"" + std::to_string(picture.height) +
                    "\" patternTransform=\"" + matrix(pictureToPage) + "\"><use href=\"#face\"/></pattern>\n";
            const std::vector<Polyline> outline{regionOutline(development, piece, r, flatToPage)};
            fill(outline, "url(#" + id + ")");
            // A black overlay at opacity `darken`; 0 skips it, as the net does.
            if (darken > 0.0) fill(outline, "rgb(0,0,0)", darken);
        }
    }

    void texts(const std::vector<TextLine>& lines) {
        for (const TextLine& line : lines)
            text += "<text x=\"" + number(line.at.x) + "\" y=\"" + number(line.at.y) + "\" font-size=\"" +
                    number(line.sizeMm) + "\"" + (line.bold ? " font-weight=\"bold\"" : "") + ">" +
                    escaped(line.text) + "</text>\n";
    }

    // Centred on their places, over a halo of the net's grey.
    void labels(const std::vector<EdgeLabel>& labels) {
        // Each label is written twice at one place: first the grey stroke alone, then the fill, so
        // the halo lies under the letters. A 3 mm label has its baseline 1 mm below its centre.
        for (const EdgeLabel& label : labels) {
            // The baseline a third of the size below the centre puts capitals' middles on it.
            const std::string place = "x=\"" + number(label.at.x) + "\" y=\"" + number(label.at.y + label.sizeMm / 3.0) +
                                      "\" font-size=\"" + number(label.sizeMm) + "\"";
            text += "<text " + place + " fill=\"none\" stroke=\"" + grey(kNetGrey) + "\" stroke-width=\"" +
                    number(kLabelHaloMm) + "\" stroke-linejoin=\"round\">" + escaped(label.text) + "</text>\n";
            text += "<text " + place + " fill=\"" + colour(kLabelColour) + "\">" + escaped(label.text) + "</text>\n";
        }
    }

    void scaleBar(const ScaleBar& bar) {
        if (bar.lengthMm > 0.0) lines(scaleBarLines(bar), {0.0, 0.0, 0.0}, kScaleBarLineMm, false);
    }

    // Elements are appended in painting order: tabs, then the grey piece, then fold, cut and tab
    // lines over it. Labels follow in a bold, centred group, and the scale bar and texts come
    // last.
    void net(const NetSheetLayout& layout) {
        fill(layout.tabs, colour(kTabColour));
        copy(layout.flatToPage, kNetGrey, 0.0);
        lines(layout.foldLines, kFoldColour, kLineMm, true);
        lines(layout.cutLines, kCutColour, kLineMm, false);
        lines(layout.tabOutlines, kCutColour, kLineMm, false);
        text += "<g font-family=\"sans-serif\" font-weight=\"bold\" text-anchor=\"middle\">\n";
        labels(layout.labels);
        text += "</g>\n";
        scaleBar(layout.scale);
        texts(layout.texts);
    }

    void tiling(const TilingSheetLayout& layout) {
        const Rect& a = layout.area;
        // Only the group is clipped to the area; the scale bar and texts after it are not.
        text += "<clipPath id=\"area\"><rect x=\"" + number(a.x0) + "\" y=\"" + number(a.y0) + "\" width=\"" +
                number(a.x1 - a.x0) + "\" height=\"" + number(a.y1 - a.y0) + "\"/></clipPath>\n";
        text += "<g clip-path=\"url(#area)\">\n";
        for (const TilingCopy& c : layout.copies) {
            copy(c.flatToPage, tilingGrey(c.shade), tilingDarken(c.shade));
            lines(copyCutEdges(development, piece, c.flatToPage), kCutColour, kTilingLineMm, false);
        }
        // An `outlined` index past the last copy emphasises nothing. Otherwise that copy's cut
        // edges are drawn again after every copy, so no neighbour covers them.
        if (layout.outlined < layout.copies.size())
            lines(copyCutEdges(development, piece, layout.copies[layout.outlined].flatToPage), kCutColour, kOutlinedMm,
                  false);
        text += "</g>\n";
        scaleBar(layout.scale);
        texts(layout.texts);
    }
};

}  // namespace

bool writeSheetSvg(const Development& development, SheetKind kind, const SheetOptions& options, std::FILE* out,
                   std::string& problem) {
    // A development without regions, or with a placement count unequal to its region count, is
    // refused before anything is written.
    if (!isDeveloped(development) || development.placements.size() != development.regions.size()) {
        problem = "the cut has no development (it is not complete)";
        return false;
    }
    Picture picture;
    // A failed read only warns on stderr, and the sheet is drawn grey.
    if (options.texture && !options.picturePath.empty()) {
        picture = readPicture(options.picturePath);
        if (picture.width == 0)
            std::fprintf(stderr, "quorlin: could not read the picture %s; the sheet is grey\n",
                         options.picturePath.c_str());
    }
    const PageSize page = pageSize(options);
    const FlatPiece piece = flatPiece(development, options);
    SvgSheet sheet{development, piece, picture, "", 0};
    // Millimetres are the document's unit: its size says so, and the view box counts in them.
    sheet.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                 number(page.widthMm) + "mm\" height=\"" + number(page.heightMm) + "mm\" viewBox=\"0 0 " +
                 number(page.widthMm) + " " + number(page.heightMm) + "\" font-family=\"sans-serif\">\n";
    // The PNG is embedded once and referred to as #face by every pattern, however many regions
    // show it.
    if (picture.width > 0)
        sheet.text += "<defs><image id=\"face\" width=\"" + std::to_string(picture.width) + "\" height=\"" +
                      std::to_string(picture.height) + "\" href=\"data:image/png;base64," + base64(picture.png) +
                      "\"/></defs>\n";
    // The first element, so everything else paints over the white page.
    sheet.text += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
    if (kind == SheetKind::net)
        sheet.net(layOutNet(development, piece, options, page));
    else
        sheet.tiling(layOutTiling(development, piece, options, page));
    sheet.text += "</svg>\n";
    // A short write is reported as failure, though some bytes may already be in `out`.
    if (std::fwrite(sheet.text.data(), 1, sheet.text.size(), out) != sheet.text.size()) {
        problem = "the file could not be written";
        return false;
    }
    return true;
}
