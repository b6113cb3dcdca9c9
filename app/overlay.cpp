#include "app/overlay.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <string>

#include "app/help.h"
#include "app/status_line.h"

namespace {

constexpr int kMargin = 8;

int textWidth(void* font, const std::string& text) {
    return glutBitmapLength(font, reinterpret_cast<const unsigned char*>(text.c_str()));
}

void drawText(void* font, int x, int y, const std::string& text) {
    glRasterPos2i(x, y);
    for (char c : text) glutBitmapCharacter(font, static_cast<unsigned char>(c));
}

void fillBox(int x0, int y0, int x1, int y1) {
    glBegin(GL_QUADS);
    glVertex2i(x0, y0);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glVertex2i(x0, y1);
    glEnd();
}

// The largest font in which the text fits the window's width.
void* fontFor(const std::string& text, int width) {
    return textWidth(GLUT_BITMAP_HELVETICA_18, text) + 2 * kMargin <= width ? GLUT_BITMAP_HELVETICA_18
                                                                          : GLUT_BITMAP_HELVETICA_12;
}

void drawStatusBar(const std::string& text, int width) {
    void* font = fontFor(text, width);
    int height = font == GLUT_BITMAP_HELVETICA_18 ? 30 : 22;
    glColor4d(0.0, 0.0, 0.0, 0.7);
    fillBox(0, 0, width, height);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    drawText(font, kMargin, height / 2 - (font == GLUT_BITMAP_HELVETICA_18 ? 6 : 4), text);
}

void drawHelp(int width, int height) {
    void* font = width >= 800 && height >= 600 ? GLUT_BITMAP_HELVETICA_18 : GLUT_BITMAP_HELVETICA_12;
    int lineHeight = font == GLUT_BITMAP_HELVETICA_18 ? 26 : 17;
    int keyColumn = 0, actionColumn = 0;
    for (const KeyHelp& k : kKeyHelp) {
        keyColumn = std::max(keyColumn, textWidth(font, k.keys));
        actionColumn = std::max(actionColumn, textWidth(font, k.action));
    }
    const std::string title = "Keys (? or F1 closes this)";
    int rows = static_cast<int>(sizeof kKeyHelp / sizeof kKeyHelp[0]) + 1;
    int boxWidth = std::max(keyColumn + 3 * kMargin + actionColumn, textWidth(font, title)) + 4 * kMargin;
    int boxHeight = rows * lineHeight + 2 * kMargin;
    int x0 = std::max(0, (width - boxWidth) / 2);
    int y0 = std::max(0, (height - boxHeight) / 2);
    glColor4d(0.05, 0.05, 0.1, 0.85);
    fillBox(x0, y0, x0 + boxWidth, y0 + boxHeight);
    int y = y0 + boxHeight - kMargin - lineHeight + 6;
    glColor4d(1.0, 1.0, 0.6, 1.0);
    drawText(font, x0 + 2 * kMargin, y, title);
    for (const KeyHelp& k : kKeyHelp) {
        y -= lineHeight;
        glColor4d(1.0, 1.0, 0.6, 1.0);
        drawText(font, x0 + 2 * kMargin, y, k.keys);
        glColor4d(1.0, 1.0, 1.0, 1.0);
        drawText(font, x0 + 2 * kMargin + keyColumn + 3 * kMargin, y, k.action);
    }
}

}  // namespace

void drawOverlay(const AppState& state, const CutEngine& engine, unsigned nowMs) {
    std::string text = statusTextAt(state, engine, nowMs);
    if (text.empty() && !state.helpShown) return;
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
    if (!text.empty()) drawStatusBar(text, width);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
