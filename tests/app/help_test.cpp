// The help's table: the keys for the lesson first, the diagnostic keys in a group of their own;
// every key that does something is listed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/help.h"
#include "app/undo.h"
#include "spread/development.h"
#include "tests/app/app_scene.h"
#include "tests/common/test_files.h"
#include "tests/engine/draw_helpers.h"

namespace {

using Scene = AppScene;

// Once an entry marked diagnostic has been seen, any later lesson entry fails, so the table must
// hold all lesson keys before all diagnostic keys. The diagnostic keys are collected, each
// followed by a space, and must equal "n d ", which pins both which keys they are and their order.
TEST(Help, LessonKeysFirstThenTheDiagnosticKeysAlone) {
    bool diagnosticSeen = false;
    std::string diagnostic;
    for (const KeyHelp& k : kKeyHelp) {
        EXPECT_FALSE(diagnosticSeen && !k.diagnostic) << k.keys << " comes after the diagnostic keys";
        diagnosticSeen = diagnosticSeen || k.diagnostic;
        if (k.diagnostic) diagnostic += std::string(k.keys) + " ";
    }
    EXPECT_EQ(diagnostic, "n d ");
}

// Everything a key can change, as one comparable text.
std::string stateOf(const Scene& s) {
    const AppState& a = s.state;
    const CutEngine& e = s.engine;
    char text[256];
    // %.9f keeps a small turn visible in the text. The region count is cast to int to match %d,
    // and said() is appended so that a key which only speaks still counts as a change.
    std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %.9f %.9f %.9f %zu %zu %d", a.pace.paused,
                  a.pace.speedStep, a.pace.hold, a.helpShown, a.fullScreen, a.thickLines, a.dumpRegion,
                  a.orientation.x, a.orientation.y, a.orientation.w, e.strokes.size(), e.currentStroke.points.size(),
                  static_cast<int>(currentDevelopment(e).regions.size()));
    return text + s.said();
}

// A scene where every key has something to act on: two finished strokes, one being drawn.
void busyScene(Scene& s) {
    // Two finished strokes are drawn and recorded as a cut change, so undo keys have something to
    // take back.
    drawEdge01(s.engine);
    ASSERT_EQ(drawStroke(s.engine, {{1, 0}, {0.6, 0.6}, {0, 1}}), 1);
    recordCutChange(s.state, s.engine);
    // This feed begins the stroke still in progress. drawing and status are then cleared so that
    // differences measured later come only from the key.
    s.feed({1, 1});
    s.state.drawing = 0;
    s.state.status = {};
}

// Each entry's keys are turned into a comma list with commas at both ends, with spaces and slashes
// becoming commas; for example "+/=" becomes ",+,=,". A search for ",+," then matches whole keys
// only and not the '+' inside "Ctrl+Z".
bool listed(const std::string& name) {
    for (const KeyHelp& k : kKeyHelp) {
        std::string keys = std::string(",") + k.keys + ",";
        for (char& c : keys)
            if (c == ' ' || c == '/') c = ',';
        if (keys.find("," + name + ",") != std::string::npos) return true;
    }
    return false;
}

std::string keyName(unsigned char key) {
    switch (key) {
        case ' ': return "space";
        case kEscapeKey: return "Escape";
        case kCtrlZKey: return "Ctrl+Z";
        default: return std::string(1, static_cast<char>(key));
    }
}

// Every byte from 1 to 255 is pressed in a fresh busy scene. Any key that changes the state text
// must be named in the help table.
TEST(Help, EveryKeyThatDoesSomethingIsListed) {
    // Keys may write files: in a scratch folder.
    const ScratchFolder folder("quorlin-keys");
    ASSERT_FALSE(folder.path.empty());
    {
        // inFolder lives only for this block, so only the byte keys run inside the scratch folder.
        const WorkingFolder inFolder(folder.path);
        ASSERT_TRUE(inFolder.entered);
        for (int key = 1; key < 256; ++key) {
            Scene s;
            busyScene(s);
            std::string before = stateOf(s);
            s.key(static_cast<unsigned char>(key));
            if (stateOf(s) != before) {
                EXPECT_TRUE(listed(keyName(static_cast<unsigned char>(key)))) << "key " << key;
            }
        }
    }
    const struct {
        SpecialKey key;
        const char* name;
    } specials[] = {{SpecialKey::f1, "F1"},        {SpecialKey::f11, "F11"},       {SpecialKey::home, "Home"},
                    {SpecialKey::left, "arrow"},   {SpecialKey::right, "arrow"},   {SpecialKey::up, "arrow"},
                    {SpecialKey::down, "arrow"}};
    // Special key codes 1 to 255 are cast to SpecialKey and tried one at a time on a solid turned
    // down once. Any code that changes state must appear in specials, and its name must be listed;
    // all four arrows share the name "arrow".
    for (int key = 1; key < 256; ++key) {
        Scene s;
        handleSpecialKey(s.state, SpecialKey::down);  // turned, so that Home shows
        std::string before = stateOf(s);
        handleSpecialKey(s.state, static_cast<SpecialKey>(key));
        if (stateOf(s) == before) continue;
        const char* name = nullptr;
        for (const auto& special : specials)
            if (static_cast<int>(special.key) == key) name = special.name;
        ASSERT_NE(name, nullptr) << "special key " << key << " does something unnamed here";
        EXPECT_TRUE(listed(name)) << name;
    }
}

}  // namespace
