#include "render/spread_anim.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/landed_picture.h"
#include "render/piece.h"
#include "render/piece_geometry.h"
#include "spread/development.h"

namespace {

// World units toward the eye: far more than the depth buffer resolves, and less than a third
// of a pixel sideways anywhere in a full-screen window.
constexpr double kThickLineLift = 0.005;

void inFlightPair(double pairsOut, int32_t& pair, double& fold) {
    double whole = std::trunc(pairsOut);
    pair = static_cast<int32_t>(whole) - 1;
    fold = std::pow(pairsOut - whole, 0.7);
}

// The colour and states of the landed copies' cut lines; the last copy leaves them behind.
// For a projector, dark and wide (white lines vanish on the pale pictures), and not smoothed:
// a smoothed wide line of many short steps shows striped.
void startCutLines(const FrameScene& scene) {
    if (scene.thickLines)
        glColor4d(0.1, 0.1, 0.15, 1.0);
    else
        glColor4d(1.0, 1.0, 1.0, 0.5);
    glEnable(GL_BLEND);
    if (scene.thickLines)
        glDisable(GL_LINE_SMOOTH);
    else
        glEnable(GL_LINE_SMOOTH);
    glLineWidth(scene.thickLines ? 6.0f : 1.1f);
    glDisable(GL_TEXTURE_2D);
}

// The blend function the copies' cut lines use. Chosen here rather than left from the previous
// frame's solid, so that a new context's first frame draws them as every later one.
void chooseSpreadBlend() { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

void drawCopyInFlight(const FrameScene& scene, const Development& development, double a, int32_t i,
                      int32_t j, const Slide& slide) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glColor3d(0.4, 0.4, 0.4);
    glEnable(GL_TEXTURE_2D);
    drawPiece(scene.orientation, development, a, i, j, slide.shift, slide.shrink, PieceMode::faces);
    glCullFace(GL_BACK);
    glColor3d(1.0, 1.0, 1.0);
    drawPiece(scene.orientation, development, a, i, j, slide.shift, slide.shrink, PieceMode::faces);
}

void drawLandedCopy(const FrameScene& scene, const Development& development, int32_t i, int32_t j,
                    const Slide& slide) {
    double g = landedShade(i, j);
    glColor3d(g, g, g);
    glEnable(GL_TEXTURE_2D);
    drawLandedPiece(scene.orientation, development, i, j, slide.shift, slide.shrink, PieceMode::faces);
    startCutLines(scene);
    // Thick cut lines would lie in the plane of this copy's faces and of its neighbours', and
    // lose half their width to them in the depth test: lifted a little toward the eye, whole.
    if (scene.thickLines) {
        glPushMatrix();
        glTranslated(0.0, 0.0, kThickLineLift);
    }
    drawLandedPiece(scene.orientation, development, i, j, slide.shift, slide.shrink, PieceMode::cutLines);
    if (scene.thickLines) glPopMatrix();
    glDisable(GL_BLEND);
}

// Draws every copy the filter lets through, in the spread's order.
template <typename Filter>
void drawCopies(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                const Slide& slide, Filter drawn) {
    int32_t n = 0;
    for (int32_t i = -schedule.nx; i <= schedule.nx; ++i) {
        for (int32_t j = 1 - schedule.ny; j <= schedule.ny; ++j, ++n) {
            if (!drawn(n)) continue;
            double a = 0.0;
            switch (copyPhase(schedule, n, &a)) {
                case CopyPhase::inFlight: drawCopyInFlight(scene, development, a, i, j, slide); break;
                case CopyPhase::landed: drawLandedCopy(scene, development, i, j, slide); break;
                case CopyPhase::hidden: break;
            }
        }
    }
}

// Pixels a cut line may be wide, with room to spare over what startCutLines sets.
constexpr double kCutLineReach = 8.0;

// The lattice place (i, j) of copy n.
void copyPlace(const SpreadSchedule& schedule, int32_t n, int32_t& i, int32_t& j) {
    i = n / (2 * schedule.ny) - schedule.nx;
    j = n % (2 * schedule.ny) + 1 - schedule.ny;
}

// The window pixels that landed copies `from` up to `to` (not included) may reach; false when
// some cannot be told.
bool landedCopiesBox(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                     const Slide& slide, int32_t from, int32_t to, WindowBox& box) {
    for (int32_t n = from; n < to; ++n) {
        int32_t i = 0, j = 0;
        copyPlace(schedule, n, i, j);
        WindowBox one;
        if (!landedCopyWindowBox(scene.orientation, development, i, j, slide.shift, slide.shrink, kCutLineReach, one))
            return false;
        addBox(box, one);
    }
    return true;
}

// The window pixels where a copy in flight (before copy `landedFrom`) is not clearly nearer
// the eye than the landed copies; false when they cannot be told.
bool flightNearLandedBox(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                         const Slide& slide, int32_t landedFrom, WindowBox& box) {
    for (int32_t n = 0; n < landedFrom; ++n) {
        double a = 0.0;
        if (copyPhase(schedule, n, &a) != CopyPhase::inFlight) continue;
        int32_t i = 0, j = 0;
        copyPlace(schedule, n, i, j);
        if (!flightNearLandedPlane(scene.orientation, development, a, i, j, slide.shift, slide.shrink, box)) return false;
    }
    return true;
}

// Scissoring to the box; endScissor puts back the box found here, which the kept picture's key
// reads.
WindowBox startScissor(const WindowBox& box) {
    GLint was[4];
    glGetIntegerv(GL_SCISSOR_BOX, was);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    return {was[0], was[1], was[0] + was[2], was[1] + was[3]};
}

void endScissor(const WindowBox& was) {
    glScissor(was.x0, was.y0, was.x1 - was.x0, was.y1 - was.y0);
    glDisable(GL_SCISSOR_TEST);
}

// Clears the box of the window's buffers.
void clearBox(const WindowBox& box) {
    const WindowBox was = startScissor(box);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    endScissor(was);
}

// Draws, within the box, the landed copies (from `landedFrom` on) that may reach it, in order,
// as they are drawn after the copies in flight: only the first of all meets the blending that
// the spread met, each leaves it off.
void drawLandedWithin(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                      const Slide& slide, int32_t landedFrom, const WindowBox& box) {
    const WindowBox was = startScissor(box);
    bool first = true;
    drawCopies(scene, development, schedule, slide, [&](int32_t n) {
        if (n < landedFrom) return false;
        int32_t i = 0, j = 0;
        copyPlace(schedule, n, i, j);
        WindowBox one;
        const bool reaches = !landedCopyWindowBox(scene.orientation, development, i, j, slide.shift, slide.shrink,
                                                  kCutLineReach, one) ||
                             boxesMeet(one, box);
        if (reaches && first && n != landedFrom) glDisable(GL_BLEND);
        first = first && !reaches;
        return reaches;
    });
    endScissor(was);
}

WindowBox wholeViewport() {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return {v[0], v[1], v[0] + v[2], v[1] + v[3]};
}

// Keeps the window's picture of the landed copies (key.landedFrom on), within the pixels they
// may reach.
void keepLanded(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                const Slide& slide, const LandedPictureKey& key) {
    WindowBox box;
    if (!landedCopiesBox(scene, development, schedule, slide, key.landedFrom, schedule.count, box)) box = wholeViewport();
    const int32_t xywh[4] = {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    keepLandedPicture(key, xywh);
}

// Brings the window's buffers, just cleared, to the picture of the landed copies (key.landedFrom
// on) as drawing them in order gives, and keeps it. Where a kept picture differs from it only in
// which copies have landed, that picture is copied back and only the pixels that the copies
// landed or gone since may reach are cleared and drawn again, with every landed copy that may
// reach them, in order: the same fragments in the same order as drawing every landed copy.
// Returns whether any copy was drawn.
bool updateLandedLayer(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                       const Slide& slide, const LandedPictureKey& key) {
    int32_t keptFrom = 0;
    if (!restoreLandedPicture(key, keptFrom)) {
        drawCopies(scene, development, schedule, slide, [&key](int32_t n) { return n >= key.landedFrom; });
        keepLanded(scene, development, schedule, slide, key);
        return true;
    }
    if (keptFrom == key.landedFrom) return false;
    WindowBox changed;
    if (!landedCopiesBox(scene, development, schedule, slide, std::min(keptFrom, key.landedFrom),
                         std::max(keptFrom, key.landedFrom), changed))
        changed = wholeViewport();
    if (!isEmpty(changed)) {
        clearBox(changed);
        drawLandedWithin(scene, development, schedule, slide, key.landedFrom, changed);
    }
    keepLanded(scene, development, schedule, slide, key);
    return !isEmpty(changed);
}

LandedPictureKey landedPictureKey(const FrameScene& scene, const Development& development,
                                  const SpreadSchedule& schedule) {
    LandedPictureKey key;
    key.developmentStamp = development.stamp;
    key.developmentShape = developmentShape(development);
    key.nx = schedule.nx;
    key.ny = schedule.ny;
    key.thickLines = scene.thickLines;
    key.preparation = static_cast<int32_t>(piecePreparation());
    key.textureUploads = Velmar::textureUploadCount();
    const double* shape = pieceSolid().proportions;
    key.solidShape.assign(shape, shape + 3);
    readLandedPictureGlState(key);
    return key;
}

}  // namespace

SpreadSchedule spreadSchedule(LatticeSize lattice, int64_t animClock) {
    SpreadSchedule s;
    s.nx = lattice.nx;
    s.ny = lattice.ny;
    s.count = (2 * s.nx + 1) * 2 * s.ny;
    double c = std::cos(double(animClock) * kScheduleRate / (2 * s.nx + 1) / (2 * s.ny));
    s.pairsOut = c * c * (s.count * 0.5 + 1.0);
    inFlightPair(s.pairsOut + 0.5, s.pairInFlight[0], s.foldInFlight[0]);
    inFlightPair(s.pairsOut, s.pairInFlight[1], s.foldInFlight[1]);
    return s;
}

SpreadSchedule spreadSchedule(const int32_t tileRange[4], int64_t animClock) {
    return spreadSchedule(tileLattice(tileRange), animClock);
}

CopyPhase copyPhase(const SpreadSchedule& schedule, int32_t n, double* a) {
    int32_t parity = n & 1;
    int32_t pair = n / 2;
    int32_t flying = schedule.pairInFlight[parity];
    if (flying > pair) return CopyPhase::hidden;
    if (flying < pair) return CopyPhase::landed;
    if (a) *a = schedule.foldInFlight[parity];
    return CopyPhase::inFlight;
}

Slide slideTransform(int64_t animClock) {
    double s = 1.0 - std::exp(-0.01 * double(animClock));
    Slide slide;
    slide.shift = {-1.5 * s, s, 0.0};
    slide.shrink = 1.0 - 0.6 * s;
    return slide;
}

void applySlide(const Slide& slide) {
    glTranslated(slide.shift.x, slide.shift.y, slide.shift.z);
    glScaled(slide.shrink, slide.shrink, slide.shrink);
}

void drawSpread(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                const Slide& slide) {
    // Without a development every copy is empty; skip the state changes too.
    if (!isDeveloped(development)) return;
    measureLandedScale();
    setSpreadMoving(!everyCopyLanded(schedule));
    chooseSpreadBlend();
    drawCopies(scene, development, schedule, slide, [](int32_t) { return true; });
}

bool everyCopyLanded(const SpreadSchedule& schedule) {
    return firstOfLandedCopies(schedule) == 0;
}

int32_t firstOfLandedCopies(const SpreadSchedule& schedule) {
    int32_t n = schedule.count;
    while (n > 0 && copyPhase(schedule, n - 1, nullptr) == CopyPhase::landed) --n;
    return n;
}

void drawSpreadKept(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                    const Slide& slide) {
    // The boxes below are drawn with scissoring, which the spread must then not meet.
    if (!isDeveloped(development) || !landedPictureKeeping() || glIsEnabled(GL_SCISSOR_TEST)) {
        drawSpread(scene, development, schedule, slide);
        return;
    }
    const int32_t landedFrom = firstOfLandedCopies(schedule);
    LandedPictureKey key;
    if (landedFrom < schedule.count) {
        key = landedPictureKey(scene, development, schedule);
        key.landedFrom = landedFrom;
    }
    const bool blendAtEntry = glIsEnabled(GL_BLEND);
    measureLandedScale();
    // Every copy is drawn exactly: the landed ones once, into the kept picture.
    setSpreadMoving(false);
    chooseSpreadBlend();
    if (landedFrom == schedule.count) {
        drawCopies(scene, development, schedule, slide, [](int32_t) { return true; });
        return;
    }
    if (updateLandedLayer(scene, development, schedule, slide, key))
        blendAtEntry ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    // The copies in flight come before the landed ones in the spread's order, yet are drawn
    // over their picture. Where a copy in flight is nearer the eye than the landed copies' plane
    // its faces cover them either way, blended or not. Where it is not clearly nearer, the
    // pixels are cleared first and the landed copies drawn there again after it, in order.
    WindowBox near;
    if (!flightNearLandedBox(scene, development, schedule, slide, landedFrom, near)) near = wholeViewport();
    if (!isEmpty(near)) clearBox(near);
    drawCopies(scene, development, schedule, slide, [landedFrom](int32_t n) { return n < landedFrom; });
    if (!isEmpty(near)) drawLandedWithin(scene, development, schedule, slide, landedFrom, near);
    // What drawing the landed copies last leaves behind.
    startCutLines(scene);
    glDisable(GL_BLEND);
}
