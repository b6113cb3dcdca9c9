#include "render/landed_picture.h"

#include <GL/gl.h>
#ifndef __EMSCRIPTEN__
#include <GL/glext.h>
#include <GL/glx.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace {

bool sameSceneApartFromLanded(const LandedPictureKey& a, const LandedPictureKey& b) {
    return std::tie(a.developmentStamp, a.developmentShape, a.nx, a.ny, a.thickLines, a.preparation,
                    a.textureUploads, a.solidShape, a.glState) ==
           std::tie(b.developmentStamp, b.developmentShape, b.nx, b.ny, b.thickLines, b.preparation,
                    b.textureUploads, b.solidShape, b.glState);
}

// The box (x, y, width, height) within the viewport.
void clipToViewport(const int32_t box[4], const GLint viewport[4], int32_t out[4]) {
    const int32_t x0 = std::max<int32_t>(box[0], viewport[0]), y0 = std::max<int32_t>(box[1], viewport[1]);
    const int32_t x1 = std::min<int32_t>(box[0] + box[2], viewport[0] + viewport[2]);
    const int32_t y1 = std::min<int32_t>(box[1] + box[3], viewport[1] + viewport[3]);
    out[0] = x0;
    out[1] = y0;
    out[2] = std::max(0, x1 - x0);
    out[3] = std::max(0, y1 - y0);
}

bool keepingOn = true;
LandedPictureCounts counts;

// The picture kept of the landed copies and the scene it shows. Its colours are a texture on
// both sides; the desktop keeps their depth beside them in a framebuffer of its own, the page
// (WebGL 1 copies no depth) none.
struct KeptPicture {
    GLuint colour = 0;
    GLuint framebuffer = 0, depth = 0;
    GLint width = 0, height = 0;
    bool held = false;
    LandedPictureKey key;
    int32_t box[4] = {0, 0, 0, 0};  // where the picture holds anything: x, y, width, height
};

KeptPicture kept;

}  // namespace

bool operator==(const LandedPictureKey& a, const LandedPictureKey& b) {
    return a.landedFrom == b.landedFrom && sameSceneApartFromLanded(a, b);
}

#ifdef __EMSCRIPTEN__

// WebGL 1 has no copies between framebuffers and none of depth: the page keeps the colours in a
// texture copied from the drawing buffer and draws them back as one quad, leaving the depth
// cleared. The spread needs no landed depth there: a copy in flight is drawn over the picture
// only where it lies clearly nearer the eye, and the landed copies are drawn again after it
// elsewhere (spread_anim.cpp).

namespace {

GLint boundTexture() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

void setSwitch(GLenum name, bool on) { on ? glEnable(name) : glDisable(name); }

// The kept colours over their box, with no OpenGL state changed.
void drawKeptPicture(const GLint viewport[4]) {
    const GLint texture = boundTexture();
    const bool depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND),
               cull = glIsEnabled(GL_CULL_FACE), textured = glIsEnabled(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, kept.colour);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4d(1.0, 1.0, 1.0, 1.0);
    // The box in texture coordinates (s, t) and in the viewport's (-1 to 1) both.
    const double s0 = double(kept.box[0] - viewport[0]) / viewport[2];
    const double t0 = double(kept.box[1] - viewport[1]) / viewport[3];
    const double s1 = s0 + double(kept.box[2]) / viewport[2], t1 = t0 + double(kept.box[3]) / viewport[3];
    glBegin(GL_QUADS);
    glTexCoord2d(s0, t0); glVertex3d(2 * s0 - 1, 2 * t0 - 1, 0);
    glTexCoord2d(s1, t0); glVertex3d(2 * s1 - 1, 2 * t0 - 1, 0);
    glTexCoord2d(s1, t1); glVertex3d(2 * s1 - 1, 2 * t1 - 1, 0);
    glTexCoord2d(s0, t1); glVertex3d(2 * s0 - 1, 2 * t1 - 1, 0);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    setSwitch(GL_DEPTH_TEST, depth);
    setSwitch(GL_BLEND, blend);
    setSwitch(GL_CULL_FACE, cull);
    setSwitch(GL_TEXTURE_2D, textured);
}

}  // namespace

bool landedPictureKeeping() { return keepingOn; }

void readLandedPictureGlState(LandedPictureKey& key) {
    std::vector<double>& out = key.glState;
    out.clear();
    for (GLenum matrix : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX}) {
        GLdouble values[16];
        glGetDoublev(matrix, values);
        out.insert(out.end(), values, values + 16);
    }
    GLdouble clear[4];
    glGetDoublev(GL_COLOR_CLEAR_VALUE, clear);
    out.insert(out.end(), clear, clear + 4);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    out.insert(out.end(), viewport, viewport + 4);
    out.push_back(boundTexture());
    for (GLenum s : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL, GL_SCISSOR_TEST})
        out.push_back(glIsEnabled(s) ? 1.0 : 0.0);
}

bool restoreLandedPicture(const LandedPictureKey& key, int32_t& keptLandedFrom) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!keepingOn || !kept.held || !sameSceneApartFromLanded(kept.key, key) || viewport[2] != kept.width ||
        viewport[3] != kept.height)
        return false;
    drawKeptPicture(viewport);
    keptLandedFrom = kept.key.landedFrom;
    ++(keptLandedFrom == key.landedFrom ? counts.restored : counts.grown);
    return true;
}

void keepLandedPicture(const LandedPictureKey& key, const int32_t box[4]) {
    kept.held = false;
    if (!keepingOn) return;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    clipToViewport(box, viewport, kept.box);
    const GLint texture = boundTexture();
    if (kept.colour == 0) glGenTextures(1, &kept.colour);
    glBindTexture(GL_TEXTURE_2D, kept.colour);
    if (kept.width != viewport[2] || kept.height != viewport[3]) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // RGB: the page's drawing buffer has no alpha, and WebGL copies into no format wider.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, viewport[2], viewport[3], 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        kept.width = viewport[2];
        kept.height = viewport[3];
    }
    if (kept.box[2] > 0 && kept.box[3] > 0)
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, kept.box[0] - viewport[0], kept.box[1] - viewport[1], kept.box[0],
                            kept.box[1], kept.box[2], kept.box[3]);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    kept.key = key;
    kept.held = true;
    ++counts.kept;
}

void setLandedPictureKeeping(bool on) {
    kept.held = false;
    keepingOn = on;
}

LandedPictureCounts landedPictureCounts() { return counts; }

#else

namespace {

// Switches whose state at the spread's entry reaches its pixels, or could.
constexpr GLenum kEntrySwitches[] = {
    GL_BLEND,        GL_LINE_SMOOTH,     GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE,
    GL_CULL_FACE,    GL_DEPTH_TEST,      GL_TEXTURE_2D,          GL_SCISSOR_TEST,
    GL_ALPHA_TEST,   GL_STENCIL_TEST,    GL_FOG,                 GL_LIGHTING,
    GL_COLOR_MATERIAL, GL_COLOR_LOGIC_OP, GL_DITHER,             GL_LINE_STIPPLE,
    GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T};

struct GlValues {
    GLenum name;
    int count;
};

constexpr GlValues kEntryDoubles[] = {
    {GL_MODELVIEW_MATRIX, 16}, {GL_PROJECTION_MATRIX, 16}, {GL_DEPTH_RANGE, 2},
    {GL_COLOR_CLEAR_VALUE, 4}, {GL_DEPTH_CLEAR_VALUE, 1},  {GL_POLYGON_OFFSET_FACTOR, 1},
    {GL_POLYGON_OFFSET_UNITS, 1}};

constexpr GlValues kEntryIntegers[] = {
    {GL_VIEWPORT, 4},        {GL_SCISSOR_BOX, 4},      {GL_TEXTURE_BINDING_2D, 1},
    {GL_DEPTH_FUNC, 1},      {GL_DEPTH_WRITEMASK, 1},  {GL_COLOR_WRITEMASK, 4},
    {GL_CULL_FACE_MODE, 1},  {GL_FRONT_FACE, 1},       {GL_SHADE_MODEL, 1},
    {GL_POLYGON_MODE, 2},    {GL_DRAW_BUFFER, 1},      {GL_READ_BUFFER, 1},
    {GL_LINE_SMOOTH_HINT, 1}, {GL_PERSPECTIVE_CORRECTION_HINT, 1}};

}  // namespace

void readLandedPictureGlState(LandedPictureKey& key) {
    std::vector<double>& out = key.glState;
    out.clear();
    for (const GlValues& v : kEntryDoubles) {
        GLdouble values[16];
        glGetDoublev(v.name, values);
        out.insert(out.end(), values, values + v.count);
    }
    for (const GlValues& v : kEntryIntegers) {
        GLint values[4];
        glGetIntegerv(v.name, values);
        out.insert(out.end(), values, values + v.count);
    }
    for (GLenum s : kEntrySwitches) out.push_back(glIsEnabled(s) ? 1.0 : 0.0);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    out.push_back(mode);
}

namespace {

// Framebuffer objects and the copy between framebuffers (OpenGL 3.0), found at run time.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

template <typename F>
bool findCall(F& f, const char* name) {
    f = reinterpret_cast<F>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
    return f != nullptr;
}

// A loader may hand out entry points the context cannot serve: ask the context too.
bool contextHasFramebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::atoi(version) >= 3) return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object");
}

bool findCalls(FramebufferCalls& gl) {
    return contextHasFramebufferObjects() && findCall(gl.genFramebuffers, "glGenFramebuffers") &&
           findCall(gl.bindFramebuffer, "glBindFramebuffer") &&
           findCall(gl.genRenderbuffers, "glGenRenderbuffers") &&
           findCall(gl.bindRenderbuffer, "glBindRenderbuffer") &&
           findCall(gl.renderbufferStorage, "glRenderbufferStorage") &&
           findCall(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           findCall(gl.framebufferTexture2D, "glFramebufferTexture2D") &&
           findCall(gl.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           findCall(gl.blitFramebuffer, "glBlitFramebuffer");
}

// The depth format of the window's own buffer: a depth copy needs the same on both sides. 0
// when the window's buffers cannot be kept exactly.
GLenum windowDepthFormat() {
    GLint depthBits = 0, stencilBits = 0, sampleBuffers = 0, colourBits[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_RED_BITS, &colourBits[0]);
    glGetIntegerv(GL_GREEN_BITS, &colourBits[1]);
    glGetIntegerv(GL_BLUE_BITS, &colourBits[2]);
    glGetIntegerv(GL_ALPHA_BITS, &colourBits[3]);
    if (sampleBuffers > 0) return 0;  // a copy out of it would resolve the samples
    for (GLint bits : colourBits)
        if (bits > 8) return 0;  // more than the kept picture's 8 bits a channel
    switch (depthBits) {
        case 16: return GL_DEPTH_COMPONENT16;
        case 24: return stencilBits > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
        case 32: return GL_DEPTH_COMPONENT32;
        default: return 0;
    }
}

// What the context offers for keeping the window's buffers, asked once.
struct FramebufferSupport {
    bool looked = false;  // the context was asked for its calls
    FramebufferCalls gl;
    GLenum depthFormat = 0;
};

FramebufferSupport support;

void switchOff() {
    keepingOn = false;
    counts.unavailable = true;
    kept.held = false;
}

bool usable() {
    if (!keepingOn) return false;
    if (!support.looked) {
        support.looked = true;
        support.depthFormat = windowDepthFormat();
        if (support.depthFormat == 0 || !findCalls(support.gl)) switchOff();
    }
    return keepingOn;
}

// The window's viewport, where the spread draws, when drawing goes to the window's own
// buffers and is read back from the same one.
bool windowViewport(GLint viewport[4]) {
    GLint drawBinding = 0, readBinding = 0, drawBuffer = 0, readBuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    return drawBinding == 0 && readBinding == 0 && drawBuffer == readBuffer && viewport[2] > 0 &&
           viewport[3] > 0;
}

bool sizeStorage(GLint width, GLint height) {
    FramebufferCalls& gl = support.gl;
    if (kept.framebuffer == 0) {
        gl.genFramebuffers(1, &kept.framebuffer);
        glGenTextures(1, &kept.colour);
        gl.genRenderbuffers(1, &kept.depth);
    }
    if (kept.width == width && kept.height == height) return true;
    // The colours in a texture laid out as the window's own buffer usually is (B, G, R, A
    // bytes), which lets Mesa copy them as bytes rather than draw them.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, kept.colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    gl.bindRenderbuffer(GL_RENDERBUFFER, kept.depth);
    gl.renderbufferStorage(GL_RENDERBUFFER, support.depthFormat, width, height);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kept.colour, 0);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, kept.depth);
    const bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    kept.width = complete ? width : 0;
    kept.height = complete ? height : 0;
    return complete;
}

// Copies the colour and depth of the box (x, y, width, height in the window, inside the
// viewport) from the window into the kept picture or back; on any error, keeping is switched
// off for good.
bool copyPicture(const GLint viewport[4], const int32_t box[4], bool intoWindow) {
    if (box[2] <= 0 || box[3] <= 0) return true;
    FramebufferCalls& gl = support.gl;
    // Errors left by earlier calls must not be taken for the copy's.
    for (int k = 0; k < 64 && glGetError() != GL_NO_ERROR; ++k) {
    }
    // The kept picture is stored upside down: drivers that keep the window's rows top first
    // (Mesa) then copy rows in the same order both ways, a plain copy rather than a drawn
    // quad; the second flip gives the picture back as it was.
    const GLint x0 = box[0], y0 = box[1], x1 = x0 + box[2], y1 = y0 + box[3];
    const GLint h = viewport[3];
    const GLint keptX0 = x0 - viewport[0], keptX1 = x1 - viewport[0];
    const GLint keptY0 = h - (y0 - viewport[1]), keptY1 = h - (y1 - viewport[1]);
    const GLbitfield both = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, intoWindow ? kept.framebuffer : 0);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, intoWindow ? 0 : kept.framebuffer);
    if (intoWindow)
        gl.blitFramebuffer(keptX0, keptY0, keptX1, keptY1, x0, y0, x1, y1, both, GL_NEAREST);
    else
        gl.blitFramebuffer(x0, y0, x1, y1, keptX0, keptY0, keptX1, keptY1, both, GL_NEAREST);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return true;
    switchOff();
    return false;
}

}  // namespace

bool restoreLandedPicture(const LandedPictureKey& key, int32_t& keptLandedFrom) {
    GLint viewport[4];
    if (!usable() || !kept.held || !sameSceneApartFromLanded(kept.key, key) || !windowViewport(viewport) ||
        viewport[2] != kept.width || viewport[3] != kept.height)
        return false;
    if (!copyPicture(viewport, kept.box, true)) return false;
    keptLandedFrom = kept.key.landedFrom;
    ++(keptLandedFrom == key.landedFrom ? counts.restored : counts.grown);
    return true;
}

void keepLandedPicture(const LandedPictureKey& key, const int32_t box[4]) {
    GLint viewport[4];
    kept.held = false;
    if (!usable() || !windowViewport(viewport)) return;
    if (!sizeStorage(viewport[2], viewport[3])) {
        switchOff();
        return;
    }
    clipToViewport(box, viewport, kept.box);
    if (!copyPicture(viewport, kept.box, false)) return;
    kept.key = key;
    kept.held = true;
    ++counts.kept;
}

bool landedPictureKeeping() { return keepingOn; }

void setLandedPictureKeeping(bool on) {
    kept.held = false;
    keepingOn = on && !counts.unavailable;
}

LandedPictureCounts landedPictureCounts() { return counts; }

#endif
