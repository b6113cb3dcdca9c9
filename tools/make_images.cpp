// Draws the seven pictures the program reads at start: four face textures laid over the net
// strip and three button images. Usage: quorlin_make_images OUTPUT_FOLDER
//
// The face textures are functions of the point on the solid, not of the net position, so a
// design runs on without a seam wherever two edges of the net are glued together.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "texture/picture_files.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba mix(const Rgba& p, const Rgba& q, double t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

uint8_t toByte(double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Each pixel is the average of n x n samples of shade(x, y), x and y in pixel units.
template <typename Shade>
Image render(int width, int height, int n, Shade shade) {
    Image image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const Rgba c = shade(px + (sx + 0.5) / n, py + (sy + 0.5) / n);
                    // colour weighted by coverage, so clear samples do not darken edges
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            }
            uint8_t* out = image.rgba.data() + (size_t(py) * size_t(width) + size_t(px)) * 4;
            const double a = sum.a / (n * n);
            const double w = sum.a > 0 ? 1.0 / sum.a : 0.0;
            out[0] = toByte(sum.r * w);
            out[1] = toByte(sum.g * w);
            out[2] = toByte(sum.b * w);
            out[3] = toByte(a);
        }
    }
    return image;
}

// ---- PNG output -------------------------------------------------------------------------

// libpng returns here with longjmp on an error: no object with a destructor in this frame.
bool writePngRows(FILE* file, int width, int height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePng(const std::string& path, Image& image) {
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = image.rgba.data() + size_t(y) * size_t(image.width) * 4;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = writePngRows(file, image.width, image.height, rows.data());
    return std::fclose(file) == 0 && written;
}

// ---- the solid and its net ----------------------------------------------------------------

struct Vec3 {
    double x, y, z;
};

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator*(double s, const Vec3& a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const Vec3& a) { return std::sqrt(dot(a, a)); }

const Vec3 kVertices[4] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, -1}};

struct NetFace {
    int vertex[3];
    double u[3], v[3];  // net corners of the same vertices
};

const NetFace kFaces[4] = {
    {{0, 1, 2}, {0, 1, 0}, {0, 0, 1}},
    {{2, 1, 3}, {0, 1, 1}, {1, 0, 1}},
    {{3, 1, 0}, {1, 1, 2}, {1, 0, 0}},
    {{3, 0, 2}, {1, 2, 2}, {1, 0, 1}},
};

// Barycentric weights of (x, y) in the face's net triangle.
std::array<double, 3> weightsIn(const NetFace& f, double x, double y) {
    const double d = (f.v[1] - f.v[2]) * (f.u[0] - f.u[2]) + (f.u[2] - f.u[1]) * (f.v[0] - f.v[2]);
    const double a = ((f.v[1] - f.v[2]) * (x - f.u[2]) + (f.u[2] - f.u[1]) * (y - f.v[2])) / d;
    const double b = ((f.v[2] - f.v[0]) * (x - f.u[2]) + (f.u[0] - f.u[2]) * (y - f.v[2])) / d;
    return {a, b, 1 - a - b};
}

// The point of the solid's surface at net position (x, y), 0 <= x <= 2, 0 <= y <= 1: taken in
// the face whose triangle holds it best, so points on shared edges agree.
Vec3 surfacePoint(double x, double y) {
    const NetFace* best = &kFaces[0];
    std::array<double, 3> bestWeights = weightsIn(kFaces[0], x, y);
    for (const NetFace& f : kFaces) {
        const std::array<double, 3> w = weightsIn(f, x, y);
        if (*std::min_element(w.begin(), w.end()) >
            *std::min_element(bestWeights.begin(), bestWeights.end())) {
            best = &f;
            bestWeights = w;
        }
    }
    Vec3 p{0, 0, 0};
    for (int k = 0; k < 3; ++k) p = p + bestWeights[size_t(k)] * kVertices[best->vertex[k]];
    return p;
}

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double fraction(double v) { return v - std::floor(v); }

// Where p lies against the nearest of the solid's six edges: its distance from the edge and
// how far along the edge it lies.
struct EdgePlace {
    double distance = 1e9;
    double along = 0;
};

EdgePlace nearestEdge(const Vec3& p) {
    EdgePlace nearest;
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            const Vec3 a = kVertices[i];
            const Vec3 ab = kVertices[j] - a;
            const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
            const double d = length(p - (a + t * ab));
            if (d < nearest.distance) nearest = {d, t * length(ab)};
        }
    }
    return nearest;
}

const Rgba kWhite{1, 1, 1, 1};

// Light enough that the grey, red and pale blue cut lines stand out on every design. The
// solid's edges are marked by faint light dashes, so that the faces read as a solid and no
// mark looks like a cut, which is always a whole line.
Rgba onTheSolid(const Rgba& design, const Vec3& p) {
    const Rgba light = mix(design, kWhite, 0.4);
    const EdgePlace edge = nearestEdge(p);
    const double across = std::clamp(1.0 - (edge.distance - 0.018) / 0.02, 0.0, 1.0);
    const bool inDash = fraction(edge.along / 0.16) < 0.5;
    return inDash ? mix(light, kWhite, 0.5 * across) : light;
}

// A face texture: image row 0 is net y = 1, column 0 is net x = 0 (texture coordinates
// (u / 2, 1 - v) of the net point (u, v)).
template <typename Design>
Image faceTexture(int width, int height, Design design) {
    return render(width, height, 3, [&](double px, double py) {
        const Vec3 p = surfacePoint(2.0 * px / width, 1.0 - py / height);
        return onTheSolid(design(p), p);
    });
}

Rgba hue(double h) {
    const double r = 0.5 + 0.5 * std::cos(2 * kPi * (h + 0.0 / 3));
    const double g = 0.5 + 0.5 * std::cos(2 * kPi * (h + 2.0 / 3));
    const double b = 0.5 + 0.5 * std::cos(2 * kPi * (h + 1.0 / 3));
    return {r, g, b, 1};
}

// Rainbow bands across the solid, each blending softly into the next: no drawn line between
// them, so none can be taken for a cut.
Rgba bands(const Vec3& p) {
    const Vec3 direction{0.62, 0.25, -0.74};
    const double s = dot(p, direction) * 3.2;
    const double f = fraction(s);
    const double blend = std::clamp((f - 0.85) / 0.15, 0.0, 1.0);
    return mix(hue(std::floor(s) / 7.0), hue((std::floor(s) + 1) / 7.0), blend);
}

// A checkerboard of cubes of side 0.55, turned against the solid so that no face lies along
// the cube planes.
Rgba checker(const Vec3& p) {
    const Vec3 axisU{0.8536, 0.3536, -0.3827};
    const Vec3 axisV{-0.1464, 0.8536, 0.5};
    const Vec3 axisW{0.5, -0.3827, 0.7771};
    const double u = std::floor(dot(p, axisU) / 0.55 + 0.3);
    const double v = std::floor(dot(p, axisV) / 0.55 + 0.1);
    const double w = std::floor(dot(p, axisW) / 0.55 + 0.2);
    const long parity = long(u + v + w);
    return (parity & 1) ? Rgba{0.98, 0.55, 0.08, 1} : Rgba{0.05, 0.33, 0.45, 1};
}

// Rings around the nearest vertex, one colour per vertex.
Rgba rings(const Vec3& p) {
    const Rgba colours[4] = {
        {0.85, 0.1, 0.1, 1}, {0.1, 0.6, 0.15, 1}, {0.15, 0.25, 0.85, 1}, {0.8, 0.65, 0.0, 1}};
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (length(p + (-1.0) * kVertices[i]) < length(p + (-1.0) * kVertices[nearest]))
            nearest = i;
    }
    const double d = length(p + (-1.0) * kVertices[nearest]);
    const double wave = 0.5 + 0.5 * std::cos(2 * kPi * d / 0.3);
    return mix(colours[nearest], Rgba{1, 1, 1, 1}, 0.75 * wave);
}

// Dots where the surface cuts a lattice of balls, over a colour that follows the position.
Rgba dots(const Vec3& p) {
    const double spacing = 0.5;
    const Vec3 shifted = p + Vec3{0.11, 0.23, 0.37};
    const Vec3 cell{shifted.x / spacing, shifted.y / spacing, shifted.z / spacing};
    const Vec3 offset{fraction(cell.x) - 0.5, fraction(cell.y) - 0.5, fraction(cell.z) - 0.5};
    const double d = spacing * length(offset);
    const Rgba ground{0.5 + 0.25 * p.x, 0.5 + 0.25 * p.y, 0.55 + 0.25 * p.z, 1};
    return d < 0.15 ? Rgba{1, 0.97, 0.88, 1} : ground;
}

// ---- buttons ------------------------------------------------------------------------------

// 5 x 7 lower-case letters, '#' set.
struct Glyph {
    char letter;
    const char* rows[7];
};

const Glyph kFont[] = {
    {'c', {".....", ".....", ".####", "#....", "#....", "#....", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".####"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
};

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kFontScale = 2;
constexpr int kAdvance = (kGlyphWidth + 1) * kFontScale;

const Glyph* glyphOf(char c) {
    for (const Glyph& g : kFont) {
        if (g.letter == c) return &g;
    }
    return nullptr;
}

// Whether pixel position (x, y) falls on a set cell of the label drawn from (left, top).
bool onLabel(const std::string& label, int left, int top, double x, double y) {
    const int cx = int(std::floor((x - left) / kFontScale));
    const int cy = int(std::floor((y - top) / kFontScale));
    if (x < left || y < top || cy >= kGlyphHeight) return false;
    const size_t index = size_t(cx / (kGlyphWidth + 1));
    const int column = cx % (kGlyphWidth + 1);
    if (index >= label.size() || column >= kGlyphWidth) return false;
    const Glyph* g = glyphOf(label[index]);
    return g != nullptr && g->rows[cy][column] == '#';
}

// Distance outside a rounded rectangle (negative inside).
double roundedBoxDistance(double x, double y, double w, double h, double radius) {
    const double qx = std::fabs(x - w / 2) - (w / 2 - radius);
    const double qy = std::fabs(y - h / 2) - (h / 2 - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// A rounded, softly shaded plate with the label centred in dark letters; the corners are clear.
Image button(const std::string& label) {
    const int width = 128;
    const int height = 32;
    const int textWidth = int(label.size()) * kAdvance - kFontScale;
    const int left = (width - textWidth) / 2;
    const int top = (height - kGlyphHeight * kFontScale) / 2;
    const Rgba light{0.97, 0.98, 1.0, 1};
    const Rgba dark{0.72, 0.79, 0.88, 1};
    const Rgba rim{0.25, 0.31, 0.42, 1};
    const Rgba text{0.06, 0.1, 0.22, 1};
    return render(width, height, 4, [&](double x, double y) {
        const double d = roundedBoxDistance(x, y, width, height, 7);
        if (d > 0) return Rgba{rim.r, rim.g, rim.b, 0};
        if (d > -1.6) return rim;
        if (onLabel(label, left, top, x, y)) return text;
        return mix(light, dark, y / height);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    struct Output {
        const char* name;
        Image image;
    };
    Output outputs[] = {
        {kFacePictureFiles[0], faceTexture(512, 256, bands)},
        {kFacePictureFiles[1], faceTexture(1024, 512, checker)},
        {kFacePictureFiles[2], faceTexture(600, 300, rings)},
        {kFacePictureFiles[3], faceTexture(400, 200, dots)},
        {kButtonPictureFiles[0], button("recut")},
        {kButtonPictureFiles[1], button("reset")},
        {kButtonPictureFiles[2], button("texture")},
    };
    for (Output& out : outputs) {
        const std::string path = folder + "/" + out.name;
        if (!writePng(path, out.image)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
