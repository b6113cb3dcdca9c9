// What the program's OpenGL 1.1 drawing needs and emscripten's legacy GL emulation lacks or gets
// wrong, in one place, so that the drawing code stays the desktop's:
//  - double-precision entry points and glInterleavedArrays, missing from the emulation;
//  - gluPerspective and gluLookAt, which the emulation gets wrong (replaces the matrix, or
//    leaves it unchanged), and gluScaleImage, which it lacks;
//  - GL_CLAMP, which WebGL refuses, becomes GL_CLAMP_TO_EDGE (the desktop keeps GL_CLAMP and
//    its exact pixels);
//  - lines: WebGL draws them 1 pixel wide whatever glLineWidth says, so line strips and line
//    lists are drawn as thin triangle strips of the requested width in window pixels, and
//    points as small discs of the requested size;
//  - 32-bit indices, which the emulation cannot draw from client memory;
//  - glPushAttrib/glPopAttrib for the few states the program changes under them;
//  - GLUT's bitmap text (glRasterPos, glutBitmapCharacter, glutBitmapLength), which the page
//    shows as text laid over the canvas (page_pre.js), and freeglut's glutLeaveFullScreen.
// Where a call keeps its name, the emulation's own version is reached through its
// emscripten_gl alias.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/freeglut.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
void emscripten_glBegin(GLenum mode);
void emscripten_glEnd();
void emscripten_glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void emscripten_glTexCoord2f(GLfloat s, GLfloat t);
void emscripten_glColor3f(GLfloat r, GLfloat g, GLfloat b);
void emscripten_glLineWidth(GLfloat width);
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void emscripten_glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void emscripten_glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void emscripten_glEnableClientState(GLenum array);
void emscripten_glDisableClientState(GLenum array);
void emscripten_glMatrixMode(GLenum mode);
void emscripten_glPushMatrix();
void emscripten_glPopMatrix();
void emscripten_glLoadIdentity();
void emscripten_glMultMatrixd(const GLdouble* m);
void emscripten_glGetFloatv(GLenum pname, GLfloat* params);
void emscripten_glGetIntegerv(GLenum pname, GLint* params);
void emscripten_glTexParameterf(GLenum target, GLenum pname, GLfloat param);
void emscripten_glTexParameteri(GLenum target, GLenum pname, GLint param);
void emscripten_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
void emscripten_glPointSize(GLfloat size);
void emscripten_glClear(GLbitfield mask);
void emscripten_glEnable(GLenum cap);
void emscripten_glDisable(GLenum cap);
GLboolean emscripten_glIsEnabled(GLenum cap);
void emscripten_glBlendFunc(GLenum sfactor, GLenum dfactor);
void emscripten_glDepthMask(GLboolean flag);
void emscripten_glGetBooleanv(GLenum pname, GLboolean* params);
}

// The page's side of text and full screen (page_pre.js).
EM_JS(void, pageTextRun, (int x, int y, int font, const char* text), {
    Module['pageText'].run(x, y, font, UTF8ToString(text));
});
EM_JS(void, pageTextFrame, (), { Module['pageText'].frame(); });
EM_JS(void, pageTextLatchColour, (), { Module['pageText'].latchColour(); });
EM_JS(int, pageTextWidth, (int font, const char* text), {
    return Module['pageText'].width(font, UTF8ToString(text));
});
EM_JS(void, pageLeaveFullScreen, (), { Module['pageText'].leaveFullScreen(); });

namespace {

struct Point3 {
    double x, y, z;
};

// A point in window pixels (x, y) with its depth in normalised device coordinates.
struct WindowPoint {
    double x, y, z;
};

struct CompatState {
    GLenum matrixMode = GL_MODELVIEW;
    float lineWidth = 1.0f;
    bool collectingLine = false;
    GLenum lineMode = GL_LINES;
    std::vector<Point3> linePoints;
    // The client vertex array as the program last set it (through glVertexPointer or
    // glInterleavedArrays), so that line lists drawn from arrays can be widened too.
    GLint arraySize = 0;
    GLenum arrayType = 0;
    GLsizei arrayStride = 0;
    const void* arrayPointer = nullptr;
    float pointSize = 1.0f;
    // Raster position in window pixels and the text sent there since.
    int rasterX = 0, rasterY = 0;
    int rasterFont = 0;
    std::string rasterText;
    struct Attributes {
        GLboolean enabled[4];
        GLint blendSource, blendDestination;
        GLboolean depthMask;
    };
    std::vector<Attributes> attributeStack;
};

// GL_TEXTURE_2D is left out: the emulation ignores it and decides by the arrays sent.
constexpr GLenum kSavedCaps[4] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_POLYGON_OFFSET_FILL};
// WebGL knows the blend factors only by these names.
constexpr GLenum kBlendSourceRgb = 0x80C9;
constexpr GLenum kBlendDestinationRgb = 0x80C8;

CompatState& compat() {
    static CompatState state;
    return state;
}

bool isLineMode(GLenum mode) {
    return mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP;
}

// Column-major 4x4 product m * (x, y, z, 1).
void transform(const float* m, const Point3& p, double out[4]) {
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
}

struct WindowMapping {
    float modelView[16];
    float projection[16];
    GLint viewport[4];
};

WindowMapping currentMapping() {
    WindowMapping w{};
    emscripten_glGetFloatv(GL_MODELVIEW_MATRIX, w.modelView);
    emscripten_glGetFloatv(GL_PROJECTION_MATRIX, w.projection);
    emscripten_glGetIntegerv(GL_VIEWPORT, w.viewport);
    return w;
}

// False for a point at or behind the eye, which a line here never reaches.
bool toWindow(const WindowMapping& w, const Point3& p, WindowPoint& out) {
    double eye[4], clip[4];
    transform(w.modelView, p, eye);
    const Point3 e{eye[0] / eye[3], eye[1] / eye[3], eye[2] / eye[3]};
    transform(w.projection, e, clip);
    if (!(clip[3] > 1e-9)) return false;
    out.x = w.viewport[0] + (clip[0] / clip[3] + 1.0) * 0.5 * w.viewport[2];
    out.y = w.viewport[1] + (clip[1] / clip[3] + 1.0) * 0.5 * w.viewport[3];
    out.z = clip[2] / clip[3];
    return true;
}

// A vertex in normalised device coordinates, for drawing with both matrices set aside.
struct DeviceVertex {
    float x, y, z;
};

DeviceVertex deviceVertex(const WindowMapping& w, double x, double y, double z) {
    return {static_cast<float>((x - w.viewport[0]) / w.viewport[2] * 2.0 - 1.0),
            static_cast<float>((y - w.viewport[1]) / w.viewport[3] * 2.0 - 1.0), static_cast<float>(z)};
}

// The triangles that widened lines and points become, gathered over one call and drawn
// together: a draw through the emulation costs many WebGL calls, however few its vertices.
std::vector<DeviceVertex>& wideTriangles() {
    static std::vector<DeviceVertex> triangles;
    return triangles;
}

// A triangle strip's triangles, each turned as the strip turns it.
void addStripTriangles(const std::vector<DeviceVertex>& strip) {
    std::vector<DeviceVertex>& out = wideTriangles();
    for (size_t i = 0; i + 2 < strip.size(); ++i) {
        const bool odd = (i & 1) != 0;
        out.insert(out.end(), {strip[odd ? i + 1 : i], strip[odd ? i : i + 1], strip[i + 2]});
    }
}

void drawWideTriangles() {
    std::vector<DeviceVertex>& triangles = wideTriangles();
    // In runs the emulation's immediate buffers hold.
    constexpr size_t kRun = 3 * 8192;
    for (size_t start = 0; start < triangles.size(); start += kRun) {
        emscripten_glBegin(GL_TRIANGLES);
        for (size_t k = start; k < std::min(triangles.size(), start + kRun); ++k)
            emscripten_glVertex3f(triangles[k].x, triangles[k].y, triangles[k].z);
        emscripten_glEnd();
    }
    triangles.clear();
}

// The unit normal of a -> b in the window, or false when they coincide there.
bool windowNormal(const WindowPoint& a, const WindowPoint& b, double& nx, double& ny) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 1e-6)) return false;
    nx = -dy / length;
    ny = dx / length;
    return true;
}

// One strip along a polyline, its corners mitred (a sharp corner gets a bounded mitre), added
// to the triangles to draw.
void emitStrip(const WindowMapping& w, const std::vector<WindowPoint>& points, double half) {
    std::vector<WindowPoint> path;
    for (const WindowPoint& p : points) {
        double nx, ny;
        if (path.empty() || windowNormal(path.back(), p, nx, ny)) path.push_back(p);
    }
    if (path.size() < 2) return;
    std::vector<DeviceVertex> strip;
    strip.reserve(2 * path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (i > 0) windowNormal(path[i - 1], path[i], ax, ay);
        if (i + 1 < path.size()) windowNormal(path[i], path[i + 1], bx, by);
        if (i == 0) ax = bx, ay = by;
        if (i + 1 == path.size()) bx = ax, by = ay;
        double mx = ax + bx, my = ay + by;
        const double m = std::sqrt(mx * mx + my * my);
        double reach = half;
        if (m > 1e-6) {
            mx /= m;
            my /= m;
            const double cosine = mx * ax + my * ay;
            reach = cosine > 0.5 ? half / cosine : 2.0 * half;
        } else {
            mx = ax;
            my = ay;
        }
        const WindowPoint& p = path[i];
        strip.push_back(deviceVertex(w, p.x + mx * reach, p.y + my * reach, p.z));
        strip.push_back(deviceVertex(w, p.x - mx * reach, p.y - my * reach, p.z));
    }
    addStripTriangles(strip);
}

// Vertices given in window pixels: both matrices set aside until leaveWindowPixels.
void enterWindowPixels() {
    emscripten_glMatrixMode(GL_PROJECTION);
    emscripten_glPushMatrix();
    emscripten_glLoadIdentity();
    emscripten_glMatrixMode(GL_MODELVIEW);
    emscripten_glPushMatrix();
    emscripten_glLoadIdentity();
}

void leaveWindowPixels() {
    emscripten_glPopMatrix();
    emscripten_glMatrixMode(GL_PROJECTION);
    emscripten_glPopMatrix();
    emscripten_glMatrixMode(compat().matrixMode);
}

// Draws the collected line vertices in window coordinates.
void drawWideLines(GLenum mode, const std::vector<Point3>& points) {
    if (points.size() < 2) return;
    const WindowMapping w = currentMapping();
    if (w.viewport[2] <= 0 || w.viewport[3] <= 0) return;
    const double half = 0.5 * compat().lineWidth;

    enterWindowPixels();

    std::vector<WindowPoint> run;
    auto flush = [&]() {
        emitStrip(w, run, half);
        run.clear();
    };
    const size_t step = mode == GL_LINES ? 2 : 1;
    for (size_t i = 0; i + (step - 1) < points.size(); i += step) {
        WindowPoint a{}, b{};
        if (mode == GL_LINES) {
            if (toWindow(w, points[i], a) && toWindow(w, points[i + 1], b)) {
                run = {a, b};
                flush();
            }
            continue;
        }
        if (toWindow(w, points[i], a))
            run.push_back(a);
        else
            flush();
    }
    if (mode == GL_LINE_LOOP && !run.empty()) {
        WindowPoint first{};
        if (toWindow(w, points[0], first)) run.push_back(first);
    }
    flush();
    drawWideTriangles();

    leaveWindowPixels();
}

// Each point a disc of the point size across, in window pixels.
void drawWidePoints(const std::vector<Point3>& points) {
    const WindowMapping w = currentMapping();
    if (w.viewport[2] <= 0 || w.viewport[3] <= 0) return;
    const double radius = 0.5 * compat().pointSize;
    enterWindowPixels();
    constexpr int kSides = 12;
    std::vector<DeviceVertex>& triangles = wideTriangles();
    for (const Point3& p : points) {
        WindowPoint c{};
        if (!toWindow(w, p, c)) continue;
        for (int k = 0; k < kSides; ++k) {
            const double a0 = 2.0 * M_PI * k / kSides, a1 = 2.0 * M_PI * (k + 1) / kSides;
            triangles.insert(triangles.end(),
                             {deviceVertex(w, c.x, c.y, c.z),
                              deviceVertex(w, c.x + radius * std::cos(a0), c.y + radius * std::sin(a0), c.z),
                              deviceVertex(w, c.x + radius * std::cos(a1), c.y + radius * std::sin(a1), c.z)});
        }
    }
    drawWideTriangles();
    leaveWindowPixels();
}

void drawCollected(GLenum mode, const std::vector<Point3>& points) {
    if (mode == GL_POINTS)
        drawWidePoints(points);
    else
        drawWideLines(mode, points);
}

bool isWidened(GLenum mode) { return isLineMode(mode) || mode == GL_POINTS; }

int fontNumber(void* font);

void flushText() {
    CompatState& s = compat();
    if (!s.rasterText.empty()) pageTextRun(s.rasterX, s.rasterY, s.rasterFont, s.rasterText.c_str());
    s.rasterText.clear();
}

void addVertex(double x, double y, double z) {
    CompatState& s = compat();
    if (s.collectingLine)
        s.linePoints.push_back({x, y, z});
    else
        emscripten_glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

Point3 arrayVertex(const CompatState& s, GLint index) {
    const size_t component = s.arrayType == GL_DOUBLE ? sizeof(double) : sizeof(float);
    const size_t stride = s.arrayStride ? size_t(s.arrayStride) : component * size_t(s.arraySize);
    const char* at = static_cast<const char*>(s.arrayPointer) + stride * size_t(index);
    double c[3] = {0.0, 0.0, 0.0};
    for (GLint k = 0; k < s.arraySize && k < 3; ++k) {
        if (s.arrayType == GL_DOUBLE) {
            double v;
            std::memcpy(&v, at + k * component, sizeof v);
            c[k] = v;
        } else {
            float v;
            std::memcpy(&v, at + k * component, sizeof v);
            c[k] = v;
        }
    }
    return {c[0], c[1], c[2]};
}

void multiply(const double m[16]) { emscripten_glMultMatrixd(m); }

bool isWrap(GLenum pname) { return pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T; }

}  // namespace

extern "C" {

void glMatrixMode(GLenum mode) {
    compat().matrixMode = mode;
    emscripten_glMatrixMode(mode);
}

void glLineWidth(GLfloat width) {
    compat().lineWidth = width > 0.0f ? width : 1.0f;
    emscripten_glLineWidth(1.0f);
}

void glBegin(GLenum mode) {
    CompatState& s = compat();
    s.collectingLine = isWidened(mode);
    if (s.collectingLine) {
        s.lineMode = mode;
        s.linePoints.clear();
        return;
    }
    emscripten_glBegin(mode);
}

void glEnd() {
    CompatState& s = compat();
    if (!s.collectingLine) {
        emscripten_glEnd();
        return;
    }
    s.collectingLine = false;
    drawCollected(s.lineMode, s.linePoints);
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) { addVertex(x, y, z); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { addVertex(x, y, z); }
void glVertex2d(GLdouble x, GLdouble y) { addVertex(x, y, 0.0); }
void glVertex2f(GLfloat x, GLfloat y) { addVertex(x, y, 0.0); }
void glVertex2i(GLint x, GLint y) { addVertex(x, y, 0.0); }
void glTexCoord2d(GLdouble s, GLdouble t) {
    emscripten_glTexCoord2f(static_cast<float>(s), static_cast<float>(t));
}
void glColor3dv(const GLdouble* v) {
    emscripten_glColor3f(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    if (isWrap(pname) && param == GLfloat(GL_CLAMP)) param = GLfloat(GL_CLAMP_TO_EDGE);
    emscripten_glTexParameterf(target, pname, param);
}

void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    if (isWrap(pname) && param == GL_CLAMP) param = GL_CLAMP_TO_EDGE;
    emscripten_glTexParameteri(target, pname, param);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    CompatState& s = compat();
    s.arraySize = size;
    s.arrayType = type;
    s.arrayStride = stride;
    s.arrayPointer = pointer;
    emscripten_glVertexPointer(size, type, stride, pointer);
}

void glInterleavedArrays(GLenum format, GLsizei stride, const void* pointer) {
    const char* base = static_cast<const char*>(pointer);
    emscripten_glDisableClientState(GL_COLOR_ARRAY);
    emscripten_glDisableClientState(GL_NORMAL_ARRAY);
    if (format == GL_T2F_V3F) {
        const GLsizei step = stride ? stride : GLsizei(5 * sizeof(float));
        emscripten_glTexCoordPointer(2, GL_FLOAT, step, base);
        emscripten_glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, step, base + 2 * sizeof(float));
    } else if (format == GL_V3F) {
        emscripten_glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, base);
    } else {
        std::fprintf(stderr, "glInterleavedArrays: format 0x%x is not supported in the page\n",
                     unsigned(format));
        return;
    }
    emscripten_glEnableClientState(GL_VERTEX_ARRAY);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    CompatState& s = compat();
    GLint arrayBuffer = 0;
    emscripten_glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    if (!isWidened(mode) || arrayBuffer != 0 || s.arrayPointer == nullptr || count < 1 ||
        (s.arrayType != GL_FLOAT && s.arrayType != GL_DOUBLE)) {
        emscripten_glDrawArrays(mode, first, count);
        return;
    }
    std::vector<Point3> points;
    points.reserve(size_t(count));
    for (GLint i = first; i < first + count; ++i) points.push_back(arrayVertex(s, i));
    drawCollected(mode, points);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    CompatState& s = compat();
    GLint elementBuffer = 0, arrayBuffer = 0;
    emscripten_glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    emscripten_glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    if (elementBuffer != 0 || count <= 0 || (type != GL_UNSIGNED_INT && type != GL_UNSIGNED_SHORT)) {
        emscripten_glDrawElements(mode, count, type, indices);
        return;
    }
    auto indexAt = [&](GLsizei k) -> uint32_t {
        return type == GL_UNSIGNED_INT ? static_cast<const uint32_t*>(indices)[k]
                                       : static_cast<const uint16_t*>(indices)[k];
    };
    if (isWidened(mode) && arrayBuffer == 0 && s.arrayPointer != nullptr) {
        std::vector<Point3> points;
        points.reserve(size_t(count));
        for (GLsizei k = 0; k < count; ++k) points.push_back(arrayVertex(s, GLint(indexAt(k))));
        drawCollected(mode, points);
        return;
    }
    if (type == GL_UNSIGNED_SHORT) {
        emscripten_glDrawElements(mode, count, type, indices);
        return;
    }
    // The emulation reads client-side indices as 16 bits: split into runs it can take.
    static std::vector<uint16_t> shortIndices;
    shortIndices.resize(size_t(count));
    uint32_t largest = 0;
    for (GLsizei k = 0; k < count; ++k) largest = std::max(largest, indexAt(k));
    if (largest > 0xFFFF) {
        std::fprintf(stderr, "glDrawElements: %u vertices are more than the page draws at once\n",
                     unsigned(largest + 1));
        return;
    }
    for (GLsizei k = 0; k < count; ++k) shortIndices[size_t(k)] = uint16_t(indexAt(k));
    emscripten_glDrawElements(mode, count, GL_UNSIGNED_SHORT, shortIndices.data());
}

void glPointSize(GLfloat size) {
    compat().pointSize = size > 0.0f ? size : 1.0f;
    emscripten_glPointSize(1.0f);
}

void glGetDoublev(GLenum pname, GLdouble* params) {
    GLfloat values[16] = {};
    emscripten_glGetFloatv(pname, values);
    const int n = pname == GL_MODELVIEW_MATRIX || pname == GL_PROJECTION_MATRIX ||
                          pname == GL_TEXTURE_MATRIX ? 16 : 4;
    for (int k = 0; k < n; ++k) params[k] = values[k];
}

void glPushAttrib(GLbitfield) {
    CompatState& s = compat();
    CompatState::Attributes a{};
    for (int k = 0; k < 4; ++k) a.enabled[k] = emscripten_glIsEnabled(kSavedCaps[k]);
    emscripten_glGetIntegerv(kBlendSourceRgb, &a.blendSource);
    emscripten_glGetIntegerv(kBlendDestinationRgb, &a.blendDestination);
    emscripten_glGetBooleanv(GL_DEPTH_WRITEMASK, &a.depthMask);
    s.attributeStack.push_back(a);
}

void glPopAttrib() {
    CompatState& s = compat();
    if (s.attributeStack.empty()) return;
    const CompatState::Attributes a = s.attributeStack.back();
    s.attributeStack.pop_back();
    for (int k = 0; k < 4; ++k) {
        if (a.enabled[k])
            emscripten_glEnable(kSavedCaps[k]);
        else
            emscripten_glDisable(kSavedCaps[k]);
    }
    emscripten_glBlendFunc(GLenum(a.blendSource), GLenum(a.blendDestination));
    emscripten_glDepthMask(a.depthMask);
}

// A new frame: the text of the one before is complete.
void glClear(GLbitfield mask) {
    flushText();
    pageTextFrame();
    emscripten_glClear(mask);
}

void glRasterPos2i(GLint x, GLint y) {
    flushText();
    CompatState& s = compat();
    WindowPoint p{};
    const WindowMapping w = currentMapping();
    if (!toWindow(w, {double(x), double(y), 0.0}, p)) return;
    s.rasterX = int(std::lround(p.x));
    s.rasterY = int(std::lround(p.y));
    pageTextLatchColour();
}

void glutBitmapCharacter(void* font, int character) {
    CompatState& s = compat();
    if (s.rasterText.empty()) s.rasterFont = fontNumber(font);
    s.rasterText.push_back(static_cast<char>(character));
}

int glutBitmapLength(void* font, const unsigned char* text) {
    return pageTextWidth(fontNumber(font), reinterpret_cast<const char*>(text));
}

void glutLeaveFullScreen() { pageLeaveFullScreen(); }

// GLUT's font handles are the addresses of these; the page tells them apart by size.
void* glutBitmap9By15 = nullptr;
void* glutBitmap8By13 = nullptr;
void* glutBitmapTimesRoman10 = nullptr;
void* glutBitmapTimesRoman24 = nullptr;
void* glutBitmapHelvetica10 = nullptr;
void* glutBitmapHelvetica12 = nullptr;
void* glutBitmapHelvetica18 = nullptr;

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar) {
    const double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    const double depth = zNear - zFar;
    const double m[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / depth, -1,
                          0, 0, 2.0 * zFar * zNear / depth, 0};
    multiply(m);
}

void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centreX, GLdouble centreY,
               GLdouble centreZ, GLdouble upX, GLdouble upY, GLdouble upZ) {
    double f[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& c : f) c /= fl;
    double s[3] = {f[1] * upZ - f[2] * upY, f[2] * upX - f[0] * upZ, f[0] * upY - f[1] * upX};
    const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& c : s) c /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};
    const double m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0,
                          0,    0,    0,     1};
    multiply(m);
    const double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -eyeX, -eyeY, -eyeZ, 1};
    multiply(t);
}

// RGBA bytes only (all the program asks for), averaging the source pixels each output pixel
// covers; safe when source and destination share a buffer and the image shrinks.
GLint gluScaleImage(GLenum format, GLsizei widthIn, GLsizei heightIn, GLenum typeIn,
                    const void* dataIn, GLsizei widthOut, GLsizei heightOut, GLenum typeOut,
                    GLvoid* dataOut) {
    if (format != GL_RGBA || typeIn != GL_UNSIGNED_BYTE || typeOut != GL_UNSIGNED_BYTE)
        return GLU_INVALID_ENUM;
    if (widthIn <= 0 || heightIn <= 0 || widthOut <= 0 || heightOut <= 0) return GLU_INVALID_VALUE;
    const unsigned char* in = static_cast<const unsigned char*>(dataIn);
    std::vector<unsigned char> out(size_t(widthOut) * size_t(heightOut) * 4);
    for (GLsizei y = 0; y < heightOut; ++y) {
        const GLsizei y0 = GLsizei(int64_t(y) * heightIn / heightOut);
        const GLsizei y1 = std::max<GLsizei>(y0 + 1, GLsizei(int64_t(y + 1) * heightIn / heightOut));
        for (GLsizei x = 0; x < widthOut; ++x) {
            const GLsizei x0 = GLsizei(int64_t(x) * widthIn / widthOut);
            const GLsizei x1 = std::max<GLsizei>(x0 + 1, GLsizei(int64_t(x + 1) * widthIn / widthOut));
            for (int c = 0; c < 4; ++c) {
                uint64_t sum = 0;
                for (GLsizei yy = y0; yy < y1; ++yy)
                    for (GLsizei xx = x0; xx < x1; ++xx)
                        sum += in[(size_t(yy) * size_t(widthIn) + size_t(xx)) * 4 + size_t(c)];
                const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
                out[(size_t(y) * size_t(widthOut) + size_t(x)) * 4 + size_t(c)] =
                    static_cast<unsigned char>((sum + n / 2) / n);
            }
        }
    }
    std::memcpy(dataOut, out.data(), out.size());
    return 0;
}

}  // extern "C"

namespace {

// The font's height in pixels, which is all the page needs to choose its own.
int fontNumber(void* font) {
    if (font == GLUT_BITMAP_HELVETICA_18) return 18;
    if (font == GLUT_BITMAP_TIMES_ROMAN_24) return 24;
    if (font == GLUT_BITMAP_9_BY_15) return 15;
    if (font == GLUT_BITMAP_8_BY_13) return 13;
    if (font == GLUT_BITMAP_HELVETICA_10 || font == GLUT_BITMAP_TIMES_ROMAN_10) return 10;
    return 12;
}

}  // namespace
