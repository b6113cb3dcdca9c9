// Thick lines are for a projector: on the landed copies the cut lines must stay readable on
// every picture the program ships, so they are dark and several pixels wide.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "developments.h"
#include "tests/common/frame_start.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/spread_anim.h"
#include "tests/common/started_state.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using SceneState = StartedAppState;

// Luminance of every pixel of the lower half of the window, where only copies lie once the
// solid has slid to the upper left; rows bottom first.
std::vector<int> landedLuminance(SceneState& s, const CutEngine& engine) {
    startFrameState(kWidth, kHeight);
    SpreadSchedule schedule = spreadSchedule(spreadLattice(s.orientation, currentDevelopment(engine)), 0);
    s.animClock = static_cast<int32_t>(std::lround(kPi / 2 * schedule.count / kScheduleRate));
    s.lastTick = 5000;
    drawFrame(s, engine, 5000);
    glFinish();
    std::vector<unsigned char> rgb(kWidth * (kHeight / 2) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight / 2, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::vector<int> luminance(rgb.size() / 3);
    for (size_t i = 0; i < luminance.size(); ++i)
        luminance[i] = (299 * rgb[3 * i] + 587 * rgb[3 * i + 1] + 114 * rgb[3 * i + 2]) / 1000;
    return luminance;
}

// Length of the run of marked pixels through `at`, along its row or its column.
int runThrough(const std::vector<bool>& marked, int at, bool horizontal) {
    int length = 1;
    const int rows = static_cast<int>(marked.size()) / kWidth;
    for (int direction : {-1, 1}) {
        int x = at % kWidth, y = at / kWidth;
        for (;;) {
            horizontal ? x += direction : y += direction;
            if (x < 0 || x >= kWidth || y < 0 || y >= rows || !marked[y * kWidth + x]) break;
            ++length;
        }
    }
    return length;
}

// The width of a straight band across the marked pixels at each one, from the horizontal run h
// and the vertical run v through it (a band of width w at angle a runs w / sin a across and
// w / cos a down); the value that a fifth of them fall short of (crossings only widen it).
double narrowBandWidth(const std::vector<bool>& marked) {
    std::vector<double> widths;
    for (int i = 0; i < static_cast<int>(marked.size()); ++i) {
        if (!marked[i]) continue;
        const double h = runThrough(marked, i, true), v = runThrough(marked, i, false);
        widths.push_back(1.0 / std::sqrt(1.0 / (h * h) + 1.0 / (v * v)));
    }
    if (widths.empty()) return 0.0;
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 5, widths.end());
    return widths[widths.size() / 5];
}

TEST(ProjectorLines, LandedCutLinesAreDarkAndWideOnEveryShippedPicture) {
    for (const char* cut : {"01-star", "04-two-branches"}) {
        CutEngine engine;
        ASSERT_TRUE(developCutFile(engine, std::string(QUORLIN_PICTURE_DIR) + "/gallery/" + cut + ".json")) << cut;
        for (int picture = 0; picture < 4; ++picture) {
            SCOPED_TRACE(std::string(cut) + ", tex" + std::to_string(picture + 1));
            static SceneState s;
            const std::string path = std::string(QUORLIN_PICTURE_DIR) + "/tex" + std::to_string(picture + 1) + ".png";
            ASSERT_GE(s.faceTextures[picture].loadImage(path.c_str(), GL_REPEAT, GL_LINEAR, 0, 0), 0) << path;
            s.faceTextureIndex = picture;
            s.thickLines = 0;
            const std::vector<int> thin = landedLuminance(s, engine);
            s.thickLines = 1;
            const std::vector<int> thick = landedLuminance(s, engine);
            // The thick lines: pixels dark in thick mode that the picture shows light.
            std::vector<bool> line(thin.size());
            long count = 0, lineSum = 0, pictureSum = 0;
            for (size_t i = 0; i < thin.size(); ++i) {
                line[i] = thick[i] < 90 && thin[i] - thick[i] > 40;
                if (!line[i]) continue;
                ++count;
                lineSum += thick[i];
                pictureSum += thin[i];
            }
            ASSERT_GT(count, 1000) << "hardly any dark cut line";
            EXPECT_LT(lineSum / count, 70) << "the lines are not dark";
            EXPECT_GT((pictureSum - lineSum) / count, 80) << "the lines stand out too little from the picture";
            EXPECT_GE(narrowBandWidth(line), 4.0) << "the lines are narrower than 4 pixels";
        }
    }
}

}  // namespace

