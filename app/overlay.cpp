#include "app/overlay.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/help.h"
#include "app/status_line.h"

namespace {

constexpr int kMargin = 8;
// From a window height (a projector, a full screen) on, the status line and the start hint
// are drawn in a stroke font whose capitals are this share of the window's height; below it,
// in the bitmap fonts of an ordinary window.
constexpr double kCapitalShare = 0.032;
#if !defined(__EMSCRIPTEN__)
constexpr int kLargeWindowHeight = 720;
// The stroke font's capitals are this many of its units high.
constexpr double kStrokeCapitalUnits = 100.0;
#endif

// How the overlay's text is drawn: a bitmap font, or the stroke font with capitals of this
// height in pixels.
struct TextLook {
    void* bitmapFont = nullptr;
    double capital = 0.0;
};

bool largeWindow(int height) {
#if defined(__EMSCRIPTEN__)
    // The page lays its text over the canvas in the browser's own fonts.
    (void)height;
    return false;
#else
    return height >= kLargeWindowHeight;
#endif
}

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.c_str()); }

int textWidth(const TextLook& look, const std::string& text) {
    if (look.bitmapFont) return glutBitmapLength(look.bitmapFont, bytes(text));
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    return static_cast<int>(std::ceil(glutStrokeLength(GLUT_STROKE_ROMAN, bytes(text)) * look.capital /
                                      kStrokeCapitalUnits));
#endif
}

// Text from the baseline's left end at (x, y).
void drawText(const TextLook& look, int x, int y, const std::string& text) {
    if (look.bitmapFont) {
        glRasterPos2i(x, y);
        for (char c : text) glutBitmapCharacter(look.bitmapFont, static_cast<unsigned char>(c));
        return;
    }
#if !defined(__EMSCRIPTEN__)
    const double scale = look.capital / kStrokeCapitalUnits;
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(static_cast<float>(std::max(1.5, look.capital / 9.0)));
    glPushMatrix();
    glTranslated(x, y, 0.0);
    glScaled(scale, scale, 1.0);
    for (char c : text) glutStrokeCharacter(GLUT_STROKE_ROMAN, static_cast<unsigned char>(c));
    glPopMatrix();
#endif
}

void fillBox(int x0, int y0, int x1, int y1) {
    glBegin(GL_QUADS);
    glVertex2i(x0, y0);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glVertex2i(x0, y1);
    glEnd();
}

// A line of text in a band at the bottom of the window: its look, the band's height, the
// baseline's height in it and the margin at its ends.
struct TextBand {
    TextLook look;
    int height = 0;
    int baseline = 0;
    int margin = kMargin;
};

// In an ordinary window, the larger bitmap font in which the text fits the window's width; in a
// large one, the stroke font at the window's size, smaller where the text would not fit.
TextBand bandFor(const std::string& text, int width, int height) {
    TextBand band;
    if (!largeWindow(height)) {
        band.look.bitmapFont = GLUT_BITMAP_HELVETICA_18;
        const bool large = textWidth(band.look, text) + 2 * kMargin <= width;
        if (!large) band.look.bitmapFont = GLUT_BITMAP_HELVETICA_12;
        band.height = large ? 30 : 22;
        band.baseline = band.height / 2 - (large ? 6 : 4);
        return band;
    }
    band.look.capital = kCapitalShare * height;
    band.margin = static_cast<int>(0.6 * band.look.capital);
    const int room = width - 2 * band.margin;
    const int wide = textWidth(band.look, text);
    if (wide > room) band.look.capital *= static_cast<double>(room) / wide;
    band.height = static_cast<int>(std::lround(2.2 * kCapitalShare * height));
    band.baseline = static_cast<int>(std::lround((band.height - band.look.capital) / 2));
    return band;
}

void drawStatusBar(const std::string& text, int width, int height) {
    const TextBand band = bandFor(text, width, height);
    glColor4d(0.0, 0.0, 0.0, 0.7);
    fillBox(0, 0, width, band.height);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    drawText(band.look, band.margin, band.baseline, text);
}

// What to do first, on a pale band at the bottom centre: the two parts apart, a dot between.
void drawStartHint(int width, int height) {
    const std::string parts[2] = {"drag from a ring to cut", "? for help"};
    const std::string gapText = "   ";
    const TextBand band = bandFor(parts[0] + gapText + parts[1], width, height);
    const int gap = textWidth(band.look, gapText);
    const int wide = textWidth(band.look, parts[0]) + gap + textWidth(band.look, parts[1]);
    const int x0 = std::max(0, (width - wide) / 2 - band.margin);
    const int lift = band.margin;
    glColor4d(1.0, 1.0, 1.0, 0.8);
    fillBox(x0, lift, x0 + wide + 2 * band.margin, lift + band.height);
    glColor4d(0.1, 0.1, 0.2, 1.0);
    const int x = x0 + band.margin, y = lift + band.baseline;
    drawText(band.look, x, y, parts[0]);
    const int dotX = x + textWidth(band.look, parts[0]) + gap / 2;
    const int dot = std::max(2, band.height / 10);
    const int dotY = y + band.height / 5;
    fillBox(dotX - dot / 2, dotY, dotX - dot / 2 + dot, dotY + dot);
    drawText(band.look, x + textWidth(band.look, parts[0]) + gap, y, parts[1]);
}

void drawHelp(int width, int height) {
    TextLook font;
    font.bitmapFont = width >= 800 && height >= 600 ? GLUT_BITMAP_HELVETICA_18 : GLUT_BITMAP_HELVETICA_12;
    int lineHeight = font.bitmapFont == GLUT_BITMAP_HELVETICA_18 ? 26 : 17;
    int keyColumn = 0, actionColumn = 0;
    for (const KeyHelp& k : kKeyHelp) {
        keyColumn = std::max(keyColumn, textWidth(font, k.keys));
        actionColumn = std::max(actionColumn, textWidth(font, k.action));
    }
    const std::string title = "Keys (? or F1 closes this)";
    int rows = static_cast<int>(sizeof kKeyHelp / sizeof kKeyHelp[0]) + 2;  // the title, the heading
    int boxWidth = std::max({keyColumn + 3 * kMargin + actionColumn, textWidth(font, title),
                             textWidth(font, kDiagnosticKeysHeading)}) +
                   4 * kMargin;
    int boxHeight = rows * lineHeight + 2 * kMargin;
    int x0 = std::max(0, (width - boxWidth) / 2);
    int y0 = std::max(0, (height - boxHeight) / 2);
    glColor4d(0.05, 0.05, 0.1, 0.85);
    fillBox(x0, y0, x0 + boxWidth, y0 + boxHeight);
    int y = y0 + boxHeight - kMargin - lineHeight + 6;
    glColor4d(1.0, 1.0, 0.6, 1.0);
    drawText(font, x0 + 2 * kMargin, y, title);
    bool headed = false;
    for (const KeyHelp& k : kKeyHelp) {
        y -= lineHeight;
        if (k.diagnostic && !headed) {
            headed = true;
            glColor4d(0.7, 0.7, 0.8, 1.0);
            drawText(font, x0 + 2 * kMargin, y, kDiagnosticKeysHeading);
            y -= lineHeight;
        }
        glColor4d(1.0, 1.0, 0.6, 1.0);
        drawText(font, x0 + 2 * kMargin, y, k.keys);
        glColor4d(1.0, 1.0, 1.0, 1.0);
        drawText(font, x0 + 2 * kMargin + keyColumn + 3 * kMargin, y, k.action);
    }
}

}  // namespace

void drawOverlay(const AppState& state, const CutEngine& engine, unsigned nowMs) {
    std::string text = statusTextAt(state, engine, nowMs);
    // A cut shown by any way (a file, a link) counts as the first action too.
    const bool hint = state.startHint && engine.strokes.empty() && text.empty() && !state.helpShown;
    if (text.empty() && !state.helpShown && !hint) return;
    int width = state.windowWidth, height = state.windowHeight;
    if (width <= 0 || height <= 0) return;
    // Everything set here is put back, so the next frame starts from the state it expects.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (state.helpShown) drawHelp(width, height);
    if (!text.empty()) drawStatusBar(text, width, height);
    if (hint) drawStartHint(width, height);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
