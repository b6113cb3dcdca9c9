#include "render/spread_anim.h"

#include <GL/gl.h>

#include <cmath>

#include "render/landed_picture.h"
#include "render/piece.h"
#include "render/piece_geometry.h"

namespace {

void inFlightPair(double level, int32_t& g, double& h) {
    double whole = std::trunc(level);
    g = static_cast<int32_t>(whole) - 1;
    h = std::pow(level - whole, 0.7);
}

// The colour and states of the landed copies' cut lines; the last copy leaves them behind.
void startCutLines(const FrameScene& scene) {
    glColor4d(1.0, 1.0, 1.0, 0.5);
    glEnable(GL_BLEND);
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(scene.thickLines ? 3.0f : 1.1f);  // wider for a projector
    glDisable(GL_TEXTURE_2D);
}

// The blend function the copies' cut lines use. Chosen here rather than left from the previous
// frame's solid, so that a new context's first frame draws them as every later one.
void chooseSpreadBlend() { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

void drawCopyInFlight(const FrameScene& scene, const CutEngine& engine, double a, int32_t i,
                      int32_t j, const Slide& slide) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glColor3d(0.4, 0.4, 0.4);
    glEnable(GL_TEXTURE_2D);
    drawPiece(scene.orientation, engine, a, i, j, slide.shift, slide.shrink, PieceMode::faces);
    glCullFace(GL_BACK);
    glColor3d(1.0, 1.0, 1.0);
    drawPiece(scene.orientation, engine, a, i, j, slide.shift, slide.shrink, PieceMode::faces);
}

void drawLandedCopy(const FrameScene& scene, const CutEngine& engine, int32_t i, int32_t j,
                    const Slide& slide) {
    double g = landedShade(i, j);
    glColor3d(g, g, g);
    glEnable(GL_TEXTURE_2D);
    drawLandedPiece(scene.orientation, engine, i, j, slide.shift, slide.shrink, PieceMode::faces);
    startCutLines(scene);
    drawLandedPiece(scene.orientation, engine, i, j, slide.shift, slide.shrink, PieceMode::cutLines);
    glDisable(GL_BLEND);
}

LandedPictureKey landedPictureKey(const FrameScene& scene, const CutEngine& engine,
                                  const SpreadSchedule& schedule) {
    LandedPictureKey key;
    key.developmentStamp = engine.developmentStamp;
    key.developmentShape = developmentShape(engine);
    key.nx = schedule.nx;
    key.ny = schedule.ny;
    key.thickLines = scene.thickLines;
    key.preparation = static_cast<int32_t>(piecePreparation());
    key.textureUploads = Velmar::textureUploadCount();
    readLandedPictureGlState(key);
    return key;
}

}  // namespace

SpreadSchedule spreadSchedule(LatticeSize lattice, int64_t animClock) {
    SpreadSchedule s;
    s.nx = lattice.nx;
    s.ny = lattice.ny;
    s.count = (2 * s.nx + 1) * 2 * s.ny;
    double c = std::cos(double(animClock) * 0.002 / (2 * s.nx + 1) / (2 * s.ny));
    s.level = c * c * (s.count * 0.5 + 1.0);
    inFlightPair(s.level + 0.5, s.g[0], s.h[0]);
    inFlightPair(s.level, s.g[1], s.h[1]);
    return s;
}

SpreadSchedule spreadSchedule(const int32_t tileRange[4], int64_t animClock) {
    return spreadSchedule(tileLattice(tileRange), animClock);
}

CopyPhase copyPhase(const SpreadSchedule& schedule, int32_t n, double* a) {
    int32_t parity = n & 1;
    int32_t pair = n / 2;
    int32_t g = schedule.g[parity];
    if (g > pair) return CopyPhase::hidden;
    if (g < pair) return CopyPhase::landed;
    if (a) *a = schedule.h[parity];
    return CopyPhase::inFlight;
}

double landedShade(int32_t i, int32_t j) {
    static const double shades[2][2] = {{1.0, 0.7}, {0.55, 0.85}};
    return shades[i & 1][j & 1];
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

void drawSpread(const FrameScene& scene, const CutEngine& engine, const SpreadSchedule& schedule,
                const Slide& slide) {
    // Without a development every copy is empty; skip the state changes too.
    if (engine.regions.empty()) return;
    measureLandedScale();
    setSpreadMoving(!everyCopyLanded(schedule));
    chooseSpreadBlend();
    int32_t n = 0;
    for (int32_t i = -schedule.nx; i <= schedule.nx; ++i) {
        for (int32_t j = 1 - schedule.ny; j <= schedule.ny; ++j, ++n) {
            double a = 0.0;
            switch (copyPhase(schedule, n, &a)) {
                case CopyPhase::inFlight: drawCopyInFlight(scene, engine, a, i, j, slide); break;
                case CopyPhase::landed: drawLandedCopy(scene, engine, i, j, slide); break;
                case CopyPhase::hidden: break;
            }
        }
    }
}

bool everyCopyLanded(const SpreadSchedule& schedule) {
    for (int32_t n = 0; n < schedule.count; ++n)
        if (copyPhase(schedule, n, nullptr) != CopyPhase::landed) return false;
    return true;
}

void drawSpreadKept(const FrameScene& scene, const CutEngine& engine, const SpreadSchedule& schedule,
                    const Slide& slide) {
    if (engine.regions.empty() || !everyCopyLanded(schedule) || !landedPictureKeeping()) {
        drawSpread(scene, engine, schedule, slide);
        return;
    }
    const LandedPictureKey key = landedPictureKey(scene, engine, schedule);
    if (restoreLandedPicture(key)) {
        // What drawing the copies would have left behind.
        measureLandedScale();
        chooseSpreadBlend();
        startCutLines(scene);
        glDisable(GL_BLEND);
        return;
    }
    drawSpread(scene, engine, schedule, slide);
    keepLandedPicture(key);
}
