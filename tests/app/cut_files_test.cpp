// Saving and showing cut files from the window: names, where files go, what is said.
#include "app/cut_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/status_line.h"
#include "engine/cut_file.h"
#include "tests/common/test_files.h"
#include "spread/development.h"

namespace {

// Works in a fresh temporary folder and goes back afterwards.
class CutFilesTest : public ::testing::Test {
protected:
    // Each test runs inside its own scratch folder with one finished stroke in the engine, so
    // saving has a cut to write.
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        folder = scratch.path;
        inFolder = std::make_unique<WorkingFolder>(folder);
        // The tests write files by relative name, so they must really be inside the scratch
        // folder.
        ASSERT_TRUE(inFolder->entered);
        engine.addStrokePoint({0.0, 0.0});
        engine.addStrokePoint({0.5, 0.25});
        engine.addStrokePoint({0.9375, 0.03125});
        ASSERT_EQ(engine.finishStroke(), 1);
    }
    // Leaves the scratch folder at tear-down, before the fixture's members are destroyed.
    void TearDown() override { inFolder.reset(); }

    ScratchFolder scratch{"quorlin-cuts"};
    std::string folder;
    std::unique_ptr<WorkingFolder> inFolder;
    AppState state;
    CutEngine engine;
};

TEST(CutFileName, FollowsTheLocalTime) {
    std::tm t{};
    // tm_year counts years from 1900 and tm_mon months from 0; the name writes a four-digit year
    // and a month counted from 1, then the time of day.
    t.tm_year = 107;
    t.tm_mon = 2;
    t.tm_mday = 15;
    t.tm_hour = 14;
    t.tm_min = 25;
    t.tm_sec = 1;
    EXPECT_EQ(cutFileName(t), "quorlin-cut_20070315_142501.json");
}

TEST_F(CutFilesTest, SavingWritesTheCutHereAndSaysWhere) {
    const std::time_t now = 1176647101;
    std::tm local{};
    // The expected name comes from the same local time that the save turns now into, so the test
    // holds in any time zone.
    localtime_r(&now, &local);
    const std::string name = cutFileName(local);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(saveCurrentCut(state, engine, now));
    // Standard output and the status line both give the full path, folder and name.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "wrote " + folder + "/" + name + "\n");
    EXPECT_EQ(readTextFile(name), cutFileText(engine));
    EXPECT_EQ(statusTextAt(state, engine, state.lastTick), "Wrote " + folder + "/" + name);
}

TEST_F(CutFilesTest, AFolderThatCannotBeWrittenIsSaidAndChangesNothing) {
    // Removing the working folder itself leaves a relative write nowhere to go.
    ASSERT_EQ(rmdir(folder.c_str()), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveCurrentCut(state, engine, 1176647101));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("quorlin: could not write "), std::string::npos);
    // rfind with position 0 returning 0 is a prefix test.
    EXPECT_EQ(statusTextAt(state, engine, state.lastTick).rfind("Could not write ", 0), 0u);
    EXPECT_EQ(engine.strokes.size(), 1u);
}

TEST_F(CutFilesTest, NothingIsSavedBeforeALineIsFinished) {
    CutEngine empty;
    EXPECT_FALSE(saveCurrentCut(state, empty, 1176647101));
    // The shell test succeeds only when ls -A lists nothing, so no file, hidden or not, was made.
    EXPECT_EQ(std::system("test -z \"$(ls -A)\""), 0);
}

TEST_F(CutFilesTest, ABadFileIsNamedAndLeavesTheCutAsItWas) {
    std::ofstream("bad.json") << "{\"format\": \"quorlin-cut\", \"version\": 3, \"strokes\": []}";
    const std::string before = cutFileText(engine);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(showCutFile(state, engine, "bad.json", 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quorlin: cut file 'bad.json': its version is 3; this program reads versions 1 and 2\n");
    // The refused file leaves the loaded cut exactly as it was.
    EXPECT_EQ(cutFileText(engine), before);
}

TEST_F(CutFilesTest, ACompleteCutIsShownDeveloped) {
    std::ofstream("star.json") << R"({"format": "quorlin-cut", "version": 1, "strokes": [
        [[1, 1], [0.4, 0.4], [0, 0]], [[1, 1], [0.6, 0.6], [1, 0]], [[1, 1], [0.3, 0.9], [0, 1]]]})";
    // Nonzero animClock and dumpRegion show that showing a file sets both back to 0.
    state.animClock = 5000;
    state.dumpRegion = 3;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(showCutFile(state, engine, "star.json", 0));
    // The build of the development prints its console text, including the sorted midpoint line, to
    // standard output.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\nsorted midpoint\n"), std::string::npos);
    EXPECT_FALSE(currentDevelopment(engine).regions.empty());
    EXPECT_EQ(state.animClock, 0);
    EXPECT_EQ(state.dumpRegion, 0);
}

}  // namespace
