#include "sheet/sheet.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <tuple>
#include <vector>

#include "render/spread_anim.h"

namespace {

const double kPointsPerMm = 72.0 / 25.4;
const double kMarginMm = 10.0;
const double kLegendMm = 16.0;  // band below the net for the scale line and its words
const double kLineMm = 0.25;
const double kNetGrey = 0.85;
const double kTabLiftMm = 0.75;
const double kSqrt3 = std::sqrt(3.0);

struct Rgb {
    double r, g, b;
};
const Rgb kCutColour{0.0, 0.0, 0.0};
const Rgb kFoldColour{0.15, 0.3, 0.75};

struct PageSize {
    double widthMm, heightMm;
};

PageSize pageSize(const SheetOptions& options) {
    return options.letter ? PageSize{215.9, 279.4} : PageSize{210.0, 297.0};
}

// At exit, once no cairo object is left: cairo's and fontconfig's font caches are let go, so a
// leak checker sees only real leaks.
void releaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

cairo_matrix_t product(const cairo_matrix_t& first, const cairo_matrix_t& then) {
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &first, &then);
    return m;
}

cairo_matrix_t translation(double x, double y) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, x, y);
    return m;
}

cairo_matrix_t rotation(double radians) {
    cairo_matrix_t m;
    cairo_matrix_init_rotate(&m, radians);
    return m;
}

// Every region's map from net coordinates into the flat copy (face edge 1, y up), walking the
// placement tree from region 0 with every hinge flat. Regions the tree does not reach stay out.
struct FlatPiece {
    std::vector<cairo_matrix_t> netToFlat;
    std::vector<char> reached;
};

FlatPiece flatPiece(const CutEngine& engine) {
    FlatPiece piece;
    const size_t n = std::min(engine.regions.size(), engine.placements.size());
    piece.netToFlat.resize(n);
    piece.reached.assign(n, 0);
    std::vector<cairo_matrix_t> frame(n);
    std::vector<uint32_t> stack;
    if (n > 0) {
        cairo_matrix_init_identity(&frame[0]);
        piece.reached[0] = 1;
        stack.push_back(0);
    }
    while (!stack.empty()) {
        const uint32_t r = stack.back();
        stack.pop_back();
        const RegionPlacement& p = engine.placements[r];
        cairo_matrix_t toFrame;
        cairo_matrix_init(&toFrame, p.matrix.m00, p.matrix.m10, p.matrix.m01, p.matrix.m11, 0, 0);
        piece.netToFlat[r] = product(product(product(translation(p.netShift.x, p.netShift.y), toFrame),
                                             translation(p.centreShift.x, p.centreShift.y)),
                                     frame[r]);
        for (uint32_t c : p.children) {
            if (c >= n || piece.reached[c]) continue;
            const RegionPlacement& q = engine.placements[c];
            const cairo_matrix_t hinge = product(product(rotation(-q.childTurn), translation(0.0, 2.0 * q.hingeOffset)),
                                                 rotation(-q.parentTurn));
            frame[c] = product(hinge, frame[r]);
            piece.reached[c] = 1;
            stack.push_back(c);
        }
    }
    return piece;
}

// Net point to page millimetres through `flatToPage`.
Point2d onPage(const cairo_matrix_t& netToPage, Point2d p) {
    double x = p.x, y = p.y;
    cairo_matrix_transform_point(&netToPage, &x, &y);
    return {x, y};
}

void outlinePath(cairo_t* cr, const cairo_matrix_t& netToPage, const CutRegion& region) {
    for (size_t k = 0; k < region.outline.size(); ++k) {
        const Point2d p = onPage(netToPage, region.outline[k]);
        if (k == 0)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

void lineSegment(cairo_t* cr, const cairo_matrix_t& netToPage, Point2d a, Point2d b) {
    const Point2d p = onPage(netToPage, a);
    const Point2d q = onPage(netToPage, b);
    cairo_move_to(cr, p.x, p.y);
    cairo_line_to(cr, q.x, q.y);
}

bool isCutEdge(const CutRegion& region, size_t k) {
    const int32_t a = static_cast<int32_t>(k);
    const int32_t b = static_cast<int32_t>((k + 1) % region.outline.size());
    for (const IndexPair& e : region.edges) {
        if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return true;
    }
    return false;
}

// One copy of the piece: `flatToPage` places the flat copy on the page.
struct CopyPainter {
    cairo_t* cr;
    const CutEngine& engine;
    const FlatPiece& piece;
    cairo_surface_t* picture;  // may be null

    cairo_matrix_t netToPage(size_t r, const cairo_matrix_t& flatToPage) const {
        return product(piece.netToFlat[r], flatToPage);
    }

    void fillGrey(const cairo_matrix_t& flatToPage, double grey) const {
        // One path for the whole piece, so no seam shows between triangles.
        for (size_t r = 0; r < piece.reached.size(); ++r) {
            if (!piece.reached[r]) continue;
            const CutRegion& region = engine.regions[r];
            const cairo_matrix_t m = netToPage(r, flatToPage);
            for (const IndexTriple& t : region.triangles) {
                const Point2d a = onPage(m, region.outline[t.a]);
                const Point2d b = onPage(m, region.outline[t.b]);
                const Point2d c = onPage(m, region.outline[t.c]);
                cairo_move_to(cr, a.x, a.y);
                cairo_line_to(cr, b.x, b.y);
                cairo_line_to(cr, c.x, c.y);
                cairo_close_path(cr);
            }
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_fill(cr);
    }

    // The face picture over every region, mapped by the net's texture rule (x / 2, 1 - y).
    void fillPicture(const cairo_matrix_t& flatToPage, double darken) const {
        if (!picture) return;
        const double w = cairo_image_surface_get_width(picture);
        const double h = cairo_image_surface_get_height(picture);
        cairo_matrix_t netToImage;
        cairo_matrix_init(&netToImage, w / 2.0, 0.0, 0.0, -h, 0.0, h);
        for (size_t r = 0; r < piece.reached.size(); ++r) {
            if (!piece.reached[r]) continue;
            cairo_matrix_t pageToNet = netToPage(r, flatToPage);
            if (cairo_matrix_invert(&pageToNet) != CAIRO_STATUS_SUCCESS) continue;
            cairo_save(cr);
            outlinePath(cr, netToPage(r, flatToPage), engine.regions[r]);
            cairo_clip(cr);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
            const cairo_matrix_t pageToImage = product(pageToNet, netToImage);
            cairo_pattern_set_matrix(pattern, &pageToImage);
            cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
            cairo_set_source(cr, pattern);
            cairo_paint(cr);
            cairo_pattern_destroy(pattern);
            if (darken > 0.0) {
                cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, darken);
                cairo_paint(cr);
            }
            cairo_restore(cr);
        }
    }

    void strokeEdges(const cairo_matrix_t& flatToPage, bool cut, Rgb colour) const {
        // A fold runs between two regions, which both have it: drawn once, so its dashes show.
        std::set<std::tuple<long, long, long, long>> drawn;
        const auto key = [](Point2d p) { return std::pair<long, long>(std::lround(p.x * 1000), std::lround(p.y * 1000)); };
        for (size_t r = 0; r < piece.reached.size(); ++r) {
            if (!piece.reached[r]) continue;
            const CutRegion& region = engine.regions[r];
            const cairo_matrix_t m = netToPage(r, flatToPage);
            for (size_t k = 0; k < region.outline.size(); ++k) {
                if (isCutEdge(region, k) != cut) continue;
                const Point2d a = region.outline[k], b = region.outline[(k + 1) % region.outline.size()];
                auto ka = key(onPage(m, a)), kb = key(onPage(m, b));
                if (kb < ka) std::swap(ka, kb);
                if (!drawn.insert({ka.first, ka.second, kb.first, kb.second}).second) continue;
                lineSegment(cr, m, a, b);
            }
        }
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_set_line_width(cr, kLineMm);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
};

// Glue tabs: a cut edge of the piece meets another cut edge when folded (the two sides of one
// stroke, same net points in opposite order). One of the two gets a tab, outside the piece;
// a tab that would overlap the piece, another tab or leave the page is dropped.
double glueTabWidthMm(double edgeMm) { return std::min(8.0, 0.12 * edgeMm); }

struct EdgeKey {
    Point2d a, b;
    bool operator<(const EdgeKey& o) const {
        return std::tie(a.x, a.y, b.x, b.y) < std::tie(o.a.x, o.a.y, o.b.x, o.b.y);
    }
};

// Which cut edges (region, outline index) carry the tab of their pair: the first one met.
std::vector<std::vector<char>> tabbedEdges(const CutEngine& engine, const FlatPiece& piece) {
    std::vector<std::vector<char>> tabbed(piece.reached.size());
    std::set<EdgeKey> seen;
    for (size_t r = 0; r < piece.reached.size(); ++r) {
        const CutRegion& region = engine.regions[r];
        tabbed[r].assign(region.outline.size(), 0);
        if (!piece.reached[r]) continue;
        for (size_t k = 0; k < region.outline.size(); ++k) {
            if (!isCutEdge(region, k)) continue;
            const Point2d a = region.outline[k];
            const Point2d b = region.outline[(k + 1) % region.outline.size()];
            if (seen.count({b, a})) continue;  // its partner has the tab
            seen.insert({a, b});
            tabbed[r][k] = 1;
        }
    }
    return tabbed;
}

// Runs of consecutive tabbed edges of one region, as page points.
std::vector<std::vector<Point2d>> tabChains(const CutRegion& region, const std::vector<char>& tabbed,
                                           const cairo_matrix_t& netToPage) {
    std::vector<std::vector<Point2d>> chains;
    const size_t n = region.outline.size();
    size_t start = 0;
    while (start < n && tabbed[start] && tabbed[(start + n - 1) % n]) ++start;  // begin at a run's start
    if (start == n) start = 0;
    std::vector<Point2d> run;
    for (size_t step = 0; step < n; ++step) {
        const size_t k = (start + step) % n;
        if (tabbed[k]) {
            if (run.empty()) run.push_back(onPage(netToPage, region.outline[k]));
            run.push_back(onPage(netToPage, region.outline[(k + 1) % n]));
        } else if (!run.empty()) {
            chains.push_back(run);
            run.clear();
        }
    }
    if (!run.empty()) chains.push_back(run);
    return chains;
}

double signedArea(const std::vector<Point2d>& p) {
    double twice = 0.0;  // by trapezoids under each edge
    Point2d prev = p.back();
    for (const Point2d& q : p) {
        twice += (prev.x - q.x) * (prev.y + q.y);
        prev = q;
    }
    return twice / 2;
}

// The tab along a chain: its points, then the same shifted outwards by `width`, ends drawn in.
// With `lift`, the chain's own points are shifted outwards by that much too.
std::vector<Point2d> tabShape(const std::vector<Point2d>& chain, double outward, double width, double lift) {
    double length = 0.0;
    for (size_t i = 1; i < chain.size(); ++i)
        length += std::hypot(chain[i].x - chain[i - 1].x, chain[i].y - chain[i - 1].y);
    if (length < 3.0 * width) return {};
    std::vector<Point2d> shape;
    const Point2d first = chain.front(), last = chain.back();
    const double dx = (last.x - first.x) / length, dy = (last.y - first.y) / length;
    for (size_t i = chain.size(); i-- > 0;) {
        const Point2d a = chain[i == 0 ? 0 : i - 1], b = chain[i == 0 ? 1 : i];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0.0) continue;
        double nx = outward * (b.y - a.y) / len, ny = -outward * (b.x - a.x) / len;
        shape.insert(shape.begin(), {chain[i].x + lift * nx, chain[i].y + lift * ny});
        Point2d q{chain[i].x + width * nx, chain[i].y + width * ny};
        // Drawn in towards the middle at both ends.
        double along = 0.0;
        for (size_t k = 1; k <= i; ++k) along += std::hypot(chain[k].x - chain[k - 1].x, chain[k].y - chain[k - 1].y);
        const double pull = std::max(0.0, width - std::min(along, length - along));
        const double towards = along < length / 2 ? 1.0 : -1.0;
        q.x += towards * pull * dx;
        q.y += towards * pull * dy;
        shape.push_back(q);
    }
    return shape;
}

void polygonPath(cairo_t* cr, const std::vector<Point2d>& shape) {
    for (size_t i = 0; i < shape.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, shape[i].x, shape[i].y);
        else
            cairo_line_to(cr, shape[i].x, shape[i].y);
    }
    cairo_close_path(cr);
}

// A coverage mask of the page at a few pixels a millimetre, to find overlaps.
class PageMask {
public:
    PageMask(double widthMm, double heightMm)
        : width(static_cast<int>(widthMm * kDots)), height(static_cast<int>(heightMm * kDots)),
          mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height)), cr(cairo_create(mask)) {
        cairo_scale(cr, kDots, kDots);
    }
    ~PageMask() {
        cairo_destroy(cr);
        cairo_surface_destroy(mask);
    }
    cairo_t* context() { return cr; }
    // True when the shape, grown by a hair, would cover a covered pixel or leave the page.
    bool overlaps(const std::vector<Point2d>& shape) {
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_t* pc = cairo_create(probe);
        cairo_scale(pc, kDots, kDots);
        polygonPath(pc, shape);
        cairo_set_line_width(pc, 0.4);
        cairo_fill_preserve(pc);
        cairo_stroke(pc);
        cairo_destroy(pc);
        cairo_surface_flush(probe);
        cairo_surface_flush(mask);
        const unsigned char* a = cairo_image_surface_get_data(probe);
        const unsigned char* b = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(probe);
        bool hit = false;
        for (int y = 0; y < height && !hit; ++y)
            for (int x = 0; x < width && !hit; ++x) {
                const unsigned char v = a[y * stride + x];
                hit = v > 0 && (b[y * stride + x] > 0 || x == 0 || y == 0 || x == width - 1 || y == height - 1);
            }
        cairo_surface_destroy(probe);
        return hit;
    }
    void add(const std::vector<Point2d>& shape) {
        polygonPath(cr, shape);
        cairo_fill(cr);
    }

private:
    static constexpr double kDots = 4.0;
    int width, height;
    cairo_surface_t* mask;
    cairo_t* cr;
};

void drawGlueTabs(cairo_t* cr, const CopyPainter& painter, const cairo_matrix_t& flatToPage, double width,
                  PageSize page) {
    PageMask mask(page.widthMm, page.heightMm);
    const CopyPainter onMask{mask.context(), painter.engine, painter.piece, nullptr};
    onMask.fillGrey(flatToPage, 0.0);
    const std::vector<std::vector<char>> tabbed = tabbedEdges(painter.engine, painter.piece);
    for (size_t r = 0; r < painter.piece.reached.size(); ++r) {
        if (!painter.piece.reached[r]) continue;
        const CutRegion& region = painter.engine.regions[r];
        const cairo_matrix_t m = painter.netToPage(r, flatToPage);
        std::vector<Point2d> outline;
        for (const Point2d& p : region.outline) outline.push_back(onPage(m, p));
        // Which side of the outline's edges is outside, from its turning sense on the page.
        const double outward = signedArea(outline) > 0 ? 1.0 : -1.0;
        for (const std::vector<Point2d>& chain : tabChains(region, tabbed[r], m)) {
            // Tried a little away from the piece, which it touches along its base.
            const std::vector<Point2d> shape = tabShape(chain, outward, width, 0.0);
            if (shape.empty() || mask.overlaps(tabShape(chain, outward, width, kTabLiftMm))) continue;
            mask.add(shape);
            polygonPath(cr, shape);
            cairo_set_source_rgb(cr, 0.96, 0.93, 0.8);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, kCutColour.r, kCutColour.g, kCutColour.b);
            cairo_set_line_width(cr, kLineMm);
            cairo_stroke(cr);
        }
    }
}

struct Box {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};

// Bounding box of the flat copy (face edge 1, y up).
Box flatBox(const CutEngine& engine, const FlatPiece& piece) {
    Box box;
    for (size_t r = 0; r < piece.reached.size(); ++r) {
        if (!piece.reached[r]) continue;
        for (const Point2d& p : engine.regions[r].outline) {
            const Point2d q = onPage(piece.netToFlat[r], p);
            box.x0 = std::min(box.x0, q.x);
            box.x1 = std::max(box.x1, q.x);
            box.y0 = std::min(box.y0, q.y);
            box.y1 = std::max(box.y1, q.y);
        }
    }
    return box;
}

void writeText(cairo_t* cr, double x, double y, double sizeMm, const std::string& text) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, sizeMm);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

std::string millimetres(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", mm);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s + " mm";
}

void drawNet(cairo_t* cr, const CopyPainter& painter, const SheetOptions& options, PageSize page) {
    const Box box = flatBox(painter.engine, painter.piece);
    const double tabMm = options.tabs ? glueTabWidthMm(options.edgeMm) : 0.0;
    const double roomW = page.widthMm - 2 * kMarginMm - 2 * tabMm;
    const double roomH = page.heightMm - 2 * kMarginMm - kLegendMm - 2 * tabMm;
    const double w = (box.x1 - box.x0) * options.edgeMm;
    const double h = (box.y1 - box.y0) * options.edgeMm;
    const double fit = std::min({1.0, roomW / w, roomH / h});
    const double edge = options.edgeMm * fit;
    // Centred in the room above the legend; y turned downwards for the page.
    const double left = kMarginMm + tabMm + (roomW - w * fit) / 2;
    const double top = kMarginMm + tabMm + (roomH - h * fit) / 2;
    cairo_matrix_t flatToPage;
    cairo_matrix_init(&flatToPage, edge, 0.0, 0.0, -edge, left - box.x0 * edge, top + box.y1 * edge);

    if (options.tabs) drawGlueTabs(cr, painter, flatToPage, tabMm, page);
    painter.fillGrey(flatToPage, kNetGrey);
    painter.fillPicture(flatToPage, 0.0);
    cairo_save(cr);
    const double dash[2] = {2.0, 1.5};
    cairo_set_dash(cr, dash, 2, 0.0);
    painter.strokeEdges(flatToPage, false, kFoldColour);
    cairo_restore(cr);
    painter.strokeEdges(flatToPage, true, kCutColour);

    // The scale line: one face edge as printed, with its length.
    const double y = page.heightMm - kMarginMm - kLegendMm + 6.0;
    cairo_move_to(cr, kMarginMm, y);
    cairo_line_to(cr, kMarginMm + edge, y);
    for (double x : {kMarginMm, kMarginMm + edge}) {
        cairo_move_to(cr, x, y - 1.5);
        cairo_line_to(cr, x, y + 1.5);
    }
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_set_line_width(cr, 0.3);
    cairo_stroke(cr);
    std::string words = "One face edge: " + millimetres(edge);
    if (fit < 1.0) {
        char percent[64];
        std::snprintf(percent, sizeof percent, " (scaled down to %.0f %% of %s to fit the page)", fit * 100.0,
                      millimetres(options.edgeMm).c_str());
        words += percent;
    } else {
        words += " (real size: print at 100 %, no fitting to the page)";
    }
    writeText(cr, kMarginMm, y + 6.0, 3.2, words);
    writeText(cr, kMarginMm, y + 10.5, 2.8,
              "Cut along the solid lines, fold along the dashed lines, glue the tabs under the edges they meet.");
}

void drawTiling(cairo_t* cr, const CopyPainter& painter, const SheetOptions& options, PageSize page) {
    const double edge = options.edgeMm;
    cairo_save(cr);
    cairo_rectangle(cr, kMarginMm, kMarginMm, page.widthMm - 2 * kMarginMm, page.heightMm - 2 * kMarginMm);
    cairo_clip(cr);
    const Box box = flatBox(painter.engine, painter.piece);
    const double reach = std::max({std::fabs(box.x0), std::fabs(box.x1), std::fabs(box.y0), std::fabs(box.y1)}) + 2.0;
    const int32_t rows = static_cast<int32_t>(std::ceil((page.heightMm / edge) / (kSqrt3 / 2) / 2 + reach)) + 1;
    const int32_t columns = static_cast<int32_t>(std::ceil(page.widthMm / edge / 4 + reach)) + rows;
    for (int32_t j = -rows; j <= rows; ++j) {
        for (int32_t i = -columns; i <= columns; ++i) {
            // The lattice of the landed spread: odd rows hold copies turned by a half-turn.
            const int32_t even = j - (j & 1);
            cairo_matrix_t place = translation(2 * i + 0.5 * even, kSqrt3 / 2 * even);
            if (j & 1) place = product(product(rotation(M_PI), translation(1.0, -kSqrt3 / 3)), place);
            cairo_matrix_t toPage;
            cairo_matrix_init(&toPage, edge, 0.0, 0.0, -edge, page.widthMm / 2, page.heightMm / 2);
            const cairo_matrix_t flatToPage = product(place, toPage);
            // Shade of the copy by the parity of its place, as in the landed spread.
            const double shade = landedShade(i, j);
            painter.fillGrey(flatToPage, 0.45 + 0.5 * shade);
            painter.fillPicture(flatToPage, 0.6 * (1.0 - shade));
            painter.strokeEdges(flatToPage, true, kCutColour);
        }
    }
    cairo_restore(cr);
}

}  // namespace

SheetFormat sheetFormatOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return SheetFormat::unknown;
    std::string ending = path.substr(dot + 1);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending == "pdf") return SheetFormat::pdf;
    if (ending == "svg") return SheetFormat::svg;
    if (ending == "png") return SheetFormat::png;
    return SheetFormat::unknown;
}

bool writeSheet(const CutEngine& engine, SheetKind kind, const SheetOptions& options, SheetFormat format,
                std::FILE* out, std::string& problem) {
    if (engine.regions.empty() || engine.placements.size() != engine.regions.size()) {
        problem = "the cut has no development (it is not complete)";
        return false;
    }
    static const bool cachesReleasedAtExit = std::atexit(releaseFontCaches) == 0;
    (void)cachesReleasedAtExit;
    const PageSize page = pageSize(options);
    cairo_surface_t* surface = nullptr;
    double unitsPerMm = kPointsPerMm;
    switch (format) {
        case SheetFormat::pdf:
            surface = cairo_pdf_surface_create_for_stream(writeToFile, out, page.widthMm * kPointsPerMm,
                                                          page.heightMm * kPointsPerMm);
            break;
        case SheetFormat::svg:
            // Drawn in millimetres, which the document's size names as its unit.
            unitsPerMm = 1.0;
            surface = cairo_svg_surface_create_for_stream(writeToFile, out, page.widthMm, page.heightMm);
            if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
                cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_MM);
            break;
        case SheetFormat::png:
            unitsPerMm = kPngDotsPerInch / 25.4;
            surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(page.widthMm * unitsPerMm + 0.5),
                                                 static_cast<int>(page.heightMm * unitsPerMm + 0.5));
            break;
        case SheetFormat::unknown: problem = "the output must end in .pdf, .svg or .png"; return false;
    }
    cairo_surface_t* picture = nullptr;
    if (options.texture && !options.picturePath.empty()) {
        picture = cairo_image_surface_create_from_png(options.picturePath.c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "quorlin: could not read the picture %s; the sheet is grey\n",
                         options.picturePath.c_str());
            cairo_surface_destroy(picture);
            picture = nullptr;
        }
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, unitsPerMm, unitsPerMm);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    const FlatPiece piece = flatPiece(engine);
    const CopyPainter painter{cr, engine, piece, picture};
    if (kind == SheetKind::net)
        drawNet(cr, painter, options, page);
    else
        drawTiling(cr, painter, options, page);
    cairo_show_page(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (format == SheetFormat::png && status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, writeToFile, out);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (picture) cairo_surface_destroy(picture);
    if (status != CAIRO_STATUS_SUCCESS) {
        problem = std::string("cairo: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}
